#pragma once
/// End signals (Ctrl+C, a closed terminal, a request to end, a broken pipe). As a shell does with its job in front, the
/// command processor lets the program that it runs come to its end, and then ends by the signal.

#include <os2/traps.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace cmd {

/// While it lives, an end signal does not end the process; the first one is kept. Registered on thread 1, the only one
/// that hears of end signals.
///
/// The program hears each request to end once. The terminal gives Ctrl+C and its hang-up to every program of its
/// foreground group by itself, and a sender to the whole group reaches the program as well, so what the command
/// processor has from them it does not pass on. What its parent passes on reached only the processes above, and goes on
/// to the program: once for a burst, and not at all when a copy from elsewhere has just shown that the program has one
/// of its own. A request from elsewhere to the command processor alone is not passed on.
class Interruption : private EXCEPTIONREGISTRATIONRECORD {
public:
    Interruption();
    Interruption(const Interruption&) = delete;
    ~Interruption();

    /// Whether an end signal has come, also one that has only just reached the process: nothing more is started then.
    bool hasCome() const;
    /// The program that runs now, or 0 once it has ended; on the thread that started it. One that starts just as a
    /// signal comes gets it, from wherever the signal came, if it was not there to have it.
    void follow(PID program);
    /// Ends the process by the first end signal, so that its parent sees it ended by that. Returns when none has come.
    void endIfCome();

private:
    using Clock = std::chrono::steady_clock;

    static ULONG handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                        const CONTEXTRECORD*, PVOID);
    void relay(ULONG signal, bool byParent, std::uint64_t arrival);

    std::atomic<ULONG> m_signal = 0;
    /// Guards what follows, which the signal thread and thread 1 share.
    std::mutex m_lock;
    PID m_program = 0;
    /// The first that came while no program was known, for the next one, with the number of the signals before it.
    struct Kept {
        ULONG signal = 0;
        bool byParent = false;
        std::uint64_t arrival = 0;
    } m_forNextProgram;
    /// For each kind of signal, when a copy last came from elsewhere than the parent, and when one was last passed on.
    struct Copies {
        Clock::time_point own, passed;
    };
    std::array<Copies, 8> m_copies{};
};

} // namespace cmd
