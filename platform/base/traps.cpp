#include <os2/traps.h>

#include "platform/base/process_table.h"
#include "platform/base/temporaries.h"
#include "platform/base/trap_context.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace os2::host;

namespace {

using Record = EXCEPTIONREGISTRATIONRECORD;

constexpr int TrapSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
/// The signals that end the process, and the signal exceptions that they are for thread 1's handlers.
constexpr struct EndSignal {
    int signal;
    ULONG exception;
} EndSignals[] = {{SIGINT, XCPT_SIGNAL_INTR},
                  {SIGTERM, XCPT_SIGNAL_KILLPROC},
                  {SIGHUP, XCPT_SIGNAL_BREAK},
                  {SIGPIPE, XCPT_SIGNAL_BROKENPIPE}};
constexpr std::size_t HandlerStackSize = 1 << 20;
constexpr std::size_t MaxGuardedThreads = 4096;

thread_local std::atomic<Record*> t_chain = nullptr;
thread_local bool t_inHandler = false;

struct sigaction G_formerActions[NSIG];
/// The host's ids of the threads that are to be told of the end of the process. A signal handler can take no lock.
std::array<std::atomic<pid_t>, MaxGuardedThreads> G_guardedThreads;

/// Announced is the state of a process that has been told of its end but goes on to leave by itself, through exit;
/// one that a signal or DosExit ends at once goes from Announcing to Final, where no end signal takes part any more.
enum class Ending { No, Announcing, Final, Announced };
std::atomic<Ending> G_ending = Ending::No;

/// Thread 1's chain, which the signal thread walks too. While it does, thread 1 takes no record out.
std::atomic<std::atomic<Record*>*> G_firstChain = nullptr;
std::atomic<bool> G_walkingFirstChain = false;

/// The process whose signal thread takes the end signals; a forked one has the marks but not the thread.
std::atomic<pid_t> G_listener = 0;
/// Wakes the signal thread. Its counter only adds up, so no number of signals can fill it.
std::atomic<int> G_wakeUp = -1;
/// The end signals that have come and that the signal thread has not yet taken: one mark for each kind, however many
/// came, with the order of their coming, so that the first of two decides, however close together they come.
std::atomic<unsigned> G_marks = 0;
std::array<std::atomic<std::uint64_t>, std::size(EndSignals)> G_arrivals;
std::atomic<std::uint64_t> G_nextArrival = 0;
/// Where a signal came from, as bits that copies of one kind which are offered together add up: sent by another
/// process, and given by any but the parent, such as the terminal or a sender to the whole group.
using Origin = unsigned;
constexpr Origin SentByProcess = 1;
constexpr Origin NotByParent = 2;
/// For each kind, where the one that is marked, and the one that waits for the acknowledgement, came from.
std::array<std::atomic<Origin>, std::size(EndSignals)> G_markedOrigin, G_waitingOrigin;
/// How long the signal thread waits before it takes the marks: set for tests, in milliseconds, so that a signal can be
/// made to reach the handlers late.
constexpr PCSZ OfferDelayVariable = "OS2_SIGNAL_DELAY";
timespec G_offerDelay{};
/// How many end signals are being marked, and whether the signal thread is handing marks over.
std::atomic<int> G_marking = 0;
std::atomic<bool> G_handing = false;
/// The signal exceptions that thread 1 has been given and that are not yet acknowledged, and those that wait for that.
std::atomic<ULONG> G_signalHolds = 0;

constexpr ULONG heldBit(ULONG exception)
{
    return 1U << exception;
}

constexpr ULONG waitingBit(ULONG exception)
{
    return 0x100U << exception;
}

const EndSignal* findEndSignal(ULONG exception)
{
    const auto* const end = std::ranges::find(EndSignals, exception, &EndSignal::exception);
    return end == std::end(EndSignals) ? nullptr : end;
}

/// Asks a thread to tell its handlers that the process ends.
int farewellSignal()
{
    return SIGRTMAX - 1;
}

void dispatch(EXCEPTIONREPORTRECORD report, const CONTEXTRECORD& context)
{
    const bool nested = std::exchange(t_inHandler, true);
    if (nested)
        report.handlerFlags |= EH_NESTED_CALL;
    for (auto* record = t_chain.load(); record; record = record->previous)
        record->handler(&report, record, &context, nullptr);
    t_inHandler = nested;
}

void leaveGuardedThreads()
{
    const pid_t self = gettid();
    for (auto& place : G_guardedThreads)
        if (place == self)
            place = 0;
}

void takeLeave(ULONG exception)
{
    dispatch({.number = exception}, {});
    leaveGuardedThreads();
}

/// Tells every thread's handlers, once, and gives the other threads a second for it; then the ending is `told`. False
/// while that is under way, or once a signal ends the process: whoever does it ends the process, and the handlers are
/// being told already.
bool announceEnd(ULONG exception, Ending told = Ending::Announced)
{
    if (Ending ending = Ending::No; !G_ending.compare_exchange_strong(ending, Ending::Announcing))
        return ending == Ending::Announced;
    takeLeave(exception);
    for (auto& thread : G_guardedThreads)
        if (const pid_t id = thread; id != 0 && tgkill(getpid(), id, farewellSignal()) != 0)
            thread = 0;

    constexpr timespec Millisecond{.tv_nsec = 1'000'000};
    constexpr int Patience = 1000;
    const auto isThere = [](pid_t id) { return id != 0; };
    for (int waited = 0; waited < Patience && std::ranges::any_of(G_guardedThreads, isThere); ++waited)
        nanosleep(&Millisecond, nullptr);
    G_ending = told;
    return true;
}

enum class Caller { SignalHandler, SignalThread };

/// Ends the process as the signal does, once every thread's handlers have heard of it. Outside a signal handler it
/// also deletes the hidden copies of the files that are being written.
void endBy(int signal, Caller caller)
{
    if (!announceEnd(XCPT_ASYNC_PROCESS_TERMINATE, Ending::Final))
        return;
    if (caller == Caller::SignalThread)
        deleteTemporaries();
    sigaction(signal, &G_formerActions[signal], nullptr);
    raise(signal);
    // The signal thread blocks every signal, and a signal handler its own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

std::size_t kindOf(const EndSignal& end)
{
    return static_cast<std::size_t>(&end - EndSignals);
}

unsigned markOf(const EndSignal& end)
{
    return 1U << kindOf(end);
}

/// Whether another process has sent the signal, and whether the parent has passed it on through the system: the
/// terminal's signals, and a broken pipe, name none but the process, and one that the parent sends to its whole group
/// has the host's mark.
Origin originOf(const siginfo_t& info)
{
    const bool byCall = info.si_code == SI_USER || info.si_code == SI_QUEUE || info.si_code == SI_TKILL;
    if (!byCall || info.si_pid == 0 || info.si_pid == getpid())
        return NotByParent;
    const bool passedOn = info.si_code == SI_QUEUE && info.si_value.sival_int == SignalOfTheSystem;
    return passedOn && info.si_pid == getppid() ? SentByProcess : SentByProcess | NotByParent;
}

/// Gives an end signal to the signal thread; false when this process has none. A kind that is marked already stays
/// marked, and adds only where this one came from: a burst counts as one.
bool handOver(const EndSignal& end, Origin origin)
{
    if (G_listener != getpid())
        return false;
    if (G_marks & markOf(end)) {
        G_markedOrigin[kindOf(end)] |= origin;
        return true;
    }
    G_arrivals[kindOf(end)] = G_nextArrival++;
    G_markedOrigin[kindOf(end)] = origin;
    if (G_marks.fetch_or(markOf(end)) & markOf(end))
        return true;
    const std::uint64_t one = 1;
    return write(G_wakeUp, &one, sizeof one) == sizeof one;
}

/// Takes the mark that came first, or null when there is none.
const EndSignal* takeFirstMark(Origin& origin, std::uint64_t& arrival)
{
    const EndSignal* first = nullptr;
    for (const auto& end : EndSignals)
        if ((G_marks & markOf(end)) && (!first || G_arrivals[kindOf(end)] < G_arrivals[kindOf(*first)]))
            first = &end;
    if (!first)
        return nullptr;
    // Read while it is marked, since a signal of the kind then only adds to it.
    origin = G_markedOrigin[kindOf(*first)];
    arrival = G_arrivals[kindOf(*first)];
    G_marks.fetch_and(~markOf(*first));
    return first;
}

/// Whether the process goes on: a handler of thread 1 has dealt with the signal exception, or one of its kind is not
/// yet acknowledged, and this one waits for that.
bool offerToFirstThread(const EndSignal& end, Origin origin, std::uint64_t arrival)
{
    const ULONG exception = end.exception;
    ULONG holds = G_signalHolds;
    do {
        // Noted first, since the acknowledgement may come as soon as the bit is there.
        if (holds & heldBit(exception))
            G_waitingOrigin[kindOf(end)] =
                origin | ((holds & waitingBit(exception)) ? G_waitingOrigin[kindOf(end)].load() : 0);
    } while (!G_signalHolds.compare_exchange_weak(
        holds, holds | ((holds & heldBit(exception)) ? waitingBit(exception) : heldBit(exception))));
    if (holds & heldBit(exception))
        return true;

    const bool sent = origin & SentByProcess;
    const EXCEPTIONREPORTRECORD report{
        .number = XCPT_SIGNAL,
        .parameterCount = 4,
        .parameters = {exception, sent ? XCPT_SIGNAL_SENT : XCPT_SIGNAL_FROM_TERMINAL,
                       sent && !(origin & NotByParent) ? XCPT_SIGNAL_BY_PARENT : XCPT_SIGNAL_BY_OTHER, arrival}};
    const CONTEXTRECORD context{};
    bool handled = false;
    G_walkingFirstChain = true;
    const auto* const chain = G_firstChain.load();
    for (Record* record = chain ? chain->load() : nullptr; record && !handled; record = record->previous)
        handled = record->handler(&report, record, &context, nullptr) == XCPT_CONTINUE_EXECUTION;
    G_walkingFirstChain = false;
    return handled;
}

/// The signal thread. Here thread 1's handlers hear of the end signals in ordinary code, which may do what a signal
/// handler must not, such as pass the signal on to another process.
void listen(int wakeUp)
{
    for (;;) {
        if (std::uint64_t count = 0; read(wakeUp, &count, sizeof count) != sizeof count) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (G_offerDelay.tv_sec || G_offerDelay.tv_nsec)
            nanosleep(&G_offerDelay, nullptr);
        G_handing = true;
        Origin origin = 0;
        std::uint64_t arrival = 0;
        while (const EndSignal* const end = takeFirstMark(origin, arrival))
            if (G_ending != Ending::No || !offerToFirstThread(*end, origin, arrival))
                endBy(end->signal, Caller::SignalThread);
        G_handing = false;
    }
}

/// Starts the signal thread once. A process forked from one that has it does without, and its end signals end it as
/// before: the sanitizers allow no thread to start after the fork of a process with several.
void listenForSignals()
{
    static std::atomic_flag started;
    if (started.test_and_set())
        return;
    const int wakeUp = eventfd(0, EFD_CLOEXEC);
    if (wakeUp < 0)
        return;
    G_wakeUp = wakeUp;
    // For this process alone: what it starts is as quick as ever, and so may hear of a signal before it.
    if (const char* const delay = std::getenv(OfferDelayVariable)) {
        const long milliseconds = std::strtol(delay, nullptr, 10);
        if (milliseconds > 0)
            G_offerDelay = {.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1'000'000};
        unsetenv(OfferDelayVariable);
    }

    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        std::thread(listen, wakeUp).detach();
        G_listener = getpid();
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void onFarewell(int, siginfo_t*, void*)
{
    const int error = errno;
    takeLeave(XCPT_ASYNC_PROCESS_TERMINATE);
    errno = error;
}

void onEnd(int signal, siginfo_t* info, void*)
{
    const int error = errno;
    ++G_marking;
    const auto& end = *std::ranges::find(EndSignals, signal, &EndSignal::signal);
    if (G_ending != Ending::No || !handOver(end, originOf(*info)))
        endBy(signal, Caller::SignalHandler);
    --G_marking;
    errno = error;
}

/// Whether an end signal has reached the process that thread 1's handlers have not yet been offered.
bool isAnyEndSignalOnItsWay()
{
    if (G_marking || G_marks || G_handing)
        return true;
    sigset_t pending;
    sigpending(&pending);
    return std::ranges::any_of(EndSignals, [&](const EndSignal& end) { return sigismember(&pending, end.signal); });
}

void onTrap(int signal, siginfo_t* info, void* context)
{
    const auto& machine = *static_cast<const ucontext_t*>(context);
    const bool sentByProcess = info->si_code <= 0;
    // A handler that jumps out leaves the signal mask as it is now, so it must be the one of the trapping code,
    // whatever mask a sanitizer has put in front of us for the signal's time.
    pthread_sigmask(SIG_SETMASK, &machine.uc_sigmask, nullptr);
    if (!sentByProcess)
        dispatch(reportFrom(*info, machine), contextFrom(machine));

    // Nobody has jumped out. The instruction traps again on return, now the host's way.
    sigaction(signal, &G_formerActions[signal], nullptr);
    if (sentByProcess)
        raise(signal);
}

void catchSignal(int signal, void (*handler)(int, siginfo_t*, void*), int flags, const sigset_t& blocked = {})
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART | flags;
    action.sa_mask = blocked;
    sigaction(signal, &action, &G_formerActions[signal]);
}

void catchSignals()
{
    // Not deferred, so that a jump out of the handler leaves the signal mask as it was.
    for (const int signal : TrapSignals)
        catchSignal(signal, onTrap, SA_ONSTACK | SA_NODEFER);
    // The host hands pending signals over in the order of their numbers, and a later one would otherwise interrupt
    // the handler of the one before it before that has taken note.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const auto& end : EndSignals)
        sigaddset(&endSignals, end.signal);
    for (const auto& end : EndSignals)
        if (struct sigaction present; sigaction(end.signal, nullptr, &present) == 0 && present.sa_handler == SIG_DFL)
            catchSignal(end.signal, onEnd, 0, endSignals);
    catchSignal(farewellSignal(), onFarewell, 0);
    std::atexit([] { announceEnd(XCPT_PROCESS_TERMINATE); });
    // The thread that forks is thread 1 of the new process.
    pthread_atfork(nullptr, nullptr, [] {
        G_walkingFirstChain = false;
        G_firstChain = &t_chain;
    });
}

/// What a thread with handlers needs: a stack for them, since its own may be what overflowed, and its place among
/// the guarded threads.
class GuardedThread {
public:
    GuardedThread()
    {
        const stack_t stack{.ss_sp = m_stack, .ss_size = HandlerStackSize};
        m_hasStack = m_stack != MAP_FAILED && sigaltstack(&stack, &m_formerStack) == 0;
        for (auto& place : G_guardedThreads)
            if (pid_t vacant = 0; place.compare_exchange_strong(vacant, gettid()))
                break;
    }

    GuardedThread(const GuardedThread&) = delete;

    ~GuardedThread()
    {
        leaveGuardedThreads();
        if (m_hasStack && sigaltstack(&m_formerStack, nullptr) == 0)
            munmap(m_stack, HandlerStackSize);
    }

private:
    void* m_stack = mmap(nullptr, HandlerStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    stack_t m_formerStack{};
    bool m_hasStack;
};

bool isInChain(const Record* wanted)
{
    for (const auto* record = t_chain.load(); record; record = record->previous)
        if (record == wanted)
            return true;
    return false;
}

void link(Record* record)
{
    record->previous = t_chain;
    t_chain = record;
}

/// Makes `head` the first record of the calling thread's chain, taking out those set after it. Before their frames go,
/// the signal thread must be done with them.
void shorten(Record* head)
{
    t_chain = head;
    if (&t_chain == G_firstChain.load())
        while (G_walkingFirstChain)
            sched_yield();
}

} // namespace

APIRET DosSetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration)
{
    if (!registration || !registration->handler || isInChain(registration))
        return ERROR_INVALID_PARAMETER;
    static std::once_flag once;
    std::call_once(once, catchSignals);
    static thread_local const GuardedThread thread;
    // Signal exceptions go to thread 1 alone.
    if (gettid() == getpid()) {
        G_firstChain = &t_chain;
        listenForSignals();
    }
    link(registration);
    return NO_ERROR;
}

APIRET DosUnsetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration)
{
    if (!isInChain(registration))
        return ERROR_INVALID_PARAMETER;
    shorten(registration->previous);
    return NO_ERROR;
}

void DosUnwindException(EXCEPTIONREGISTRATIONRECORD* target)
{
    const EXCEPTIONREPORTRECORD report{.handlerFlags = EH_UNWINDING};
    const CONTEXTRECORD context{};
    for (Record* record; (record = t_chain) && record != target;) {
        shorten(record->previous);
        record->handler(&report, record, &context, nullptr);
    }
    t_inHandler = false;
}

APIRET DosAcknowledgeSignalException(ULONG signal)
{
    const EndSignal* const end = findEndSignal(signal);
    if (!end)
        return ERROR_INVALID_SIGNAL_NUMBER;
    if (G_signalHolds.fetch_and(~(heldBit(signal) | waitingBit(signal))) & waitingBit(signal))
        handOver(*end, G_waitingOrigin[kindOf(*end)]);
    return NO_ERROR;
}

APIRET DosSendSignalException(PID process, ULONG signal)
{
    const EndSignal* const end = findEndSignal(signal);
    if (!end || signal == XCPT_SIGNAL_KILLPROC)
        return ERROR_INVALID_SIGNAL_NUMBER;
    return signalProcess(process, end->signal);
}

void DosExit(ULONG, ULONG result)
{
    // Whatever end signal comes from now on takes no part, so the code stands.
    announceEnd(XCPT_PROCESS_TERMINATE, Ending::Final);
    deleteTemporaries();
    _exit(static_cast<int>(result));
}

std::uint64_t os2::endSignalsSoFar()
{
    return G_nextArrival;
}

int os2::signalExitCode(ULONG signal)
{
    constexpr int SignalExitBase = 128;
    const EndSignal* const end = findEndSignal(signal);
    return end ? SignalExitBase + end->signal : EXIT_FAILURE;
}

void os2::awaitSignalExceptions()
{
    constexpr timespec Moment{.tv_nsec = 100'000};
    while (G_listener == getpid() && isAnyEndSignalOnItsWay())
        nanosleep(&Moment, nullptr);
}

namespace os2 {

EndSignalsEndTheRun::EndSignalsEndTheRun() : EXCEPTIONREGISTRATIONRECORD{.handler = handle}
{
    DosSetExceptionHandler(this);
}

EndSignalsEndTheRun::~EndSignalsEndTheRun()
{
    DosUnsetExceptionHandler(this);
}

ULONG EndSignalsEndTheRun::handle(const EXCEPTIONREPORTRECORD*, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*,
                                  PVOID)
{
    return XCPT_CONTINUE_SEARCH;
}

OnTrap::OnTrap(std::function<void()> cleanUp)
    : EXCEPTIONREGISTRATIONRECORD{.handler = handle}, m_cleanUp(std::move(cleanUp))
{
    link(this);
}

OnTrap::~OnTrap()
{
    DosUnsetExceptionHandler(this);
}

ULONG OnTrap::handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                     const CONTEXTRECORD*, PVOID)
{
    if (report->handlerFlags & EH_UNWINDING)
        std::exchange(static_cast<OnTrap*>(registration)->m_cleanUp, nullptr)();
    return XCPT_CONTINUE_SEARCH;
}

} // namespace os2
