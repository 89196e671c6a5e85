// vesk.exe is a program for the desktop: it has no console, so no Ctrl+C reaches it, and the
// player ends it by closing its window. The programs started here to be asked to quit get a real
// window (SDL's windib driver; the tests' Wine prefix draws with its null driver, so nothing
// shows), and closing it stands for every request to quit.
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

// Sends WM_CLOSE to the process's windows titled Vesk, as the window's close button does;
// false when it has none.
bool closeWindows(DWORD processId) {
    struct Search {
        DWORD processId;
        bool found;
    } search{processId, false};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            Search& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t title[8] = L"";
            GetWindowTextW(window, title, 8);
            if (owner == search.processId && std::wstring(title) == L"Vesk")
                search.found = PostMessageW(window, WM_CLOSE, 0, 0) || search.found;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
    return {{"closing the window", {}, SIGTERM, {"SDL_VIDEODRIVER=windib"}}};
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
                                        CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                                        &start, &process_->info);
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

bool ProgramRun::signal(int) {
    process_->unreachable = !closeWindows(process_->info.dwProcessId);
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
