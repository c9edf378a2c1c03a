/*
 * Starts Rexx programs with RexxStart and checks what they share with the test process: registered
 * functions, the command processor, the environment, the current directory and the signal
 * handlers. The helper run turns a failed start into a fixed marker text, so results and failures
 * can be compared alike. What a program changes in the environment or directory is still in force
 * after it ends.
 */
#include "tests/support/system.h"

#include <os2/environment.h>
#include <os2/rexx.h>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr PCSZ Failed = "(failed)";

std::string run(std::string_view program, std::string_view argument = {})
{
    // Text from before the call must be replaced: a program that is just "exit" returns no value
    // and must give an empty string.
    std::string result = "left over";
    return RexxStart("TEST", program, argument, result) == 0 ? result : Failed;
}

TEST(Rexx, RunsPrograms)
{
    EXPECT_EQ(run("parse arg a b; return b a", "one two"), "two one");
    EXPECT_EQ(run("return arg(1, 'O')"), "1");
    EXPECT_EQ(run("return copies('x', 5000)"), std::string(5000, 'x'));
    EXPECT_EQ(run("exit"), "");
    EXPECT_EQ(run(""), "");
    EXPECT_EQ(run("if then"), Failed);
    EXPECT_EQ(run("return 1 / 0"), Failed);
    EXPECT_EQ(run("parse pull line; return '[' || line || ']'"), "[]");
}

TEST(Rexx, AnUnknownFunctionIsAnErrorAndNoCommand)
{
    // The name true is also a common host command: if the search for functions went on to
    // commands, these programs would not fail.
    for (const PCSZ program : {"return 'true'()", "call 'true'", "return f(); f: procedure; return 'true'()"})
        EXPECT_EQ(run(program), Failed) << program;
}

TEST(Rexx, CallsRegisteredFunctions)
{
    const auto join = [](const std::vector<std::string>& arguments, std::string& result) {
        for (const auto& argument : arguments)
            result += argument + '.';
        return arguments.empty() ? RXCALL_INVALID : RXCALL_VALID;
    };
    ASSERT_EQ(RexxRegisterFunctionExe("Join", join), 0u);
    EXPECT_EQ(run("return join('a',,'c')"), "a..c.");
    // Rexx offers a function 256 bytes for its result; with the final dot these lengths make 255,
    // 256, 257 and 9001.
    for (const std::size_t length : {254, 255, 256, 9000})
        EXPECT_EQ(run("return Join(copies('x', arg(1)))", std::to_string(length)), std::string(length, 'x') + '.');
    EXPECT_EQ(run("return join()"), Failed);

    EXPECT_EQ(RexxDeregisterFunction("Join"), 0u);
    EXPECT_EQ(run("return join('a')"), Failed);
}

TEST(Rexx, CommandsGoToOurCommandProcessor)
{
    os2::setEnvironment("CMD_DIRECTORY", "C:\\OS2");
    for (const std::string address : {"", "address cmd"}) {
        // Emptied so that the second round cannot pass on the first one's output.
        test::writeFile("C:\\OUT.TXT", "");
        EXPECT_EQ(run(address + R"( 'echo %CMD_DIRECTORY%>C:\OUT.TXT'; return rc)"), "0") << address;
        EXPECT_TRUE(test::readFile("C:\\OUT.TXT").starts_with("C:\\OS2")) << address;
    }
    EXPECT_EQ(run("signal on error; 'exit 7'; return 'unnoticed'; error: return rc"), "7");
}

TEST(Rexx, SharesTheEnvironmentInTheSystemCodePage)
{
    os2::setEnvironment("FROM", "gr\x81n");
    EXPECT_EQ(run("text = value('FROM',,'OS2ENVIRONMENT'); call value 'TO', text, 'OS2ENVIRONMENT'; return text"),
              "gr\x81n");
    std::string value;
    DosScanEnv("TO", value);
    EXPECT_EQ(value, "gr\x81n");
}

TEST(Rexx, SharesTheCurrentDirectory)
{
    EXPECT_EQ(run("call directory 'c:\\OS2'; call directory 'nowhere'; return directory()"), "C:\\OS2");
    run("'echo here>HERE.TXT'");
    EXPECT_TRUE(test::exists("C:\\OS2\\HERE.TXT"));
}

TEST(Rexx, LeavesTheSignalsAlone)
{
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    run("return 1");
    // std::signal returns the handler that was set before, so these calls read what run left and
    // put the default back.
    EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), SIG_IGN);
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL);
}

} // namespace
