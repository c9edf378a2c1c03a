#pragma once
/// The processes of this system: those that use the layer or were started through it. No call sees or ends another
/// process of the host. Their ids fit 16 bits.

#include <os2/errors.h>

#include <string>
#include <vector>

constexpr ULONG DKP_PROCESS = 1;

constexpr ULONG SSF_TYPE_WINDOWABLEVIO = 2;

constexpr ULONG QS_THREAD_BLOCKED = 2;
constexpr ULONG QS_THREAD_RUNNING = 5;

struct QSTHREAD {
    USHORT id;        ///< from 1, in the order in which the living threads were started
    USHORT slot;      ///< unique in the snapshot
    ULONG blockId;    ///< 0: the host does not tell what a thread waits for
    ULONG priority;   ///< the class in the second byte, the level in the first
    ULONG systemTime; ///< in milliseconds
    ULONG userTime;
    ULONG state; ///< QS_THREAD_*
};

struct QSPROCESS {
    USHORT pid;
    USHORT parentPid; ///< 0 when it was started from the host
    ULONG sessionType;
    ULONG status; ///< 0: a process that is ending is not listed
    ULONG sessionId;
    USHORT module;
    std::vector<QSTHREAD> threads;
};

/// A program file, a block of shared memory, an open file or a 16-bit semaphore.
struct QSOBJECT {
    USHORT handle; ///< from 1; it holds within one snapshot
    std::string name;
};

struct QSPROCSTATUS {
    std::vector<QSPROCESS> processes;
    /// The programs, by their full paths.
    std::vector<QSOBJECT> modules;
};

struct QSSYSSTATE : QSPROCSTATUS {
    std::vector<QSOBJECT> sharedMemory;
    std::vector<QSOBJECT> files;
    /// The layer runs no 16-bit programs, so it reports none.
    std::vector<QSOBJECT> semaphores16;
};

APIRET DosQProcStatus(QSPROCSTATUS* status);
APIRET DosQuerySysState(QSSYSSTATE* state);

/// Tells a process to end, and does not wait for that. The scope is DKP_PROCESS.
APIRET DosKillProcess(ULONG scope, PID process);

namespace os2 {

/// The id of the calling process; 0 when the system directory cannot be written.
PID currentProcessId();

} // namespace os2
