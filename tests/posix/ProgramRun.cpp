/*
 * Starts a program as a child process, watches it through /proc and collects its exit code and
 * output. The constructor prepares everything that needs memory, then forks; the child applies the
 * setup's signals, file-size limit and user before it executes the program. Both output streams go
 * to in-memory files that the parent reads once the child has ended. finish() collects the child
 * and clears its pid, and the destructor kills and collects one that was never finished.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
// "nobody": permission bits count for it, while the tests themselves may run as root.
constexpr uid_t ordinaryUser = 65534;

// Only root can change its user, so a tester who is not root runs the program as itself.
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
    // Lets others pass through the test's folder to reach the program, without letting them list
    // it.
    fs::permissions(".", fs::perms::others_exec, fs::perm_options::add);
    return (folder / "vesk").string();
}

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged until execve. The null at the end is how execve finds the end of the list.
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
    // The duplicates lack the close-on-exec flag that the originals carry, so the program keeps
    // just its three standard streams. The exit codes tell the failures apart: 125 for the setup,
    // 126 for the change of user, 127 for execve.
    if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(errors, STDERR_FILENO) < 0)
        _exit(125);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    // An ignored signal stays ignored across execve, so what the tests were started with would
    // otherwise reach the program. SIGKILL and SIGSTOP refuse the change, which does no harm here.
    for (int number = 1; number < NSIG; ++number)
        sigaction(number, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int number : setup.ignoredSignals)
        sigaction(number, &action, nullptr);
    // The mask of blocked signals survives execve as well.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit limit{};
    // Keeps the hard limit as found; only the soft one is replaced.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur =
        setup.fileSizeLimit == noFileSizeLimit ? RLIM_INFINITY : rlim_t(setup.fileSizeLimit);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(125);
    if (switchesUser(setup) &&
        (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
        _exit(126);
    execve(program, argv, envp);
    _exit(127);
}

// The child's output descriptors share their file offset with the parent's, so a plain read would
// start where the program stopped writing. pread counts its own offset from 0.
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
    // The command's name may itself hold spaces or ')', so the fields start after the last ')'. In
    // an empty text rfind gives npos, npos + 1 wraps to 0, and the list comes out empty.
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    return std::vector<std::string>(std::istream_iterator<std::string>(rest), {});
}

} // namespace

std::string programsMissing() {
    return "";
}

std::string startLimitsMissing() {
    return "";
}

std::vector<QuitRequest> quitRequests() {
    return {
        {"SIGTERM", {}, SIGTERM, {}},
        {"SIGINT", {}, SIGINT, {}},
        {"SIGTERM after an ignored SIGINT", {SIGINT}, SIGTERM, {}},
        {"SIGHUP", {}, SIGHUP, {}},
        {"SIGTERM after an ignored SIGHUP", {SIGHUP}, SIGTERM, {}},
    };
}

// A pid of -1 means there is no child left to kill or collect.
struct ProgramRun::Process {
    pid_t pid = -1;
    int out = -1;
    int errors = -1;
};

std::vector<std::string> ProgramRun::ownEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::vector<std::string> ProgramRun::privateFolderEntries(const std::string& temporary) {
    return {"TMPDIR=" + temporary};
}

ProgramRun::ProgramRun(const ProgramSetup& setup) : process_(std::make_unique<Process>()) {
    fs::create_directory(temporaryFolder());
    // Like /tmp: any user may create files in it, but not remove another's. Set separately because
    // the umask trims what create_directory gives.
    fs::permissions(temporaryFolder(), fs::perms::all | fs::perms::sticky_bit);
    const std::string program = runnableProgram(setup);
    std::vector<std::string> arguments = {program};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = environmentFor(setup);
    // Made before the fork, because the child must not allocate: another thread may have held the
    // allocator's lock when the process was copied.
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Unlike a pipe, a memory file does not fill up and stall the program while nobody reads.
    process_->out = memfd_create("program-out", MFD_CLOEXEC);
    process_->errors = memfd_create("program-errors", MFD_CLOEXEC);
    process_->pid = fork();
    if (process_->pid == 0)
        becomeProgram(setup, program.c_str(), argv.data(), envp.data(), in, process_->out,
                      process_->errors);
    close(in);
}

ProgramRun::~ProgramRun() {
    // After finish() the pid is -1, which kill would take as every process it may signal.
    if (process_->pid > 0) {
        kill(process_->pid, SIGKILL);
        waitpid(process_->pid, nullptr, 0);
    }
    close(process_->out);
    close(process_->errors);
}

// A program that has ended stays a zombie until finish() collects it.
bool ProgramRun::running() const {
    const std::vector<std::string> fields = statFields(process_->pid);
    return !fields.empty() && fields[0] != "Z";
}

std::chrono::nanoseconds ProgramRun::processorTime() const {
    const std::vector<std::string> fields = statFields(process_->pid);
    // The list starts at the file's third field, so 11 and 12 are its fields 14 and 15, user and
    // system time in clock ticks. The path under task/ makes them the main thread's alone.
    const long ticks = fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
    // Multiplies before dividing to keep the fraction: at 100 ticks a second, 7 ticks are
    // 7,000,000,000 ns / 100, or 70 ms.
    return std::chrono::nanoseconds(std::chrono::seconds(ticks)) / sysconf(_SC_CLK_TCK);
}

bool ProgramRun::signal(int number) {
    return kill(process_->pid, number) == 0;
}

ProgramOutcome ProgramRun::finish() {
    ProgramOutcome outcome;
    int status = 0;
    pid_t ended = 0;
    // waitpid gives 0 while the child still runs, so the loop ends with the child or when patience
    // runs out.
    for (const auto end = std::chrono::steady_clock::now() + patience;
         ended == 0 && std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(pollInterval))
        ended = waitpid(process_->pid, &status, WNOHANG);
    if (ended == 0) {
        kill(process_->pid, SIGKILL);
        waitpid(process_->pid, &status, 0);
        // Marks a program that had to be killed: it reports exited as false and code -1, as does
        // one that a signal ended.
        status = -1;
    }
    process_->pid = -1;
    outcome.exited = status != -1 && WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.out = capturedText(process_->out);
    outcome.errors = capturedText(process_->errors);
    return outcome;
}
