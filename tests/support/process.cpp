/*
 * Forks a process, sends its output to memory files, a pipe or a pseudo-terminal, and collects its
 * exit status and text. For a command, the forked function sets the child up and then replaces it
 * with the program. With a pipe or a terminal, a thread gathers what arrives into m_read under
 * m_lock; wait() joins that thread and drains the rest. A positive m_id means a child still to be
 * waited for, and wait() sets it to 0.
 */
#include "tests/support/process.h"

#include "tests/support/system.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace test {
namespace {

constexpr int CannotStart = 127;

/// Without O_APPEND, two threads that write at once would overwrite each other.
int createCapture()
{
    const int fd = memfd_create("capture", MFD_CLOEXEC);
    fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

std::string contentOf(int fd)
{
    std::string content;
    char buffer[4096];
    // pread leaves the file offset alone and starts at the length read so far: after a full first
    // buffer the next read begins at 4096.
    for (ssize_t count; (count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()))) > 0;)
        content.append(buffer, count);
    return content;
}

/// The input must fit a pipe's buffer, since nobody reads it yet.
bool provideInput(const std::string& input)
{
    int ends[2];
    // Closing the writing end lets the program meet the end of its input after the last byte
    // instead of waiting for more.
    return pipe(ends) == 0 && write(ends[1], input.data(), input.size()) == std::ssize(input) && close(ends[1]) == 0 &&
           dup2(ends[0], STDIN_FILENO) >= 0;
}

/// A session leader, which it is on a terminal, leads its group already.
int execute(const Command& command)
{
    const bool onTerminal = command.output == Output::Terminal;
    if ((!onTerminal && !provideInput(command.input)) ||
        (!command.directory.empty() && chdir(command.directory.c_str()) != 0) ||
        (command.ownGroup && !onTerminal && setpgid(0, 0) != 0))
        return CannotStart;
    for (const auto& [name, value] : command.environment)
        setenv(name.c_str(), value.c_str(), 1);

    std::vector<char*> arguments;
    for (const auto& argument : command.arguments)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    std::perror(arguments[0]);
    return CannotStart;
}

/// The pseudo-terminal's end for the test, and the name of the other; -1 when there is none.
int openTerminal(std::string& name)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
        close(master);
        return -1;
    }
    name = ptsname(master);
    return master;
}

/// In the child: the terminal becomes its controlling one, with its session and foreground group.
bool takeTerminal(const std::string& name)
{
    if (setsid() < 0)
        return false;
    // Opened without O_NOCTTY by a session leader that has no terminal yet, so it becomes the
    // controlling one.
    const int terminal = open(name.c_str(), O_RDWR);
    termios settings{};
    if (terminal < 0 || tcgetattr(terminal, &settings) != 0)
        return false;
    // Line ends as they are written, and what is typed is not shown again.
    settings.c_oflag &= ~OPOST;
    // ISIG is left as it is, so a typed \x03 can still become SIGINT.
    settings.c_lflag &= ~ECHO;
    tcsetattr(terminal, TCSANOW, &settings);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(terminal, stream);
    close(terminal);
    return true;
}

} // namespace

Process::Process(const Command& command) : Process([&] { return execute(command); }, command.output)
{
    if (command.output == Output::Terminal)
        type(command.input);
}

Process::Process(const std::function<int()>& body, Output output)
    : m_output(createCapture()), m_errors(createCapture()), m_kind(output)
{
    int pipeEnds[2] = {-1, -1};
    std::string terminal;
    if (output == Output::Pipe && pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    if (output == Output::Terminal && (m_reader = openTerminal(terminal)) < 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    // Text still buffered here would be copied by the fork and printed twice.
    std::fflush(nullptr);
    m_id = fork();
    if (m_id < 0)
        throw std::runtime_error("cannot fork");
    if (m_id == 0) {
        // Ends the child when the thread that forked it ends, and stays in force across exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // dup2 does not copy the close-on-exec flag, so the program keeps these streams but not
        // the descriptors they came from. On a terminal, takeTerminal() replaces both.
        dup2(output == Output::Pipe ? pipeEnds[1] : m_output, STDOUT_FILENO);
        dup2(m_errors, STDERR_FILENO);
        if (output == Output::Terminal && !takeTerminal(terminal))
            _exit(CannotStart);
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    if (output == Output::Pipe) {
        // If the test kept the writing end too, the reader would not see the end of the output.
        close(pipeEnds[1]);
        m_reader = pipeEnds[0];
    }
    if (m_reader >= 0)
        m_reading = std::thread([this] { read(); });
}

Process::~Process()
{
    if (m_id > 0)
        kill();
    stopReading();
    close(m_output);
    close(m_errors);
}

bool Process::isRunning() const
{
    // Left to be waited for.
    siginfo_t info{};
    // WNOWAIT keeps the status for wait(). With WNOHANG, a child that still runs leaves si_pid at
    // 0.
    return m_id > 0 && waitid(P_PID, m_id, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool Process::hasTaken(int signal) const
{
    // Each mask is hexadecimal with signal n at bit n - 1: a pending SIGINT, number 2, gives 2,
    // and 2 >> 1 & 1 is 1. SigPnd is for the thread, ShdPnd for the whole process. Without a
    // readable file the answer is true.
    std::ifstream status("/proc/" + std::to_string(m_id) + "/status");
    for (std::string line; std::getline(status, line);)
        if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
            (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) >> (signal - 1) & 1))
            return false;
    return true;
}

void Process::read()
{
    constexpr int PollMilliseconds = 10;
    char buffer[4096];
    // Each poll ends after about 10 ms, so a request to stop is seen even when there is nothing to
    // read.
    while (!m_stopReading) {
        pollfd ready{.fd = m_reader, .events = POLLIN};
        if (poll(&ready, 1, PollMilliseconds) <= 0)
            continue;
        // A terminal that nobody has open any more gives an error, a pipe the end.
        const ssize_t count = ::read(m_reader, buffer, sizeof buffer);
        if (count > 0) {
            const std::lock_guard lock(m_lock);
            m_read.append(buffer, count);
        } else if (count == 0 || errno != EINTR) {
            // Poll would report the end at once from now on.
            while (!m_stopReading)
                std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
        }
    }
}

void Process::stopReading()
{
    if (m_reader < 0)
        return;
    // Stop, join, then close: a descriptor closed under the thread could be reused for another
    // file while the thread still polls it.
    m_stopReading = true;
    if (m_reading.joinable())
        m_reading.join();
    close(m_reader);
    m_reader = -1;
}

void Process::type(std::string_view text) const
{
    if (m_kind == Output::Terminal && m_reader >= 0 && !text.empty() &&
        ::write(m_reader, text.data(), text.size()) != std::ssize(text))
        throw std::runtime_error("cannot type on the terminal");
}

std::string Process::output() const
{
    if (m_kind == Output::Captured)
        return contentOf(m_output);
    const std::lock_guard lock(m_lock);
    return m_read;
}

Outcome Process::wait()
{
    if (m_id <= 0)
        throw std::logic_error("the process has already ended");
    int status = 0;
    rusage usage{};
    while (wait4(m_id, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // From here the number may belong to another process, so kill() must not signal it.
    m_id = 0;
    // All that it wrote is there to be read now.
    if (m_reading.joinable()) {
        m_stopReading = true;
        m_reading.join();
        // A grandchild may still hold the other end open; without O_NONBLOCK the loop would wait
        // for it. The thread has ended, so m_read needs no lock here.
        fcntl(m_reader, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t count; (count = ::read(m_reader, buffer, sizeof buffer)) > 0;)
            m_read.append(buffer, count);
    }
    // Exit code 3 gives 3, SIGKILL gives -9.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), output(), contentOf(m_errors),
            usage.ru_maxrss};
}

Outcome Process::kill()
{
    if (m_id > 0)
        ::kill(m_id, SIGKILL);
    return wait();
}

bool hasOpen(int process, const std::filesystem::path& file)
{
    // Errors end the search rather than throw, as the process may exit in the middle of it. The
    // links hold absolute paths, so the file must be given as one.
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(process) + "/fd", error), end;
         entry != end; entry.increment(error))
        if (std::filesystem::read_symlink(entry->path(), error) == file)
            return true;
    return false;
}

bool eventually(const std::function<bool()>& condition)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

Gate::Gate(const char* file) : m_file(open(hostPath(file).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600))
{
    // The lock goes with the open file, and closing that gives it up; O_CLOEXEC keeps started
    // programs from holding it on.
    flock(m_file, LOCK_EX);
}

Gate::~Gate()
{
    close(m_file);
}

bool Gate::isWaitedFor() const
{
    struct stat file {};
    if (fstat(m_file, &file) != 0)
        return false;
    // The host lists the locks that are asked for and not yet given with an arrow, and each lock with its file's inode.
    const std::string inode = ':' + std::to_string(file.st_ino) + ' ';
    // The colon and the space keep inode 567 from matching 1567 or 5678.
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find(" -> ") != line.npos && line.find(inode) != line.npos)
            return true;
    return false;
}

} // namespace test
