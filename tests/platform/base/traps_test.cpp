#include "tests/support/process.h"
#include "tests/support/sanitizers.h"
#include "tests/support/system.h"

#include <os2/console.h>
#include <os2/files.h>
#include <os2/processes.h>
#include <os2/programs.h>
#include <os2/threads.h>
#include <os2/traps.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<int> G_signalsNoted = 0;
/// When set, the handler waits for a byte from it once it has printed, the first time only.
std::atomic<int> G_gate = -1;

/// Prints the kind of each signal exception and deals with all but XCPT_SIGNAL_KILLPROC. It acknowledges
/// XCPT_SIGNAL_BREAK only with the next XCPT_SIGNAL_INTR.
ULONG noteSignal(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    os2::print(std::to_string(signal));
    if (const int gate = G_gate.exchange(-1); gate >= 0)
        for (char go; read(gate, &go, 1) < 0;) {
        }
    ++G_signalsNoted;
    if (signal == XCPT_SIGNAL_INTR) {
        DosAcknowledgeSignalException(XCPT_SIGNAL_INTR);
        DosAcknowledgeSignalException(XCPT_SIGNAL_BREAK);
    }
    return signal == XCPT_SIGNAL_KILLPROC ? XCPT_CONTINUE_SEARCH : XCPT_CONTINUE_EXECUTION;
}

/// A copy of the test with a handler on thread 1 that runs the body and then waits. Ready once it has printed its id
/// and a colon.
class Signalled {
public:
    explicit Signalled(
        PFNEXCEPTIONHANDLER handler, const std::function<void()>& body = [] {})
        : m_process([=] {
              EXCEPTIONREGISTRATIONRECORD record{.handler = handler};
              DosSetExceptionHandler(&record);
              os2::print(std::to_string(os2::currentProcessId()) + ":");
              body();
              DosSleep(SEM_INDEFINITE_WAIT);
              return 0;
          })
    {
        EXPECT_TRUE(test::eventually([&] { return m_process.output().find(':') != std::string::npos; }));
        m_started = m_process.output().substr(0, m_process.output().find(':') + 1);
    }

    PID id() const { return static_cast<PID>(std::stoul(m_started)); }
    int hostId() const { return m_process.id(); }
    bool hasTaken(int signal) const { return m_process.hasTaken(signal); }
    bool prints(const std::string& text)
    {
        return test::eventually([&] { return m_process.output() == m_started + text; });
    }
    /// What it printed after the colon, and how it ended.
    std::pair<std::string, int> end()
    {
        const test::Outcome outcome = m_process.wait();
        return {outcome.output.substr(m_started.size()), outcome.exitCode};
    }

private:
    test::Process m_process;
    std::string m_started;
};

TEST(SignalExceptions, ThreadOnesHandlersMayKeepTheProcessGoing)
{
    Signalled process(noteSignal, [] {
        // The second BREAK waits until the first is acknowledged.
        raise(SIGHUP);
        while (G_signalsNoted == 0)
            DosSleep(1);
        raise(SIGHUP);
        raise(SIGINT);
    });
    ASSERT_TRUE(process.prints("414"));

    ASSERT_EQ(DosSendSignalException(process.id(), XCPT_SIGNAL_INTR), NO_ERROR);
    ASSERT_TRUE(process.prints("4141"));
    EXPECT_EQ(DosSendSignalException(process.id(), XCPT_SIGNAL_KILLPROC), ERROR_INVALID_SIGNAL_NUMBER);
    EXPECT_EQ(DosAcknowledgeSignalException(2), ERROR_INVALID_SIGNAL_NUMBER);

    // One that no handler deals with ends the process, as the signal would have.
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, process.id()), NO_ERROR);
    EXPECT_EQ(process.end(), std::pair(std::string("41413"), -SIGTERM));
}

TEST(SignalExceptions, NoBurstCanEndAProcessWhoseHandlerDealsWithIt)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    Signalled process(noteSignal, [&] { G_gate = gate[0]; });
    kill(process.hostId(), SIGINT);
    ASSERT_TRUE(process.prints("1"));
    // While the handler waits for the gate, far more signals come than any buffer of one entry each would hold.
    for (int i = 0; i < 1'000'000; ++i)
        kill(process.hostId(), SIGINT);
    ASSERT_EQ(write(gate[1], "", 1), 1);
    close(gate[1]);
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, process.id()), NO_ERROR);

    // The burst waits as one for the handler, and comes before the end request. Two of its signals may yet follow
    // that one, each on its own: one that the host still holds, and one whose handler was interrupted before it marked.
    const auto [printed, exitCode] = process.end();
    EXPECT_TRUE(std::regex_match(printed, std::regex("1{2,4}3"))) << printed;
    EXPECT_EQ(exitCode, -SIGTERM);
}

ULONG dealWithNone(const EXCEPTIONREPORTRECORD*, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    return XCPT_CONTINUE_SEARCH;
}

TEST(SignalExceptions, TheFirstOfTwoEndsTheProcessHoweverCloseTheyCome)
{
    // Two that wait together are handed over in the order of their numbers, so the lower comes first here.
    const std::pair<int, int> pairs[] = {{SIGINT, SIGTERM}, {SIGHUP, SIGTERM}, {SIGHUP, SIGINT}};
    for (const auto& [first, second] : pairs)
        for (int round = 0; round < 5; ++round) {
            Signalled process(dealWithNone);
            kill(process.hostId(), first);
            kill(process.hostId(), second);
            EXPECT_EQ(process.end().second, -first) << first << " and then " << second;
        }
}

std::atomic<bool> G_offered = false;

ULONG dealSlowlyWithIntr(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL || report->parameters[0] != XCPT_SIGNAL_INTR)
        return XCPT_CONTINUE_SEARCH;
    DosSleep(100);
    G_offered = true;
    DosAcknowledgeSignalException(XCPT_SIGNAL_INTR);
    return XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, AWaitEndsOnceThoseThatHaveComeAreOffered)
{
    Signalled process(dealSlowlyWithIntr, [] {
        raise(SIGINT);
        os2::awaitSignalExceptions();
        os2::print(G_offered ? "offered" : "not yet");
    });
    EXPECT_TRUE(process.prints("offered"));
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, process.id()), NO_ERROR);
    EXPECT_EQ(process.end().second, -SIGTERM);
}

ULONG noteSignalAndOrigin(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*,
                          PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    os2::print(std::to_string(signal) + (report->parameters[1] == XCPT_SIGNAL_SENT ? "s " : "t "));
    DosAcknowledgeSignalException(signal);
    return signal == XCPT_SIGNAL_KILLPROC ? XCPT_CONTINUE_SEARCH : XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, TellWhetherAnotherProcessSentThem)
{
    test::Process process(
        [] {
            EXCEPTIONREGISTRATIONRECORD record{.handler = noteSignalAndOrigin};
            DosSetExceptionHandler(&record);
            // A write that has no reader fails, and the writer hears of it as of an end signal.
            int ends[2];
            if (pipe(ends) != 0 || close(ends[0]) != 0)
                return 1;
            const bool failed = write(ends[1], "x", 1) < 0;
            os2::awaitSignalExceptions();
            os2::print(failed ? "ready:" : "written:");
            DosSleep(SEM_INDEFINITE_WAIT);
            return 0;
        },
        test::Output::Terminal);
    const auto prints = [&](const std::string& text) {
        return test::eventually([&] { return process.output() == text; });
    };
    ASSERT_TRUE(prints("5t ready:"));
    kill(process.id(), SIGINT);
    ASSERT_TRUE(prints("5t ready:1s "));
    process.type("\x03");
    ASSERT_TRUE(prints("5t ready:1s 1t "));
    kill(process.id(), SIGTERM);
    EXPECT_EQ(process.wait().exitCode, -SIGTERM);
}

/// Prints each signal exception with whether it was sent ('s', else 't') and whether the parent passed it on ('p', else
/// 'o'). The first is acknowledged only by thread 1, once a byte comes from the gate.
ULONG noteWhoSentIt(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    const auto signal = static_cast<ULONG>(report->parameters[0]);
    os2::print(std::to_string(signal) + (report->parameters[1] == XCPT_SIGNAL_SENT ? 's' : 't') +
               (report->parameters[2] == XCPT_SIGNAL_BY_PARENT ? 'p' : 'o') + ' ');
    if (G_signalsNoted++ > 0)
        DosAcknowledgeSignalException(signal);
    return signal == XCPT_SIGNAL_KILLPROC ? XCPT_CONTINUE_SEARCH : XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, TellWhetherTheParentPassedThemOnAlsoWhenTheyWaited)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    Signalled process(noteWhoSentIt, [&] {
        // In poll, which ThreadSanitizer lets signals interrupt, unlike a read that the host restarts.
        for (pollfd ready{.fd = gate[0], .events = POLLIN}; poll(&ready, 1, -1) < 0;) {
        }
        for (char go; read(gate[0], &go, 1) < 0;) {
        }
        // The second has come meanwhile, and waits for the first to be acknowledged.
        os2::awaitSignalExceptions();
        DosAcknowledgeSignalException(XCPT_SIGNAL_INTR);
        os2::awaitSignalExceptions();
        os2::print("done");
    });
    // A signal of the host's own, such as one to a whole group, is not one that the parent passed on.
    kill(process.hostId(), SIGINT);
    ASSERT_TRUE(process.prints("1so "));
    ASSERT_EQ(DosSendSignalException(process.id(), XCPT_SIGNAL_INTR), NO_ERROR);
    ASSERT_TRUE(test::eventually([&] { return process.hasTaken(SIGINT); }));
    ASSERT_EQ(write(gate[1], "", 1), 1);
    ASSERT_TRUE(process.prints("1so 1sp done"));
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, process.id()), NO_ERROR);
    EXPECT_EQ(process.end(), std::pair(std::string("1so 1sp done3sp "), -SIGTERM));
    close(gate[0]);
    close(gate[1]);
}

ULONG holdSignals(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number == XCPT_PROCESS_TERMINATE)
        os2::print("told");
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    ++G_signalsNoted;
    DosAcknowledgeSignalException(static_cast<ULONG>(report->parameters[0]));
    return XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, NoneChangesTheCodeThatAProcessExitsWith)
{
    constexpr int Code = 7;
    for (int round = 0; round < 10; ++round) {
        test::Process process([]() -> int {
            EXCEPTIONREGISTRATIONRECORD record{.handler = holdSignals};
            DosSetExceptionHandler(&record);
            // ThreadSanitizer takes a SIGPIPE for the writer's own and runs the handler at once, wherever the thread
            // that gets it is: also inside the sanitizer's own locks, which the handler then waits for.
            std::thread([] {
                for (;;)
                    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
                        if (signal != SIGPIPE || !test::ThreadSanitized)
                            kill(getpid(), signal);
            }).detach();
            while (G_signalsNoted < 10)
                DosSleep(1);
            DosExit(EXIT_PROCESS, Code);
        });
        const test::Outcome outcome = process.wait();
        EXPECT_EQ(outcome.exitCode, Code) << "round " << round;
        EXPECT_EQ(outcome.output, "told");
    }
}

ULONG noteOffer(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    G_offered = true;
    DosAcknowledgeSignalException(static_cast<ULONG>(report->parameters[0]));
    return XCPT_CONTINUE_EXECUTION;
}

TEST(SignalExceptions, ATestCanHaveThemOfferedLate)
{
    test::writeProgram("C:\\delay.exe", R"(printf ', %s' "${OS2_SIGNAL_DELAY:-not for its programs}")");
    setenv("OS2_SIGNAL_DELAY", "2000", 1);
    Signalled process(noteOffer, [] {
        raise(SIGINT);
        DosSleep(10);
        os2::print(G_offered ? "in time, " : "late, ");
        os2::awaitSignalExceptions();
        os2::print(G_offered ? "then offered" : "then lost");
        RESULTCODES result;
        DosExecPgm("C:\\delay.exe", "", &result);
    });
    unsetenv("OS2_SIGNAL_DELAY");
    EXPECT_TRUE(process.prints("late, then offered, not for its programs"));
    kill(process.hostId(), SIGKILL);
    process.end();
}

TEST(SignalExceptions, AProcessThatTheyEndLeavesNoCopyOfAFileItWrites)
{
    const std::string content(1 << 20, 'x');
    ASSERT_EQ(os2::replaceFile("C:\\KEPT", content), NO_ERROR);
    std::mt19937 random(1);
    for (int round = 0; round < 20; ++round) {
        Signalled process(dealWithNone, [&] {
            // Both ways of replacing a file: through a name of its own, and through one that it gets at the end.
            std::thread([&] {
                for (;;)
                    for (std::string_view temporaryName : {"KEPT.TMP", ""}) {
                        os2::FileReplacement replacement;
                        if (replacement.begin("C:\\KEPT", temporaryName) == NO_ERROR &&
                            replacement.write(content) == NO_ERROR)
                            replacement.commit();
                    }
            }).detach();
        });
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random)));
        kill(process.hostId(), SIGTERM);
        EXPECT_EQ(process.end().second, -SIGTERM);

        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(test::hostPath("C:")))
            if (const std::string name = entry.path().filename(); name.ends_with(".tmp") || name.ends_with(".TMP"))
                left.push_back(name);
        EXPECT_EQ(left, std::vector<std::string>{}) << "round " << round;
        EXPECT_EQ(std::filesystem::file_size(test::hostPath("C:\\KEPT")), content.size());
    }
}

TEST(SignalExceptions, AProcessThatTheyEndDeletesItsPendingFilesHoweverTheyWereMade)
{
    std::mt19937 random(2);
    for (int round = 0; round < 20; ++round) {
        Signalled process(dealWithNone, [] {
            { // The file is done when it is no longer pending.
                const os2::PendingFile done("C:\\DONE");
                os2::replaceFile("C:\\DONE", "done");
            }
            os2::print("done");
            std::thread([] {
                const os2::PendingFile pending("C:\\NEW");
                const os2::Directory root("C:\\");
                // Made, replaced and made again, each way that a replacement puts a file in place.
                for (;;) {
                    os2::replaceFile("C:\\NEW", "made");
                    os2::replaceFile("C:\\NEW", "replaced");
                    DosDelete("C:\\NEW");
                    os2::FileReplacement replacement;
                    if (replacement.begin(root, "NEW") == NO_ERROR && replacement.write("made in") == NO_ERROR)
                        replacement.commit();
                }
            }).detach();
        });
        ASSERT_TRUE(process.prints("done"));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random)));
        kill(process.hostId(), SIGTERM);
        EXPECT_EQ(process.end().second, -SIGTERM);
        EXPECT_FALSE(test::exists("C:\\NEW")) << "round " << round;
        EXPECT_EQ(test::readFile("C:\\DONE"), "done");
    }
}

} // namespace
