#include <os2/processes.h>

#include "platform/base/named_object.h"
#include "platform/base/process_table.h"

#include <os2/paths.h>
#include <os2/threads.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace os2::host;

namespace {

/// The directory goes away with its process, at any moment.
std::vector<fs::path> entriesOf(const std::string& directory)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

/// The handle of the object with this name, which is added when it is new.
USHORT handleFor(std::vector<QSOBJECT>& objects, const std::string& name)
{
    if (const auto known = std::ranges::find(objects, name, &QSOBJECT::name); known != objects.end())
        return known->handle;
    if (objects.size() == USHRT_MAX)
        return NULLHANDLE;
    objects.push_back({static_cast<USHORT>(objects.size() + 1), name});
    return objects.back().handle;
}

USHORT handleForFile(std::vector<QSOBJECT>& objects, const std::string& hostPath)
{
    std::string path;
    return os2::drivePath(hostPath, path) == NO_ERROR ? handleFor(objects, path) : NULLHANDLE;
}

ULONG milliseconds(std::uint64_t ticks)
{
    return static_cast<ULONG>(ticks * std::milli::den / sysconf(_SC_CLK_TCK));
}

ULONG priorityOf(const TaskStatus& task)
{
    const ULONG priorityClass = task.niceness > 0   ? PRTYC_IDLETIME
                                : task.niceness < 0 ? PRTYC_TIMECRITICAL
                                                    : PRTYC_REGULAR;
    return os2::makePriority(priorityClass, 0);
}

std::vector<QSTHREAD> threadsOf(const std::string& directory, USHORT& lastSlot)
{
    std::vector<QSTHREAD> threads;
    for (const auto& path : entriesOf(directory + "/task"))
        if (const auto task = readTaskStatus(path))
            threads.push_back({.id = static_cast<USHORT>(threads.size() + 1),
                               .slot = ++lastSlot,
                               .priority = priorityOf(*task),
                               .systemTime = milliseconds(task->systemTime),
                               .userTime = milliseconds(task->userTime),
                               .state = task->state == 'R' ? QS_THREAD_RUNNING : QS_THREAD_BLOCKED});
    return threads;
}

void addOpenFiles(const std::string& directory, std::vector<QSOBJECT>& files)
{
    const std::string layersOwn = systemDirectory() + "/state/";
    for (const auto& descriptor : entriesOf(directory + "/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(descriptor, error);
        if (fs::is_regular_file(target, error) && !target.starts_with(layersOwn))
            handleForFile(files, target);
    }
}

APIRET takeSnapshot(QSPROCSTATUS& status, std::vector<QSOBJECT>* files)
{
    if (os2::currentProcessId() == 0)
        return ERROR_ACCESS_DENIED;
    const std::vector<ProcessEntry> entries = ProcessTable().entries();

    USHORT lastSlot = 0;
    for (const auto& [ids, program] : entries) {
        const std::string directory = procDirectory(static_cast<pid_t>(ids.hostId));
        status.processes.push_back({.pid = ids.id,
                                    .parentPid = ids.parentId,
                                    .sessionType = SSF_TYPE_WINDOWABLEVIO,
                                    .sessionId = ids.sessionId,
                                    .module = handleForFile(status.modules, program),
                                    .threads = threadsOf(directory, lastSlot)});
        if (files)
            addOpenFiles(directory, *files);
    }
    return NO_ERROR;
}

} // namespace

APIRET DosQProcStatus(QSPROCSTATUS* status)
{
    *status = {};
    return takeSnapshot(*status, nullptr);
}

APIRET DosQuerySysState(QSSYSSTATE* state)
{
    *state = {};
    for (const auto& name : NamedObject::list("\\SHAREMEM\\"))
        handleFor(state->sharedMemory, name);
    return takeSnapshot(*state, &state->files);
}
