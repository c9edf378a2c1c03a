#include "rtl/helpers/system/prc.h"

#include <os2/codepages.h>

#include <algorithm>
#include <memory>

namespace {

template <class Record>
const Record* findRecord(const std::vector<Record>& records, USHORT Record::*key, ULONG value)
{
    const auto record = std::ranges::find(records, value, key);
    return record == records.end() ? nullptr : &*record;
}

const QSOBJECT* findObject(const PRC32INFO* info, std::vector<QSOBJECT> PRC32INFO::*objects, USHORT handle)
{
    return info ? findRecord(info->*objects, &QSOBJECT::handle, handle) : nullptr;
}

/// Empty when it is not known.
std::string_view programOf(const PRC16INFO& info, const QSPROCESS& process)
{
    const QSOBJECT* module = findRecord(info.modules, &QSOBJECT::handle, process.module);
    return module ? module->name : std::string_view();
}

template <class Info>
Info* takeSnapshot(APIRET (*query)(Info*), APIRET* error)
{
    auto info = std::make_unique<Info>();
    const APIRET result = query(info.get());
    if (error)
        *error = result;
    return result == NO_ERROR ? info.release() : nullptr;
}

/// Empty when the system gives none.
PRC16INFO ownSnapshot()
{
    PRC16INFO info;
    return DosQProcStatus(&info) == NO_ERROR ? info : PRC16INFO();
}

} // namespace

PRC16INFO* prc16GetInfo(APIRET* error)
{
    return takeSnapshot(DosQProcStatus, error);
}

void prc16FreeInfo(PRC16INFO* info)
{
    delete info;
}

const PRC16PROCESS* prc16FindProcessFromName(const PRC16INFO* info, PCSZ name)
{
    if (!info || !name)
        return nullptr;
    for (const auto& process : info->processes) {
        const auto program = programOf(*info, process);
        if (!program.empty() && os2::equalIgnoringCase(program.substr(program.rfind('\\') + 1), name))
            return &process;
    }
    return nullptr;
}

const PRC16PROCESS* prc16FindProcessByID(const PRC16INFO* info, PID pid)
{
    return info ? findRecord(info->processes, &QSPROCESS::pid, pid) : nullptr;
}

void prc16FillSummary(const PRC16INFO* info, const PRC16PROCESS* process, PRC16SUMMARY* summary)
{
    *summary = {.pid = process->pid,
                .parentPid = process->parentPid,
                .threadCount = static_cast<USHORT>(process->threads.size()),
                .sessionId = process->sessionId,
                .sessionType = process->sessionType,
                .status = process->status};
    programOf(*info, *process).copy(summary->modulePath, sizeof summary->modulePath - 1);
    for (const auto& thread : process->threads)
        summary->totalTime += thread.systemTime + thread.userTime;
}

BOOL prc16SummaryByPID(USHORT pid, PRC16SUMMARY* summary)
{
    const PRC16INFO info = ownSnapshot();
    const PRC16PROCESS* process = prc16FindProcessByID(&info, pid);
    if (process)
        prc16FillSummary(&info, process, summary);
    return process != nullptr;
}

ULONG prc16WalkProcesses(PFNPRC16WALK callback, USERVALUE user1, USERVALUE user2, USERVALUE user3)
{
    const PRC16INFO info = ownSnapshot();
    if (callback) {
        for (const auto& process : info.processes) {
            PRC16SUMMARY summary;
            prc16FillSummary(&info, &process, &summary);
            callback(user1, user2, user3, &summary);
        }
    }
    return static_cast<ULONG>(info.processes.size());
}

ULONG prc16CountThreads(USHORT pid)
{
    const PRC16INFO info = ownSnapshot();
    ULONG count = 0;
    for (const auto& process : info.processes)
        if (pid == 0 || process.pid == pid)
            count += static_cast<ULONG>(process.threads.size());
    return count;
}

BOOL prc16QueryThreadInfo(USHORT pid, USHORT tid, PRC16THREAD* thread)
{
    const PRC16INFO info = ownSnapshot();
    const PRC16PROCESS* process = prc16FindProcessByID(&info, pid);
    const QSTHREAD* found = process ? findRecord(process->threads, &QSTHREAD::id, tid) : nullptr;
    if (found)
        *thread = *found;
    return found != nullptr;
}

LONG prc16QueryThreadPriority(USHORT pid, USHORT tid)
{
    PRC16THREAD thread;
    return prc16QueryThreadInfo(pid, tid, &thread) ? static_cast<LONG>(thread.priority) : PRC16_NO_PRIORITY;
}

PRC32INFO* prc32GetInfo(APIRET* error)
{
    return takeSnapshot(DosQuerySysState, error);
}

void prc32FreeInfo(PRC32INFO* info)
{
    delete info;
}

const QSPROCESS* prc32FindProcessFromName(const PRC32INFO* info, PCSZ name)
{
    return prc16FindProcessFromName(info, name);
}

const QSOBJECT* prc32FindSem16(const PRC32INFO* info, USHORT index)
{
    return info && index < info->semaphores16.size() ? &info->semaphores16[index] : nullptr;
}

const QSOBJECT* prc32FindSem32(const PRC32INFO*, USHORT)
{
    return nullptr;
}

const QSOBJECT* prc32FindShrMem(const PRC32INFO* info, USHORT handle)
{
    return findObject(info, &PRC32INFO::sharedMemory, handle);
}

const QSOBJECT* prc32FindModule(const PRC32INFO* info, USHORT handle)
{
    return findObject(info, &PRC32INFO::modules, handle);
}

const QSOBJECT* prc32FindFile(const PRC32INFO* info, USHORT systemFileNumber)
{
    return findObject(info, &PRC32INFO::files, systemFileNumber);
}
