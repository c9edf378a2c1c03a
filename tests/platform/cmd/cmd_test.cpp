#include "tests/support/process.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

class Cmd : public testing::Test {
protected:
    Cmd()
    {
        test::writeProgram("C:\\My Tools\\show.exe", R"(printf '[%s]' "$@"; printf "$COMPLAINT" >&2; exit $CODE)");
    }

    static test::Command command(std::vector<std::string> words)
    {
        words.insert(words.begin(), {test::binDirectory() / "cmd.exe", "/C"});
        return {.arguments = words, .environment = {{"CODE", "0"}, {"lower", "host"}}};
    }

    static test::Outcome run(std::vector<std::string> words) { return test::run(command(std::move(words))); }

    static test::Outcome runFile(const std::string& lines)
    {
        test::writeFile("C:\\job.cmd", "@ECHO OFF\r\n" + lines);
        return run({"job"});
    }
};

TEST_F(Cmd, RunsACommandFileAndReturnsItsExitCode)
{
    test::writeFile("C:\\out file.txt", "old content that is longer than the new");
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
    EXPECT_EQ(outcome.exitCode, 5);
}

TEST_F(Cmd, LinesHaveTheirEffect)
{
    test::writeFile("C:\\sub.cmd", "SET FROM=sub\nECHO %1-%2-%3");
    test::writeFile("C:\\quit.cmd", "EXIT 4");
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
    EXPECT_EQ(runFile("ECHO %VALUE%").output, ">precious\r\n");
    EXPECT_EQ(test::readFile("C:\\precious"), "kept");
}

TEST_F(Cmd, AFailureIsExplained)
{
    test::writeFile("C:\\rexx.cmd", "/* */\nECHO ran");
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
        EXPECT_EQ(outcome.output, "") << c.line;
        EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << c.line << ": " << outcome.errors;
    }
}

TEST_F(Cmd, AShellOfTheHostMayGiveWordsOrOneText)
{
    EXPECT_EQ(run({"C:\\My Tools\\show", "a b", "c"}).output, "[a b][c]");
    EXPECT_EQ(run({"\"C:\\My Tools\\show\" \"a b\" c"}).output, "[a b][c]");
    EXPECT_EQ(run({test::hostPath("C:\\My Tools\\show.exe")}).output, "[]");
    EXPECT_EQ(test::run({{test::binDirectory() / "cmd.exe"}}).exitCode, 1);
}

/// ThreadSanitizer now and then loses a signal that comes while a thread starts, and the layer starts one for each
/// program, just when the tests that signal a running program send their signal.
#if defined(__SANITIZE_THREAD__)
constexpr bool SignalsMayBeLost = true;
#else
constexpr bool SignalsMayBeLost = false;
#endif

/// Ctrl+C and a closed terminal reach every program of the terminal, an end request only the one it names; any of them
/// may be sent to the command processor alone.
enum class Sent { Alone, ToTheGroup, ByTyping };
constexpr const char* SentNames[] = {"alone", "to the group", "by typing Ctrl+C"};

/// STUBBORN n marks that it runs, and at once each end signal that reaches it, and waits for the gate all the same.
/// Then it marks its end and ends by itself.
constexpr std::string_view Stubborn = R"(trap ': >"$OS2_ROOT/C/NOTICED$1"' INT TERM HUP
(trap '' INT TERM HUP; : >"$OS2_ROOT/C/RAN$1"; exec flock "$OS2_ROOT/C/GATE" true) &
while kill -0 $! 2>/dev/null; do wait $!; done
: >"$OS2_ROOT/C/DONE$1")";

TEST_F(Cmd, AnEndSignalLetsTheProgramFinishThenEndsTheCommandProcessorAndNothingFollows)
{
    if (SignalsMayBeLost)
        GTEST_SKIP() << "The sanitizer may lose the signal";
    test::writeProgram("C:\\stubborn.exe", Stubborn);
    test::writeFile("C:\\job.cmd", "@ECHO OFF\r\nstubborn 1\r\nstubborn 2\r\nECHO never > C:\\ECHOED\r\n");
    const struct {
        int signal;
        Sent sent;
    } cases[] = {{SIGINT, Sent::Alone},      {SIGTERM, Sent::Alone},      {SIGHUP, Sent::Alone},
                 {SIGINT, Sent::ToTheGroup}, {SIGTERM, Sent::ToTheGroup}, {SIGHUP, Sent::ToTheGroup},
                 {SIGINT, Sent::ByTyping}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " sent " << SentNames[static_cast<int>(c.sent)]);
        for (const char* mark : {"RAN1", "NOTICED1", "DONE1", "RAN2", "ECHOED"})
            std::filesystem::remove(test::hostPath(std::string("C:\\") + mark));
        auto gate = std::make_unique<test::Gate>();
        test::Command job = command({"job"});
        job.ownGroup = true;
        job.output = c.sent == Sent::ByTyping ? test::Output::Terminal : test::Output::Captured;
        test::Process process(job);
        ASSERT_TRUE(test::eventually([] { return test::exists("C:\\RAN1"); }));

        if (c.sent == Sent::ByTyping)
            process.type("\x03");
        else
            kill(c.sent == Sent::ToTheGroup ? -process.id() : process.id(), c.signal);
        // The terminal signals its programs in the background; the program tells when they have it.
        if (c.sent != Sent::Alone) {
            ASSERT_TRUE(test::eventually([] { return test::exists("C:\\NOTICED1"); }));
        }
        ASSERT_TRUE(test::eventually([&] { return process.hasTaken(c.signal) || !process.isRunning(); }));
        EXPECT_TRUE(process.isRunning());

        gate.reset();
        const test::Outcome outcome = process.wait();
        EXPECT_EQ(outcome.exitCode, -c.signal);
        EXPECT_TRUE(test::exists("C:\\DONE1"));
        // The command processor passes no signal on.
        EXPECT_EQ(test::exists("C:\\NOTICED1"), c.sent != Sent::Alone);
        EXPECT_FALSE(test::exists("C:\\RAN2"));
        EXPECT_FALSE(test::exists("C:\\ECHOED"));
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
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], STDOUT_FILENO) < 0)
            return 1;
        setenv("OS2_SIGNAL_DELAY", "100", 1);
        const std::string program = test::binDirectory() / "cmd.exe";
        execl(program.c_str(), program.c_str(), "/C", "job", nullptr);
        return 1;
    });
    const test::Outcome outcome = process.wait();
    EXPECT_EQ(outcome.exitCode, -SIGPIPE);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_FALSE(test::exists("C:\\RAN0"));
}

TEST_F(Cmd, EndsByCtrlCAndSaysNothingHoweverTheProgramEnds)
{
    if (SignalsMayBeLost)
        GTEST_SKIP() << "The sanitizer may lose the signal";
    // The signal reaches the command processor's handler late, after the program's end.
    const struct {
        const char* name;
        std::string_view script;
    } programs[] = {
        {"ended", R"(: >"$OS2_ROOT/C/STARTED"; exec flock "$OS2_ROOT/C/GATE" true)"},
        {"quits", R"(sleep 60 & trap 'kill $! 2>/dev/null; exit 0' INT; : >"$OS2_ROOT/C/STARTED"; wait)"},
    };
    const test::Gate gate;
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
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
