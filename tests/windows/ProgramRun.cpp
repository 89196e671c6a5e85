// A console program runs in a console of its own, as when a player starts it from a command
// prompt: the Ctrl+C that ends it there reaches it and nothing else. Ctrl+Break and a console's
// close cannot be sent from outside under Wine, and with the dummy video driver there is no
// window to close, so Ctrl+C stands for every request to quit; a program for the desktop has
// no console, and nothing can ask it to quit.
#include "ProgramRun.h"

#include "platform/windows/Wide.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <csignal>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::narrow;
using platform::widen;

// One argument as the C runtime's parser reads it back: quoted when it holds a space, a tab or
// a quote, with the backslashes before a quote (or before the closing quote) doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, L'\\');
    return result + L"\"";
}

std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line = quoted(widen(program));
    for (const std::string& argument : arguments)
        line += L" " + quoted(widen(argument));
    return line;
}

// "NAME=value\0" for each entry, then one more \0.
std::wstring environmentBlock(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries)
        block += widen(entry) + L'\0';
    return block + L'\0';
}

// The test process shares the program's console while it sends the Ctrl+C and must outlive
// it; the handler stays, since the event reaches it on a thread of its own, at any later time.
BOOL WINAPI outliveControlC(DWORD event) {
    return event == CTRL_C_EVENT;
}

bool sendControlC(DWORD processId) {
    static const bool handled = SetConsoleCtrlHandler(outliveControlC, TRUE);
    (void)handled;
    FreeConsole();
    const bool sent = AttachConsole(processId) && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    AttachConsole(ATTACH_PARENT_PROCESS);
    return sent;
}

void closeHandle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    handle = nullptr;
}

} // namespace

std::string programsMissing() {
    return "";
}

std::string startLimitsMissing() {
    return "Windows starts a program neither as another user without a password, nor with "
           "signals ignored, nor under a file-size limit";
}

std::vector<QuitRequest> quitRequests() {
    return {{"Ctrl+C", {}, SIGINT}};
}

// Reads a pipe to its end on a thread of its own, so a program that writes much never blocks.
class PipeReader {
  public:
    // The write end, for the program to inherit; ours is closed once the program has it.
    HANDLE start() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        CreatePipe(&read_, &write_, &inherited, 0);
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        thread_ = std::thread([this] {
            char chunk[4096];
            DWORD got = 0;
            while (ReadFile(read_, chunk, sizeof chunk, &got, nullptr) && got > 0)
                text_.append(chunk, got);
        });
        return write_;
    }
    void programHasIt() { closeHandle(write_); }
    // Everything the program wrote, read as the C runtime reads a text stream: each line
    // ends in "\n", not in the "\r\n" its text mode wrote. The program must have ended.
    std::string text() {
        if (thread_.joinable())
            thread_.join();
        std::string lines;
        for (std::size_t at = 0; at < text_.size(); ++at)
            if (text_.compare(at, 2, "\r\n") != 0)
                lines += text_[at];
        return lines;
    }
    ~PipeReader() {
        closeHandle(write_);
        text();
        closeHandle(read_);
    }

  private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    std::thread thread_;
    std::string text_;
};

struct ProgramRun::Process {
    PROCESS_INFORMATION info{};
    // Nothing can end it but TerminateProcess.
    bool unreachable = false;
    PipeReader out;
    PipeReader errors;

    void end() {
        if (info.hProcess == nullptr)
            return;
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, INFINITE);
    }
    ~Process() {
        end();
        closeHandle(info.hProcess);
        closeHandle(info.hThread);
    }
};

std::vector<std::string> ProgramRun::ownEnvironment() {
    std::vector<std::string> entries;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1)
        entries.push_back(narrow(entry));
    FreeEnvironmentStringsW(block);
    return entries;
}

// The game installed beside its program keeps the player's files in the application data
// folder, never in the user's own one during a test.
std::vector<std::string> ProgramRun::privateFolderEntries(const std::string& temporary) {
    return {"TMP=" + temporary, "TEMP=" + temporary,
            "APPDATA=" + (fs::current_path() / "appdata").u8string()};
}

ProgramRun::ProgramRun(const ProgramSetup& setup) : process_(std::make_unique<Process>()) {
    EXPECT_TRUE(!setup.asOrdinaryUser && setup.ignoredSignals.empty() &&
                setup.fileSizeLimit == noFileSizeLimit)
        << startLimitsMissing();
    fs::create_directory(temporaryFolder());
    const std::string program = setup.program.empty() ? VESK_PROGRAM : setup.program;
    std::wstring line = commandLine(program, setup.arguments);
    std::wstring environment = environmentBlock(environmentFor(setup));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_HIDE;
    start.hStdInput = INVALID_HANDLE_VALUE;
    start.hStdOutput = process_->out.start();
    start.hStdError = process_->errors.start();
    const bool started = CreateProcessW(widen(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT,
                                        environment.data(), nullptr, &start, &process_->info);
    EXPECT_TRUE(started) << program << ": error " << GetLastError();
    process_->out.programHasIt();
    process_->errors.programHasIt();
}

ProgramRun::~ProgramRun() = default;

bool ProgramRun::running() const {
    return process_->info.hProcess != nullptr &&
           WaitForSingleObject(process_->info.hProcess, 0) == WAIT_TIMEOUT;
}

// The main thread's own times: Wine reports no processor time for another whole process.
std::chrono::nanoseconds ProgramRun::processorTime() const {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(process_->info.hThread, &created, &exited, &kernel, &user))
        return {};
    const auto hundreds = [](FILETIME time) {
        return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return std::chrono::nanoseconds((hundreds(kernel) + hundreds(user)) * 100);
}

bool ProgramRun::signal(int number) {
    EXPECT_TRUE(number == SIGINT || number == SIGTERM) << "signal " << number;
    process_->unreachable = !sendControlC(process_->info.dwProcessId);
    return !process_->unreachable;
}

ProgramOutcome ProgramRun::finish() {
    ProgramOutcome outcome;
    const DWORD wait = process_->unreachable ? 0 : DWORD(patience.count() * 1000);
    if (process_->info.hProcess != nullptr &&
        WaitForSingleObject(process_->info.hProcess, wait) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_->info.hProcess, &code);
        outcome.exited = true;
        outcome.code = int(code);
    }
    process_->end();
    outcome.out = process_->out.text();
    outcome.errors = process_->errors.text();
    return outcome;
}
