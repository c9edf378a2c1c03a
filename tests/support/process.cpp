#include "tests/support/process.h"

#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
    for (ssize_t count; (count = pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()))) > 0;)
        content.append(buffer, count);
    return content;
}

/// The input must fit a pipe's buffer, since nobody reads it yet.
bool provideInput(const std::string& input)
{
    int ends[2];
    return pipe(ends) == 0 && write(ends[1], input.data(), input.size()) == std::ssize(input) && close(ends[1]) == 0 &&
           dup2(ends[0], STDIN_FILENO) >= 0;
}

int execute(const Command& command)
{
    if (!provideInput(command.input) || (!command.directory.empty() && chdir(command.directory.c_str()) != 0) ||
        (command.ownGroup && setpgid(0, 0) != 0))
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

} // namespace

Process::Process(const Command& command) : Process([&] { return execute(command); }) {}

Process::Process(const std::function<int()>& body) : m_output(createCapture()), m_errors(createCapture())
{
    std::fflush(nullptr);
    m_id = fork();
    if (m_id < 0)
        throw std::runtime_error("cannot fork");
    if (m_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(m_output, STDOUT_FILENO);
        dup2(m_errors, STDERR_FILENO);
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
}

Process::~Process()
{
    if (m_id > 0)
        kill();
    close(m_output);
    close(m_errors);
}

std::string Process::output() const
{
    return contentOf(m_output);
}

Outcome Process::wait()
{
    if (m_id <= 0)
        throw std::logic_error("the process has already ended");
    int status = 0;
    rusage usage{};
    while (wait4(m_id, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m_id = 0;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), output(), contentOf(m_errors),
            usage.ru_maxrss};
}

Outcome Process::kill()
{
    if (m_id > 0)
        ::kill(m_id, SIGKILL);
    return wait();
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

} // namespace test
