#pragma once
/// End signals (Ctrl+C, a closed terminal, a request to end, a broken pipe). As a shell does with its job in front, the
/// command processor lets the program that it runs come to its end, and then ends by the signal.

#include <os2/traps.h>

#include <atomic>

namespace cmd {

/// While it lives, an end signal does not end the process; the first one is kept. It is not passed on to the program:
/// whoever sends one to the command processor sends it to the program as well, and the terminal gives Ctrl+C and its
/// hang-up to every program of its foreground group by itself. Registered on thread 1, the only one that hears of end
/// signals.
class Interruption : private EXCEPTIONREGISTRATIONRECORD {
public:
    Interruption();
    Interruption(const Interruption&) = delete;
    ~Interruption();

    /// Whether an end signal has come, also one that has only just reached the process: nothing more is started then.
    bool hasCome() const;
    /// Ends the process by the first end signal, so that its parent sees it ended by that. Returns when none has come.
    void endIfCome();

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                        const CONTEXTRECORD*, PVOID);

    std::atomic<ULONG> m_signal = 0;
};

} // namespace cmd
