#include <os2/traps.h>

#include "platform/base/trap_context.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

using namespace os2::host;

namespace {

constexpr int TrapSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t HandlerStackSize = 1 << 20;
constexpr std::size_t MaxGuardedThreads = 4096;

thread_local EXCEPTIONREGISTRATIONRECORD* t_chain = nullptr;
thread_local bool t_inHandler = false;

struct sigaction G_formerActions[NSIG];
/// The host's ids of the threads that are to be told of the end of the process. A signal handler can take no lock.
std::array<std::atomic<pid_t>, MaxGuardedThreads> G_guardedThreads;

enum class Ending { No, Announcing, Announced };
std::atomic<Ending> G_ending = Ending::No;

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
    for (auto* record = t_chain; record; record = record->previous)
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

/// Tells every thread's handlers, once, and gives the other threads a second for it. False while that is under way:
/// whoever does it ends the process, and the handlers are being told already.
bool announceEnd(ULONG exception)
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
    G_ending = Ending::Announced;
    return true;
}

void onFarewell(int, siginfo_t*, void*)
{
    const int error = errno;
    takeLeave(XCPT_ASYNC_PROCESS_TERMINATE);
    errno = error;
}

void onEnd(int signal, siginfo_t*, void*)
{
    if (!announceEnd(XCPT_ASYNC_PROCESS_TERMINATE))
        return;
    sigaction(signal, &G_formerActions[signal], nullptr);
    raise(signal);
}

void onTrap(int signal, siginfo_t* info, void* context)
{
    const auto& machine = *static_cast<const ucontext_t*>(context);
    const bool sentByProcess = info->si_code <= 0;
    if (!sentByProcess)
        dispatch(reportFrom(*info, machine), contextFrom(machine));

    // Nobody has jumped out. The instruction traps again on return, now the host's way.
    sigaction(signal, &G_formerActions[signal], nullptr);
    if (sentByProcess)
        raise(signal);
}

void catchSignal(int signal, void (*handler)(int, siginfo_t*, void*), int flags)
{
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART | flags;
    sigaction(signal, &action, &G_formerActions[signal]);
}

void catchSignals()
{
    // Not deferred, so that a jump out of the handler leaves the signal mask as it was.
    for (const int signal : TrapSignals)
        catchSignal(signal, onTrap, SA_ONSTACK | SA_NODEFER);
    for (const int signal : EndSignals)
        if (struct sigaction present; sigaction(signal, nullptr, &present) == 0 && present.sa_handler == SIG_DFL)
            catchSignal(signal, onEnd, 0);
    catchSignal(farewellSignal(), onFarewell, 0);
    std::atexit([] { announceEnd(XCPT_PROCESS_TERMINATE); });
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

bool isInChain(const EXCEPTIONREGISTRATIONRECORD* wanted)
{
    for (const auto* record = t_chain; record; record = record->previous)
        if (record == wanted)
            return true;
    return false;
}

void link(EXCEPTIONREGISTRATIONRECORD* record)
{
    record->previous = t_chain;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_chain = record;
}

} // namespace

APIRET DosSetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration)
{
    if (!registration || !registration->handler || isInChain(registration))
        return ERROR_INVALID_PARAMETER;
    static std::once_flag once;
    std::call_once(once, catchSignals);
    static thread_local const GuardedThread thread;
    link(registration);
    return NO_ERROR;
}

APIRET DosUnsetExceptionHandler(EXCEPTIONREGISTRATIONRECORD* registration)
{
    if (!isInChain(registration))
        return ERROR_INVALID_PARAMETER;
    t_chain = registration->previous;
    return NO_ERROR;
}

void DosUnwindException(EXCEPTIONREGISTRATIONRECORD* target)
{
    const EXCEPTIONREPORTRECORD report{.handlerFlags = EH_UNWINDING};
    const CONTEXTRECORD context{};
    while (t_chain && t_chain != target) {
        auto* const record = std::exchange(t_chain, t_chain->previous);
        record->handler(&report, record, &context, nullptr);
    }
    t_inHandler = false;
}

namespace os2 {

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
