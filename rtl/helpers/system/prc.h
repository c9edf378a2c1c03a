#pragma once
/// Snapshots of the running processes. A record that a function finds lives as long as its snapshot.

#include <os2/processes.h>

using PRC16INFO = QSPROCSTATUS;
using PRC16PROCESS = QSPROCESS;
using PRC16THREAD = QSTHREAD;
using PRC32INFO = QSSYSSTATE;

struct PRC16SUMMARY {
    CHAR modulePath[CCHMAXPATH];
    USHORT pid;
    USHORT parentPid;
    USHORT threadCount;
    ULONG sessionId;
    ULONG sessionType;
    ULONG status;
    ULONG totalTime;
};

using PFNPRC16WALK = void (*)(USERVALUE, USERVALUE, USERVALUE, const PRC16SUMMARY*);

/// What prc16QueryThreadPriority gives for a thread that does not exist.
constexpr LONG PRC16_NO_PRIORITY = -1;

/// Null on an error; `error` may be null.
extern "C" PRC16INFO* prc16GetInfo(APIRET* error);
extern "C" void prc16FreeInfo(PRC16INFO* info);
/// Finds the first process whose program has this file name, in any case.
extern "C" const PRC16PROCESS* prc16FindProcessFromName(const PRC16INFO* info, PCSZ name);
const PRC16PROCESS* prc16FindProcessByID(const PRC16INFO* info, PID pid);
void prc16FillSummary(const PRC16INFO* info, const PRC16PROCESS* process, PRC16SUMMARY* summary);

// These take a snapshot of their own, and find nothing when there is none to be had.

BOOL prc16SummaryByPID(USHORT pid, PRC16SUMMARY* summary);
/// Returns the number of processes; the callback may be null.
ULONG prc16WalkProcesses(PFNPRC16WALK callback, USERVALUE user1, USERVALUE user2, USERVALUE user3);
/// For the id 0, the threads of all processes.
ULONG prc16CountThreads(USHORT pid);
BOOL prc16QueryThreadInfo(USHORT pid, USHORT tid, PRC16THREAD* thread);
LONG prc16QueryThreadPriority(USHORT pid, USHORT tid);

// The larger snapshot also has what the processes use.

PRC32INFO* prc32GetInfo(APIRET* error);
void prc32FreeInfo(PRC32INFO* info);
const QSPROCESS* prc32FindProcessFromName(const PRC32INFO* info, PCSZ name);
const QSOBJECT* prc32FindSem16(const PRC32INFO* info, USHORT index);
/// Always null: a snapshot does not tell one 32-bit semaphore from another.
const QSOBJECT* prc32FindSem32(const PRC32INFO* info, USHORT handle);
const QSOBJECT* prc32FindShrMem(const PRC32INFO* info, USHORT handle);
const QSOBJECT* prc32FindModule(const PRC32INFO* info, USHORT handle);
const QSOBJECT* prc32FindFile(const PRC32INFO* info, USHORT systemFileNumber);
