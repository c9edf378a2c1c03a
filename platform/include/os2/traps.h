#pragma once
/// Processor traps and the end of the process, offered to each thread's chain of exception handlers.

#include <os2/errors.h>

#include <cstdint>
#include <functional>

constexpr ULONG XCPT_ACCESS_VIOLATION = 0xC0000005;
constexpr ULONG XCPT_ILLEGAL_INSTRUCTION = 0xC000001C;
constexpr ULONG XCPT_FLOAT_INVALID_OPERATION = 0xC0000097;
constexpr ULONG XCPT_INTEGER_DIVIDE_BY_ZERO = 0xC000009B;
constexpr ULONG XCPT_INTEGER_OVERFLOW = 0xC000009C;
constexpr ULONG XCPT_PRIVILEGED_INSTRUCTION = 0xC000009D;
constexpr ULONG XCPT_PROCESS_TERMINATE = 0xC0010001;       ///< on the thread that ends the process
constexpr ULONG XCPT_ASYNC_PROCESS_TERMINATE = 0xC0010002; ///< on the others, and on all when it is ended from outside
/// To thread 1's handlers when the process is asked to end; the first parameter tells how. A handler that returns
/// XCPT_CONTINUE_EXECUTION keeps the process going, else it ends. They run on a thread of the layer's, which thread 1
/// waits for when it takes a record out: a handler must not wait for thread 1.
constexpr ULONG XCPT_SIGNAL = 0xC0010003;

constexpr ULONG XCPT_SIGNAL_INTR = 1;       ///< Ctrl+C: the host's SIGINT
constexpr ULONG XCPT_SIGNAL_KILLPROC = 3;   ///< DosKillProcess: SIGTERM
constexpr ULONG XCPT_SIGNAL_BREAK = 4;      ///< the terminal has gone: SIGHUP
constexpr ULONG XCPT_SIGNAL_BROKENPIPE = 5; ///< what the process writes has no reader any more: SIGPIPE

/// The second parameter of XCPT_SIGNAL: whether another process sent it. The terminal gives Ctrl+C and its hang-up
/// to every program of its foreground group by itself, and a broken pipe is the writer's own, so a program that passes
/// a signal on to the program that it runs passes on only one that was sent.
constexpr ULONG XCPT_SIGNAL_FROM_TERMINAL = 0;
constexpr ULONG XCPT_SIGNAL_SENT = 1;

/// The third parameter of XCPT_SIGNAL: whether the process that started this one passed it on, through
/// DosSendSignalException or DosKillProcess. A signal to a whole group reaches the program that runs below as well,
/// from the sender itself, whereas one that the parent passes on reached only the processes above. So the lowest of
/// them passes on to that program only a signal that came by its parent. Copies of one kind that come together are
/// offered as one, which came by the parent only when each of them did.
constexpr ULONG XCPT_SIGNAL_BY_OTHER = 0;
constexpr ULONG XCPT_SIGNAL_BY_PARENT = 1;
/// The fourth parameter of XCPT_SIGNAL is the number of end signals that had reached the process before it came
/// (os2::endSignalsSoFar()).

/// The first parameter of an access violation; the second is the address.
constexpr ULONG XCPT_UNKNOWN_ACCESS = 0x00;
constexpr ULONG XCPT_READ_ACCESS = 0x01;
constexpr ULONG XCPT_WRITE_ACCESS = 0x02;
constexpr ULONG XCPT_EXECUTE_ACCESS = 0x04;
constexpr ULONG XCPT_SPACE_ACCESS = 0x08;
constexpr ULONG XCPT_LIMIT_ACCESS = 0x10;

constexpr ULONG EH_UNWINDING = 0x02;
constexpr ULONG EH_EXIT_UNWIND = 0x04;
constexpr ULONG EH_NESTED_CALL = 0x10; ///< a handler itself has trapped

/// What a handler returns. One that deals with a trap does not return: it calls DosUnwindException and jumps.
constexpr ULONG XCPT_CONTINUE_SEARCH = 0;
/// What a handler returns that has dealt with a signal exception.
constexpr ULONG XCPT_CONTINUE_EXECUTION = 0xFFFFFFFF;

constexpr ULONG EXCEPTION_MAXIMUM_PARAMETERS = 4;

struct EXCEPTIONREPORTRECORD {
    ULONG number;
    ULONG handlerFlags;
    std::uintptr_t address;
    ULONG parameterCount;
    std::uintptr_t parameters[EXCEPTION_MAXIMUM_PARAMETERS];
};

constexpr ULONG CONTEXT_CONTROL = 0x01;
constexpr ULONG CONTEXT_INTEGER = 0x02;

/// The registers, at their full width; `flags` tells which of the two groups are there.
struct CONTEXTRECORD {
    ULONG flags;
    std::uintptr_t ds, es, fs, gs, eax, ebx, ecx, edx, esi, edi;
    std::uintptr_t cs, eip, eflags, ss, esp, ebp;
};

struct EXCEPTIONREGISTRATIONRECORD;
using PFNEXCEPTIONHANDLER = ULONG (*)(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                                      const CONTEXTRECORD* context, PVOID dispatcherContext);

struct EXCEPTIONREGISTRATIONRECORD {
    EXCEPTIONREGISTRATIONRECORD* previous;
    PFNEXCEPTIONHANDLER handler;
};

/// Puts a record at the head of the calling thread's chain. A trap that no handler deals with ends the process.
APIRET DosSetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration);
/// Takes it out again, with every record that was set after it.
APIRET DosUnsetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration);
/// Before a jump to the frame of `target`: takes out the records set after it and calls each with EH_UNWINDING.
void DosUnwindException(EXCEPTIONREGISTRATIONRECORD* target);

constexpr ULONG EXIT_PROCESS = 1;

/// Ends the process now with this exit code, once its threads' handlers have heard of it (XCPT_PROCESS_TERMINATE on
/// the calling thread, XCPT_ASYNC_PROCESS_TERMINATE on the others). An end signal that comes meanwhile takes no part,
/// so the code stands. Static objects are not destroyed. The action is EXIT_PROCESS.
[[noreturn]] void DosExit(ULONG action, ULONG result);

/// Lets the next signal exception of this kind come. Until then, one that arrives waits for this call.
APIRET DosAcknowledgeSignalException(ULONG signal);
/// Sends XCPT_SIGNAL_INTR, XCPT_SIGNAL_BREAK or XCPT_SIGNAL_BROKENPIPE to a process of the system; DosKillProcess
/// sends XCPT_SIGNAL_KILLPROC.
APIRET DosSendSignalException(PID process, ULONG signal);

namespace os2 {

/// Returns once every end signal that has reached the process has been offered to thread 1's handlers, so that what
/// the signal has done elsewhere, such as end a program of the same terminal, is never seen before the signal itself.
/// Not for those handlers.
void awaitSignalExceptions();

/// How many end signals have reached the process so far; those of a kind that come together count once.
std::uint64_t endSignalsSoFar();

/// The exit code that the host's shells show for a process that the signal exception's host signal has ended:
/// 128 and the signal's number.
int signalExitCode(ULONG signal);

/// While it lives, the layer takes the end signals of a program that has no handler of its own on thread 1: one ends
/// the program as the signal would, once the layer has deleted the hidden copies of the files that are being written
/// and the pending files of the run. Registered on thread 1.
class EndSignalsEndTheRun : private EXCEPTIONREGISTRATIONRECORD {
public:
    EndSignalsEndTheRun();
    EndSignalsEndTheRun(const EndSignalsEndTheRun&) = delete;
    ~EndSignalsEndTheRun();

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD*, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID);
};

/// A jump out of a trap runs no destructors. This runs its function instead when such a jump leaves its scope, for
/// what must not stay behind: a pointer into the stack, a lock, a thread that waits for an answer.
class OnTrap : private EXCEPTIONREGISTRATIONRECORD {
public:
    explicit OnTrap(std::function<void()> cleanUp);
    OnTrap(const OnTrap&) = delete;
    ~OnTrap();

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD*, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID);

    std::function<void()> m_cleanUp;
};

} // namespace os2
