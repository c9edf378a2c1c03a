#include <os2/programs.h>

#include "platform/base/environment_block.h"
#include "platform/base/open_file.h"
#include "platform/base/process_table.h"
#include "platform/base/sessions.h"
#include "platform/base/waiting.h"

#include <os2/codepages.h>
#include <os2/processes.h>
#include <os2/traps.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace os2;
using namespace os2::host;

namespace {

/// The exit code for a program that a signal ended is this plus the signal's number, as in the host's shells.
constexpr ULONG SignalExitBase = 128;
constexpr int TrapSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

/// Taken out of the environment before anything runs, so that it holds back this process alone.
std::string takeVariable(const char* name)
{
    const char* const value = std::getenv(name);
    std::string taken = value ? value : "";
    unsetenv(name);
    return taken;
}

/// Files of the host that each start of a program waits to lock: set for tests, so that a signal can be made to come
/// just before a program starts, after its caller has looked for one, or just after, before the caller knows of it.
const std::string G_startGate = takeVariable("OS2_START_GATE");
const std::string G_startedGate = takeVariable("OS2_STARTED_GATE");

/// Taken once the host's call has started the program. On thread 1, which takes the end signals, the call returns only
/// after those that came before the program existed have been handled.
thread_local std::uint64_t t_endSignalsBeforeStart = 0;

void pass(const std::string& gateFile)
{
    if (gateFile.empty())
        return;
    if (const Descriptor gate(open(gateFile.c_str(), O_RDONLY | O_CLOEXEC)); gate)
        while (flock(gate.get(), LOCK_SH) != 0 && errno == EINTR) {
        }
}

/// Gives the host's argument vector, whose first element is the program's file.
APIRET makeArguments(std::string_view program, std::string_view parameters, std::vector<std::string>& arguments)
{
    std::string path;
    if (const APIRET error = findProgram(program, path))
        return error;
    if (isCommandFile(path)) {
        const std::string command = "/c " + quoteForCommandProcessor(path) + ' ' + std::string(parameters);
        return makeArguments(CommandProcessor, command, arguments);
    }

    // The command processor reads the quotes itself.
    const bool takesWholeText = equalIgnoringCase(path.substr(path.rfind('\\') + 1), CommandProcessor);
    arguments.resize(1);
    for (const auto& argument : takesWholeText ? std::vector{std::string(parameters)} : splitArguments(parameters))
        arguments.push_back(CodePage::system().toUtf8(argument));
    return translate(path, arguments.front());
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& additions)
{
    auto variables = environmentEntries();
    for (const auto& addition : additions) {
        const std::string entry = CodePage::system().toUtf8(addition);
        const std::string start = entry.substr(0, entry.find('=') + 1);
        if (start.size() <= 1)
            continue;
        std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(start); });
        variables.push_back(entry);
    }
    return variables;
}

/// What a child gets from its parent, other than the environment.
class Inheritance {
public:
    Inheritance()
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    Inheritance(const Inheritance&) = delete;
    ~Inheritance()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    bool redirect(int stream, HFILE handle)
    {
        if (handle == NULLHANDLE)
            return true;
        const auto file = findFile(handle);
        return file && posix_spawn_file_actions_adddup2(&m_actions, file->descriptor.get(), stream) == 0;
    }

    APIRET changeDirectory(std::string_view directory)
    {
        if (directory.empty())
            return NO_ERROR;
        std::string hostPath;
        if (const APIRET error = translate(directory, hostPath))
            return error;
        const int error = posix_spawn_file_actions_addchdir_np(&m_actions, hostPath.c_str());
        return error == 0 ? NO_ERROR : errorFrom(error);
    }

    APIRET spawn(std::vector<std::string>& arguments, std::vector<std::string> variables, pid_t& child) const
    {
        const int error = posix_spawn(&child, arguments.front().c_str(), &m_actions, &m_attributes,
                                      pointersTo(arguments).data(), pointersTo(variables).data());
        return error == 0 ? NO_ERROR : error == ENOEXEC ? ERROR_BAD_EXE_FORMAT : errorFrom(error);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

/// The host throws exit codes away for a process that was started with SIGCHLD ignored.
void keepExitCodes()
{
    struct sigaction action;
    if (sigaction(SIGCHLD, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
        std::signal(SIGCHLD, SIG_DFL);
}

RESULTCODES awaitEnd(pid_t child)
{
    int status = W_EXITCODE(0, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return {TC_EXIT, static_cast<ULONG>(WEXITSTATUS(status))};
    const bool trapped = std::ranges::count(TrapSignals, WTERMSIG(status)) > 0;
    return {trapped ? TC_TRAP : TC_KILLPROCESS, SignalExitBase + WTERMSIG(status)};
}

/// The child is awaited by a thread that the program knows nothing of, and that so must get none of its signals.
void watch(pid_t child, PID id, QueueWriter tellEnd)
{
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread([=] { tellEnd({id, awaitEnd(child)}); }).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

APIRET start(const Launch& launch, Session session, QueueWriter tellEnd, PID& id)
{
    std::vector<std::string> arguments;
    if (const APIRET error = makeArguments(launch.program, launch.parameters, arguments))
        return error;
    Inheritance inheritance;
    if (!inheritance.redirect(STDOUT_FILENO, launch.redirection.output) ||
        !inheritance.redirect(STDERR_FILENO, launch.redirection.errors))
        return ERROR_INVALID_HANDLE;
    if (const APIRET error = inheritance.changeDirectory(launch.directory))
        return error;
    if (currentProcessId() == 0)
        return ERROR_NO_PROC_SLOTS;
    keepExitCodes();

    pass(G_startGate);
    ProcessTable table;
    pid_t child;
    if (const APIRET error = inheritance.spawn(arguments, environmentWith(launch.variables), child))
        return error;
    t_endSignalsBeforeStart = endSignalsSoFar();
    id = table.add(child, getpid(), arguments.front(), session);
    watch(child, id, std::move(tellEnd));
    return NO_ERROR;
}

} // namespace

APIRET os2::host::startSession(const Launch& launch, QueueWriter tellEnd, PID& id)
{
    return start(launch, Session::Own, std::move(tellEnd), id);
}

APIRET DosExecPgm(std::string_view program, std::string_view parameters, RESULTCODES* result,
                  const Redirection& redirection, const std::function<void(PID)>& started)
{
    // Shared, since the calling thread may be ended before the program.
    const auto outcome = std::make_shared<std::optional<RESULTCODES>>();
    const auto tellEnd = [outcome](const SESSIONEND& end) {
        const auto lock = lockWaits();
        *outcome = end.result;
        wakeWaiters(lock);
    };
    PID id;
    if (const APIRET error = start({program, parameters, redirection}, Session::Parents, tellEnd, id))
        return error;
    pass(G_startedGate);
    if (started)
        started(id);

    auto lock = lockWaits();
    wait(lock, {.ready = [&] { return outcome->has_value(); }});
    *result = **outcome;
    return NO_ERROR;
}

APIRET DosStartSession(const STARTDATA* data, ULONG* sessionId, PID* processId)
{
    if (!data || !data->PgmName)
        return ERROR_INVALID_PARAMETER;
    QueueWriter tellEnd = [](const SESSIONEND&) {};
    if (const APIRET error = data->TermQ ? findQueueWriter(data->TermQ, tellEnd) : NO_ERROR)
        return error;

    PID id;
    if (const APIRET error = startSession({data->PgmName, data->PgmInputs ? data->PgmInputs : ""}, tellEnd, id))
        return error;
    for (ULONG* result : {sessionId, processId})
        if (result)
            *result = id;
    return NO_ERROR;
}

std::uint64_t os2::endSignalsBeforeLastStart()
{
    return t_endSignalsBeforeStart;
}

APIRET os2::openDevice(std::string_view name, HFILE* file)
{
    const bool isNull = equalIgnoringCase(name, "NUL");
    if (!isNull && !equalIgnoringCase(name, "CON"))
        return ERROR_FILE_NOT_FOUND;
    Descriptor device(isNull ? open("/dev/null", O_WRONLY | O_CLOEXEC) : fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!device)
        return errorFrom(errno);
    *file = addFile({.descriptor = std::move(device), .readable = false, .writable = true});
    return NO_ERROR;
}
