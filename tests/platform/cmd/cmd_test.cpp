/*
 * Runs the command processor as a child process on files of the test drive and checks its output,
 * its error text and its exit code. The first cases write a command file with runFile and look at
 * the effect of its lines. The later ones send a signal at a chosen moment and see who gets it and
 * what still runs afterwards. Those cases are steered by files: programs leave marks such as RAN1
 * or NOTICED1, and a gate holds a program or the command processor until the test destroys it. The
 * marks outlive a process, so loops over several cases delete them first.
 */
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/processes.h>
#include <os2/traps.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace {

class Cmd : public testing::Test {
protected:
    Cmd()
    {
        // Prints each argument in brackets, so that the splitting into words can be seen; with no
        // argument it prints "[]". COMPLAINT goes to the error output and CODE becomes the exit
        // code, which lets a command file control both through its variables.
        test::writeProgram("C:\\My Tools\\show.exe", R"(printf '[%s]' "$@"; printf "$COMPLAINT" >&2; exit $CODE)");
    }

    static test::Command command(std::vector<std::string> words)
    {
        words.insert(words.begin(), {test::binDirectory() / "cmd.exe", "/C"});
        // CODE is preset because show.exe exits with it. The variable with a lowercase name is
        // there for a case that expands %lower%.
        return {.arguments = words, .environment = {{"CODE", "0"}, {"lower", "host"}}};
    }

    static test::Outcome run(std::vector<std::string> words) { return test::run(command(std::move(words))); }

    // The file is always job.cmd, so a line that names job makes the file start itself. Echoing is
    // turned off first, so the output holds just what the lines print.
    static test::Outcome runFile(const std::string& lines)
    {
        test::writeFile("C:\\job.cmd", "@ECHO OFF\r\n" + lines);
        return run({"job"});
    }
};

TEST_F(Cmd, RunsACommandFileAndReturnsItsExitCode)
{
    // Longer than what replaces it, so a redirection that failed to cut the file would leave a
    // tail of the old text.
    test::writeFile("C:\\out file.txt", "old content that is longer than the new");
    // The variable is set as code, expanded as %Code% and read by show.exe as CODE, so its case
    // must not matter. The argument after the redirection still belongs to the command, which
    // gives "[a  b][5]". The character \x1A ends the file, so the ECHO after it does not run.
    const auto outcome = runFile("REM a remark > remark.txt\r\n"
                                 "\r\n"
                                 "set code=5\r\n"
                                 "SET DIR=C:\\My Tools\r\n"
                                 "ECHO first > \"out file.txt\"\r\n"
                                 "\"%DIR%\\SHOW\" \"a  b\" >>\"OUT FILE.TXT\" %Code%\r\n"
                                 "ECHO done\r\n"
                                 "\x1A"
                                 "ECHO past the end");
    EXPECT_EQ(test::readFile("C:\\out file.txt"), "first\r\n[a  b][5]");
    EXPECT_FALSE(test::exists("C:\\remark.txt"));
    EXPECT_EQ(outcome.output, "done\r\n");
    EXPECT_EQ(outcome.errors, "");
    // The 5 comes from show.exe; the ECHO that follows it leaves the code as it is.
    EXPECT_EQ(outcome.exitCode, 5);
}

TEST_F(Cmd, LinesHaveTheirEffect)
{
    // Prints its first three parameters, with nothing for those not given: a and "b c" become a-"b
    // c"-, the quotes kept. FROM shows that a called file shares its caller's variables.
    test::writeFile("C:\\sub.cmd", "SET FROM=sub\nECHO %1-%2-%3");
    test::writeFile("C:\\quit.cmd", "EXIT 4");
    // In the first case the unset NONE vanishes, %% gives one percent sign, and the other percent
    // signs stay as text. A file started without CALL does not return, so the line after "sub a"
    // is not run, while CALL returns unless the called file uses EXIT. An exit code too large for
    // the host is limited: 256 becomes 255.
    const struct {
        std::string lines, output;
        int exitCode = 0;
    } cases[] = {
        {"ECHO %lower%%NONE% 100%% 5% of C:\\50%\\a%", "host 100% 5% of C:\\50%\\a%\r\n"},
        {"SET A=C:\\R&D = \x84\nSET a", "A=C:\\R&D = ä\r\n"},
        {"SET A=1\nSET A=\nECHO (%A%)\nECHO.", "()\r\n\r\n"},
        {"ECHO 12>NUL\nECHO a 1>CON", "a\r\n"},
        {"ECHO ON\nREM shown\n@REM hidden\n@ECHO", "REM shown\r\nECHO is on.\r\n"},
        {"CALL sub a \"b c\"\nECHO %FROM%", "a-\"b c\"-\r\nsub\r\n"},
        {"sub a\nECHO never", "a--\r\n"},
        {"CALL sub a >NUL\nCALL quit\nECHO never", "", 4},
        {"EXIT 256", "", 255},
        {"SET PATH=C:\\My Tools;%PATH%\nSET COMPLAINT=oh\nshow a 2>&1\nshow b 2>NUL\ntrue", "[a]oh[b]"},
    };
    for (const auto& c : cases) {
        const auto outcome = runFile(c.lines);
        EXPECT_EQ(outcome.output, c.output) << c.lines;
        EXPECT_EQ(outcome.errors, "") << c.lines;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.lines;
    }
}

TEST_F(Cmd, AValueCannotRedirectACommand)
{
    test::writeFile("C:\\precious", "kept");
    setenv("VALUE", ">precious", 1);
    // Redirections must be found before variables are expanded. In the other order the > from the
    // value would empty the file instead of being printed.
    EXPECT_EQ(runFile("ECHO %VALUE%").output, ">precious\r\n");
    EXPECT_EQ(test::readFile("C:\\precious"), "kept");
}

TEST_F(Cmd, AFailureIsExplained)
{
    // A command file that begins with a REXX comment is a REXX program and must be refused, not
    // run line by line.
    test::writeFile("C:\\rexx.cmd", "/* */\nECHO ran");
    // The two cases that name job start the very file they stand in, with and without CALL, so
    // each would go on forever without a limit on the depth.
    const struct {
        std::string line, reason;
    } cases[] = {
        {"nothing-of-this-name", "nothing-of-this-name: SYS0002"},
        {"ECHO ran > C:\\none\\file", "C:\\none\\file: SYS0003"},
        {"ECHO ran >", "SYS0123"},
        {"\"C:\\My Tools\\show\" a | more", "not supported"},
        {"CALL job", "nested too deeply"},
        {"job", "nested too deeply"},
        {"rexx", "REXX"},
        {"SET =x", "SYS0087"},
        {"EXIT now", "SYS0087"},
    };
    for (const auto& c : cases) {
        const auto outcome = runFile(c.line);
        EXPECT_EQ(outcome.exitCode, 1) << c.line;
        // Also shows that the ECHO did not run when its redirection could not be made.
        EXPECT_EQ(outcome.output, "") << c.line;
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << c.line << ": " << outcome.errors;
    }
}

TEST_F(Cmd, AShellOfTheHostMayGiveWordsOrOneText)
{
    EXPECT_EQ(run({"C:\\My Tools\\show", "a b", "c"}).output, "[a b][c]");
    // The same command as above, but as a single text with its own quotes, which the command
    // processor has to split itself.
    EXPECT_EQ(run({"\"C:\\My Tools\\show\" \"a b\" c"}).output, "[a b][c]");
    EXPECT_EQ(run({test::hostPath("C:\\My Tools\\show.exe")}).output, "[]");
    // Without /C and a command there is nothing to run, which counts as a failure.
    EXPECT_EQ(test::run({{test::binDirectory() / "cmd.exe"}}).exitCode, 1);
}

/// Ctrl+C and a closed terminal reach every program of the terminal, an end request only the one it names; any of them
/// may be sent to the command processor alone, passed on by its parent or sent by another process.
enum class Sent { ByTheParent, ByAnother, ToTheGroup, ByTyping };
// Indexed by the value of Sent, so the order must match the enumeration.
constexpr const char* SentNames[] = {"by the parent alone", "by another alone", "to the group", "by typing Ctrl+C"};

/// Passes a signal on to the command processor through the system, as the installer does.
void passOn(int signal)
{
    QSPROCSTATUS status;
    // A failed ASSERT leaves just this function. Callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(DosQProcStatus(&status), NO_ERROR);
    // A process entry holds only the handle of its module, so the name has to be looked up in the
    // list of modules. The first match is taken, which fits as long as one command processor runs.
    for (const auto& process : status.processes)
        for (const auto& module : status.modules)
            if (module.handle == process.module && module.name.ends_with("cmd.exe")) {
                // Used for SIGINT and SIGHUP; SIGTERM goes through DosKillProcess below.
                const ULONG exception = signal == SIGINT ? XCPT_SIGNAL_INTR : XCPT_SIGNAL_BREAK;
                ASSERT_EQ(signal == SIGTERM ? DosKillProcess(DKP_PROCESS, process.pid)
                                            : DosSendSignalException(process.pid, exception),
                          NO_ERROR);
                return;
            }
    FAIL() << "no command processor runs";
}

/// STUBBORN n marks that it runs, and at once each end signal that reaches it, and waits for the gate all the same.
/// Then it marks its end and ends by itself.
constexpr std::string_view Stubborn = R"(trap 'echo x >>"$OS2_ROOT/C/NOTICED$1"' INT TERM HUP
(trap '' INT TERM HUP; : >"$OS2_ROOT/C/RAN$1"; exec flock "$OS2_ROOT/C/GATE" true) &
while kill -0 $! 2>/dev/null; do wait $!; done
: >"$OS2_ROOT/C/DONE$1")";

TEST_F(Cmd, AnEndSignalLetsTheProgramFinishThenEndsTheCommandProcessorAndNothingFollows)
{
    test::writeProgram("C:\\stubborn.exe", Stubborn);
    // The second program and the ECHO into a file are what must not happen after the signal. RAN2
    // and ECHOED would give them away.
    test::writeFile("C:\\job.cmd", "@ECHO OFF\r\nstubborn 1\r\nstubborn 2\r\nECHO never > C:\\ECHOED\r\n");
    const struct {
        int signal;
        Sent sent;
    } cases[] = {{SIGINT, Sent::ByTheParent}, {SIGTERM, Sent::ByTheParent}, {SIGHUP, Sent::ByTheParent},
                 {SIGINT, Sent::ByAnother},   {SIGTERM, Sent::ByAnother},   {SIGINT, Sent::ToTheGroup},
                 {SIGTERM, Sent::ToTheGroup}, {SIGHUP, Sent::ToTheGroup},   {SIGINT, Sent::ByTyping}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " sent " << SentNames[static_cast<int>(c.sent)]);
        for (const char* mark : {"RAN1", "NOTICED1", "DONE1", "RAN2", "ECHOED"})
            std::filesystem::remove(test::hostPath(std::string("C:\\") + mark));
        auto gate = std::make_unique<test::Gate>();
        test::Command job = command({"job"});
        // A group of its own lets the test signal the whole group without hitting itself.
        job.ownGroup = true;
        job.output = c.sent == Sent::ByTyping ? test::Output::Terminal : test::Output::Captured;
        test::Process process(job);
        // The program sets its trap before it makes this mark, so a signal sent from here on is
        // noted rather than ending it.
        ASSERT_TRUE(test::eventually([] { return test::exists("C:\\RAN1"); }));

        switch (c.sent) {
        case Sent::ByTheParent: ASSERT_NO_FATAL_FAILURE(passOn(c.signal)); break;
        case Sent::ByAnother:
            // A separate kill program sends it, so the sender is not the parent of the command
            // processor.
            ASSERT_EQ(test::run({{"kill", "-" + std::to_string(c.signal), std::to_string(process.id())}}).exitCode, 0);
            break;
        case Sent::ToTheGroup: kill(-process.id(), c.signal); break;
        case Sent::ByTyping: process.type("\x03"); break;
        }
        // The terminal signals its programs in the background; the program tells when they have it.
        const bool heard = c.sent != Sent::ByAnother;
        if (heard) {
            ASSERT_TRUE(test::eventually([] { return test::exists("C:\\NOTICED1"); }));
        }
        // Also stops waiting when the process has ended, so that a command processor that gave up
        // too early is reported by the next check and not by a timeout.
        ASSERT_TRUE(test::eventually([&] { return process.hasTaken(c.signal) || !process.isRunning(); }));
        EXPECT_TRUE(process.isRunning());

        // Opens the gate. Until now the program could not finish, and the command processor had to
        // wait for it.
        gate.reset();
        const test::Outcome outcome = process.wait();
        // A negative code means an end by that signal, so the command processor ends as the signal
        // would have ended it, whatever the program returned.
        EXPECT_EQ(outcome.exitCode, -c.signal);
        EXPECT_TRUE(test::exists("C:\\DONE1"));
        // Once: what the program has by itself, the command processor does not pass on.
        EXPECT_EQ(test::exists("C:\\NOTICED1") ? test::readFile("C:\\NOTICED1") : "", heard ? "x\n" : "");
        EXPECT_FALSE(test::exists("C:\\RAN2"));
        EXPECT_FALSE(test::exists("C:\\ECHOED"));
    }
}

TEST_F(Cmd, AProgramThatStartsJustAsASignalComesGetsItOnce)
{
    test::writeProgram("C:\\stubborn.exe", Stubborn);
    // Just before the start the command processor has looked for a signal and found none; just after it, the program
    // is there, and the command processor does not know of it yet.
    // Heard late, a signal reaches the handler only after the start.
    enum class Moment { BeforeTheStart, BeforeTheStartHeardLate, AfterTheStart };
    // Indexed by the value of Moment, so both must keep the same order.
    constexpr const char* MomentNames[] = {"before the start", "before the start, heard late", "after the start"};
    const struct {
        Moment moment;
        int signal;
        Sent sent;
    } cases[] = {{Moment::BeforeTheStart, SIGINT, Sent::ByTheParent},
                 {Moment::BeforeTheStart, SIGTERM, Sent::ToTheGroup},
                 {Moment::BeforeTheStart, SIGINT, Sent::ByTyping},
                 {Moment::BeforeTheStartHeardLate, SIGTERM, Sent::ToTheGroup},
                 {Moment::BeforeTheStartHeardLate, SIGINT, Sent::ByTheParent},
                 {Moment::AfterTheStart, SIGINT, Sent::ByTheParent},
                 {Moment::AfterTheStart, SIGTERM, Sent::ToTheGroup},
                 {Moment::AfterTheStart, SIGINT, Sent::ByTyping}};
    for (const auto& c : cases) {
        const bool after = c.moment == Moment::AfterTheStart;
        SCOPED_TRACE(testing::Message() << MomentNames[static_cast<int>(c.moment)] << ", "
                                        << SentNames[static_cast<int>(c.sent)]);
        for (const char* mark : {"RAN1", "NOTICED1", "DONE1"})
            std::filesystem::remove(test::hostPath(std::string("C:\\") + mark));
        auto gate = std::make_unique<test::Gate>();
        // A second gate, for the command processor: it holds it at the start of the program, while
        // the first gate holds the program itself.
        auto start = std::make_unique<test::Gate>("C:\\START");
        test::Command line = command({"stubborn", "1"});
        // The name of the variable chooses the side of the start on which the command processor
        // stops at the gate.
        line.environment[after ? "OS2_STARTED_GATE" : "OS2_START_GATE"] = test::hostPath("C:\\START");
        if (c.moment == Moment::BeforeTheStartHeardLate)
            line.environment["OS2_SIGNAL_DELAY"] = "300";
        line.ownGroup = true;
        line.output = c.sent == Sent::ByTyping ? test::Output::Terminal : test::Output::Captured;
        test::Process process(line);
        ASSERT_TRUE(test::eventually([&] { return start->isWaitedFor(); }));
        if (after) {
            // Here the program runs already, and its mark shows that its trap is set. In the other
            // cases it does not exist yet, and waiting for the mark would be in vain.
            ASSERT_TRUE(test::eventually([] { return test::exists("C:\\RAN1"); }));
        }

        switch (c.sent) {
        case Sent::ByTheParent: ASSERT_NO_FATAL_FAILURE(passOn(c.signal)); break;
        case Sent::ToTheGroup: kill(-process.id(), c.signal); break;
        case Sent::ByTyping: process.type("\x03"); break;
        case Sent::ByAnother: break;
        }
        // The signal must have arrived before the gate opens, or it would no longer fall into the
        // moment under test.
        ASSERT_TRUE(test::eventually([&] { return process.hasTaken(c.signal); }));
        start.reset();
        // Before the start, the program may end by the signal before it is ready to note it.
        ASSERT_TRUE(test::eventually([&] { return test::exists("C:\\NOTICED1") || !process.isRunning(); }));
        // Long enough for a copy that was passed on too often to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gate.reset();
        const test::Outcome outcome = process.wait();
        EXPECT_EQ(outcome.exitCode, -c.signal);
        // In the other cases the signal may have ended the program before its trap was set, so the
        // mark need not exist.
        if (after) {
            EXPECT_EQ(test::readFile("C:\\NOTICED1"), "x\n");
        }
    }
}

TEST_F(Cmd, AnEndSignalBeforeTheFirstProgramStartsNone)
{
    // The first line writes where nobody reads, which is an end signal of the command processor's own. It reaches the
    // handler late, and still before the next line could start the program.
    test::writeProgram("C:\\stubborn.exe", Stubborn);
    test::writeFile("C:\\job.cmd", "@ECHO OFF\r\nECHO nobody reads this\r\nstubborn 0\r\n");
    test::Process process([] {
        int ends[2];
        // With the reading end closed, the first write to the standard output raises SIGPIPE.
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0)
            return 1;
        setenv("OS2_SIGNAL_DELAY", "100", 1);
        const std::string program = test::binDirectory() / "cmd.exe";
        // Replaces this copy of the test, so the command processor keeps the broken output, the
        // delay and the process id. The return below is reached only if that fails.
        execl(program.c_str(), program.c_str(), "/C", "job", nullptr);
        return 1;
    });
    const test::Outcome outcome = process.wait();
    EXPECT_EQ(outcome.exitCode, -SIGPIPE);
    EXPECT_EQ(outcome.errors, "");
    // The program would mark its run as RAN0, after the 0 it is given.
    EXPECT_FALSE(test::exists("C:\\RAN0"));
}

TEST_F(Cmd, EndsByCtrlCAndSaysNothingHoweverTheProgramEnds)
{
    // The signal reaches the command processor's handler late, after the program's end.
    const struct {
        const char* name;
        // The first program has no trap and is ended by the signal itself; the second catches it
        // and exits with 0. The command processor must end by SIGINT in both cases, so it cannot
        // rely on how the program ended.
        std::string_view script;
    } programs[] = {
        {"ended", R"(: >"$OS2_ROOT/C/STARTED"; exec flock "$OS2_ROOT/C/GATE" true)"},
        {"quits", R"(sleep 60 & trap 'kill $! 2>/dev/null; exit 0' INT; : >"$OS2_ROOT/C/STARTED"; wait)"},
    };
    // Stays closed for the whole test, so the first program cannot finish by itself.
    const test::Gate gate;
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        // Both programs make the same mark, and one left by the first would let Ctrl+C be typed
        // before the second is ready.
        std::filesystem::remove(test::hostPath("C:\\STARTED"));
        test::writeProgram(std::string("C:\\") + program.name + ".exe", program.script);
        test::Command line = command({program.name});
        line.environment["OS2_SIGNAL_DELAY"] = "100";
        line.output = test::Output::Terminal;
        test::Process process(line);
        ASSERT_TRUE(test::eventually([] { return test::exists("C:\\STARTED"); }));
        process.type("\x03");
        const test::Outcome outcome = process.wait();
        EXPECT_EQ(outcome.exitCode, -SIGINT);
        EXPECT_EQ(outcome.output, "");
    }
}

} // namespace
