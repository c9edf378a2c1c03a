#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/console.h>
#include <os2/processes.h>
#include <os2/threads.h>
#include <os2/traps.h>

#include <csignal>
#include <gtest/gtest.h>

namespace {

/// Prints the kind of each signal exception and deals with all but XCPT_SIGNAL_KILLPROC. It acknowledges
/// XCPT_SIGNAL_BREAK only with the next XCPT_SIGNAL_INTR.
ULONG noteSignal(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    os2::print(std::to_string(signal));
    if (signal == XCPT_SIGNAL_INTR) {
        DosAcknowledgeSignalException(XCPT_SIGNAL_INTR);
        DosAcknowledgeSignalException(XCPT_SIGNAL_BREAK);
    }
    return signal == XCPT_SIGNAL_KILLPROC ? XCPT_CONTINUE_SEARCH : XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, ThreadOnesHandlersMayKeepTheProcessGoing)
{
    test::Process process([] {
        EXCEPTIONREGISTRATIONRECORD record{.handler = noteSignal};
        DosSetExceptionHandler(&record);
        os2::print(std::to_string(os2::currentProcessId()) + ":");
        // The second BREAK waits until the first is acknowledged.
        for (const int signal : {SIGHUP, SIGHUP, SIGINT})
            raise(signal);
        DosSleep(SEM_INDEFINITE_WAIT);
        return 0;
    });
    ASSERT_TRUE(test::eventually([&] { return process.output().find(':') != std::string::npos; }));
    const std::string started = process.output().substr(0, process.output().find(':') + 1);
    const auto prints = [&](const std::string& text) {
        return test::eventually([&] { return process.output() == started + text; });
    };
    ASSERT_TRUE(prints("414"));

    const auto id = static_cast<PID>(std::stoul(started));
    ASSERT_EQ(DosSendSignalException(id, XCPT_SIGNAL_INTR), NO_ERROR);
    ASSERT_TRUE(prints("4141"));
    EXPECT_EQ(DosSendSignalException(id, XCPT_SIGNAL_KILLPROC), ERROR_INVALID_SIGNAL_NUMBER);
    EXPECT_EQ(DosAcknowledgeSignalException(2), ERROR_INVALID_SIGNAL_NUMBER);

    // One that no handler deals with ends the process, as the signal would have.
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, id), NO_ERROR);
    const test::Outcome outcome = process.wait();
    EXPECT_EQ(outcome.output, started + "41413");
    EXPECT_EQ(outcome.exitCode, -SIGTERM);
}

} // namespace
