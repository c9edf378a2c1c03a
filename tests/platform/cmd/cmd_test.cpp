#include "tests/support/process.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

namespace {

class Cmd : public testing::Test {
protected:
    Cmd()
    {
        test::writeProgram("C:\\My Tools\\show.exe", R"(printf '[%s]' "$@"; printf "$COMPLAINT" >&2; exit $CODE)");
    }

    static test::Outcome run(std::vector<std::string> words)
    {
        words.insert(words.begin(), {test::binDirectory() / "cmd.exe", "/C"});
        return test::run({.arguments = words, .environment = {{"CODE", "0"}, {"lower", "host"}}});
    }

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

} // namespace
