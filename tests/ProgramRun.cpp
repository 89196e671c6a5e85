#include "ProgramRun.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// "nobody": permission bits count for it, while the tests themselves may run as root.
constexpr uid_t ordinaryUser = 65534;

// Long enough for a machine busy with other builds; a passing test never waits this long.
constexpr auto patience = 60s;
constexpr auto pollInterval = 5ms;

using Clock = std::chrono::steady_clock;

Clock::time_point deadline() {
    return Clock::now() + patience;
}

// The main thread's work, in processor time, that stands for "the game got on with it": many
// times what the rest of a start takes once the world is built.
constexpr long workMilliseconds = 100;

bool switchesUser(const ProgramSetup& setup) {
    return setup.asOrdinaryUser && getuid() == 0;
}

// A copy the ordinary user can run: every folder above the build's program may be closed to
// it, the test's folder is not.
std::string runnableProgram(const ProgramSetup& setup) {
    if (!setup.program.empty())
        return setup.program;
    if (!switchesUser(setup))
        return VESK_PROGRAM;
    const fs::path folder = fs::current_path() / "program";
    fs::create_directory(folder);
    fs::copy_file(VESK_PROGRAM, folder / "vesk", fs::copy_options::overwrite_existing);
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(folder / "vesk", fs::perms(0755));
    fs::permissions(".", fs::perms::others_exec, fs::perm_options::add);
    return (folder / "vesk").string();
}

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> environmentOf(const ProgramSetup& setup) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    std::vector<std::string> laid = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                     "TMPDIR=" + ProgramRun::temporaryFolder().string()};
    laid.insert(laid.end(), setup.environment.begin(), setup.environment.end());
    for (const std::string& entry : laid) {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [&](const std::string& e) { return nameOf(e) == nameOf(entry); }),
            entries.end());
        entries.push_back(entry);
    }
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Between fork and exec: only calls that are safe in the child of a threaded process.
[[noreturn]] void becomeProgram(const ProgramSetup& setup, const char* program, char** argv,
                                char** envp, int in, int out, int errors) {
    if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(errors, STDERR_FILENO) < 0)
        _exit(125);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number)
        sigaction(number, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int number : setup.ignoredSignals)
        sigaction(number, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = setup.fileSizeLimit;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(125);
    if (switchesUser(setup) &&
        (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
        _exit(126);
    execve(program, argv, envp);
    _exit(127);
}

std::string capturedText(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    for (off_t at = 0; (got = pread(fd, chunk, sizeof chunk, at)) > 0; at += got)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// The fields of /proc/<pid>/task/<pid>/stat that follow the command's name, from the state on.
std::vector<std::string> statFields(pid_t pid) {
    const std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    const std::string stat = fileText(path);
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    return std::vector<std::string>(std::istream_iterator<std::string>(rest), {});
}

} // namespace

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path ProgramRun::temporaryFolder() {
    return fs::current_path() / "tmp";
}

ProgramRun::ProgramRun(const ProgramSetup& setup) {
    fs::create_directory(temporaryFolder());
    fs::permissions(temporaryFolder(), fs::perms::all | fs::perms::sticky_bit);
    const std::string program = runnableProgram(setup);
    std::vector<std::string> arguments = {program};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = environmentOf(setup);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    out_ = memfd_create("program-out", MFD_CLOEXEC);
    errors_ = memfd_create("program-errors", MFD_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0)
        becomeProgram(setup, program.c_str(), argv.data(), envp.data(), in, out_, errors_);
    close(in);
}

ProgramRun::~ProgramRun() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(errors_);
}

// A program that has ended stays a zombie until finish() collects it.
bool ProgramRun::running() const {
    const std::vector<std::string> fields = statFields(pid_);
    return !fields.empty() && fields[0] != "Z";
}

// User and system time of the main thread, in clock ticks.
long ProgramRun::processorTicks() const {
    const std::vector<std::string> fields = statFields(pid_);
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
}

bool ProgramRun::keepsPlaying() {
    const long until = processorTicks() + sysconf(_SC_CLK_TCK) * workMilliseconds / 1000;
    for (const auto end = deadline(); running(); std::this_thread::sleep_for(pollInterval))
        if (processorTicks() >= until || Clock::now() > end)
            return true;
    return false;
}

bool ProgramRun::waitUntilPlaying(const fs::path& copy) {
    for (const auto end = deadline(); running() && Clock::now() < end;
         std::this_thread::sleep_for(pollInterval))
        if (fs::exists(copy) || !fs::is_empty(temporaryFolder()))
            return keepsPlaying();
    return false;
}

void ProgramRun::signal(int number) {
    kill(pid_, number);
}

ProgramOutcome ProgramRun::finish() {
    ProgramOutcome outcome;
    int status = 0;
    pid_t ended = 0;
    for (const auto end = deadline(); ended == 0 && Clock::now() < end;
         std::this_thread::sleep_for(pollInterval))
        ended = waitpid(pid_, &status, WNOHANG);
    if (ended == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        status = -1;
    }
    pid_ = -1;
    outcome.exited = status != -1 && WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.out = capturedText(out_);
    outcome.errors = capturedText(errors_);
    return outcome;
}

ProgramOutcome runToEnd(const ProgramSetup& setup) {
    return ProgramRun(setup).finish();
}
