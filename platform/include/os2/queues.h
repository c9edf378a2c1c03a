#pragma once
/// Named queues, through which a process learns that its sessions have ended. Names begin with \QUEUES\ and are
/// shared by all processes of the system.

#include <os2/programs.h>

using HQUEUE = LHANDLE;

/// An element of a termination queue.
struct SESSIONEND {
    ULONG sessionId;
    RESULTCODES result;
};

/// The queue lasts until this handle is closed or the process ends. ERROR_QUE_DUPLICATE when the name is taken.
APIRET DosCreateQueue(HQUEUE* queue, PCSZ name);
APIRET DosOpenQueue(PID* owner, HQUEUE* queue, PCSZ name);
/// Waits for the oldest element. Only the handle from DosCreateQueue reads.
APIRET DosReadQueue(HQUEUE queue, SESSIONEND* element);
APIRET DosCloseQueue(HQUEUE queue);
