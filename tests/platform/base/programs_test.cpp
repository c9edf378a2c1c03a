/*
 * Checks how programs are found, started and waited for, along with the environment and the queues
 * that report a session's end. Small scripts written by the tests play the programs and reveal
 * through files or exit codes what reached them. Text on the Dos side is in the system code page
 * with drive paths, while the host side is UTF-8 with host paths, and several tests cross that
 * edge on purpose.
 */
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/environment.h>
#include <os2/paths.h>
#include <os2/processes.h>
#include <os2/queues.h>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

TEST(Environment, ValuesChangeTheirFormAtTheEdge)
{
    std::string value;
    ASSERT_EQ(os2::setEnvironment("NAME", "M\x81ller"), NO_ERROR);
    EXPECT_STREQ(getenv("NAME"), "Müller");
    EXPECT_EQ(std::ranges::count(os2::environment(), "NAME=M\x81ller"), 1);
    // The beginning of a name must not match the whole of it.
    EXPECT_EQ(DosScanEnv("NAM", value), ERROR_ENVVAR_NOT_FOUND);
    // An empty value removes the variable.
    EXPECT_EQ(os2::setEnvironment("NAME", ""), NO_ERROR);
    EXPECT_EQ(DosScanEnv("NAME", value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(os2::setEnvironment("A=B", "C"), ERROR_INVALID_PARAMETER);

    // Set past the library, as a host shell would; reading it turns the host path into a drive
    // path.
    setenv("TEMP", test::hostPath("C:\\Tmp").c_str(), 1);
    EXPECT_EQ(DosScanEnv("TEMP", value), NO_ERROR);
    EXPECT_EQ(value, "C:\\Tmp");
    setenv("TEMP", "/tmp/日本", 1);
    EXPECT_EQ(DosScanEnv("TEMP", value), ERROR_INVALID_NAME);
}

TEST(Programs, ArgumentsSurviveQuoting)
{
    // A backslash before a quote is an ordinary character, so "C:\My Dir\" ends at its second
    // quote. Quotes inside a word join its pieces, an empty pair is an argument of its own, and an
    // open quote runs to the end.
    EXPECT_EQ(os2::splitArguments(" a\t\"C:\\My Dir\\\" /x:\"b c\"d \"\" \"open"),
              (Texts{"a", "C:\\My Dir\\", "/x:b cd", "", "open"}));
    // The added word would be swallowed if the quoting left a quote open.
    for (const std::string argument : {"", "a b", "\"", "say \"hi\"", "C:\\a b\\", "a>b"})
        EXPECT_EQ(os2::splitArguments(os2::quoteArgument(argument) + " next"), (Texts{argument, "next"}));
}

TEST(Programs, ANameIsLookedForInOrder)
{
    for (const char* program : {"C:\\Work\\both.exe", "C:\\Tools\\both", "C:\\Tools\\tool.exe", "C:\\Host\\host"})
        test::writeProgram(program, "");
    for (const char* file : {"C:\\Work\\tool", "C:\\Work\\host\\file", "C:\\Work\\job.cmd", "C:\\Work\\plain.exe"})
        test::writeFile(file, "");
    ASSERT_EQ(DosSetCurrentDir("C:\\Work"), NO_ERROR);
    // The list mixes both separators and both kinds of path, as a PATH partly taken from the host
    // does.
    os2::setEnvironment("PATH", "C:\\Tools;/nowhere:" + test::hostPath("C:\\Host").string());

    // The current directory comes before PATH. There "tool" is no program and "host" is a
    // directory, so both are passed over for a match in PATH. A name with a directory, as
    // ".\tool.exe", is not looked for elsewhere, and a file that exists without the right to
    // execute gives its own error.
    const struct {
        std::string name, path;
        APIRET error = NO_ERROR;
    } cases[] = {
        {"both", "C:\\Work\\both.EXE"},
        {"tool", "C:\\Tools\\tool.EXE"},
        {"host", "C:\\Host\\host"},
        {"job", "C:\\Work\\job.CMD"},
        {test::hostPath("C:\\Tools\\both"), "C:\\Tools\\both"},
        {".\\tool.exe", "", ERROR_FILE_NOT_FOUND},
        {"plain", "", ERROR_ACCESS_DENIED},
        {"", "", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_EQ(os2::findProgram(c.name, path), c.error) << c.name;
        EXPECT_EQ(path, c.path);
    }
}

TEST(Programs, AChildGetsItsArgumentsUntouchedByAnyShell)
{
    // printf repeats its format, so each argument shows up in its own brackets. Expanded
    // variables, wildcards or a run "ls" would be visible there.
    test::writeProgram("C:\\My Tools\\Show.exe", R"(printf '[%s]' "$GREETING" "$@" > seen; exit 7)");
    DosSetCurrentDir("C:\\My Tools");
    os2::setEnvironment("GREETING", "hello");

    RESULTCODES result;
    ASSERT_EQ(DosExecPgm("SHOW", "\"a b\" $HOME * ;ls \x84", &result), NO_ERROR);
    EXPECT_EQ(test::readFile("C:\\My Tools\\seen"), "[hello][a b][$HOME][*][;ls][ä]");
    EXPECT_EQ(result.codeResult, 7u);
}

TEST(Programs, EveryWayOfEndingIsTold)
{
    // With SIGCHLD ignored, Linux reaps children by itself and a plain wait finds no exit status.
    // DosExecPgm must still report the real one.
    std::signal(SIGCHLD, SIG_IGN);
    test::writeProgram("C:\\trap.exe", "ulimit -c 0; kill -SEGV $$");
    test::writeProgram("C:\\killed.exe", "kill -KILL $$");
    // The percent signs and the space in the name must not be taken for a variable or a separator;
    // the argument 9 comes back as the exit code.
    test::writeFile("C:\\100%x% a.cmd", "@EXIT %1");
    // Signals are reported as 128 plus their number, so SIGKILL gives 137.
    const struct {
        const char* program;
        ULONG how, code;
    } cases[] = {{"trap", TC_TRAP, 128 + SIGSEGV}, {"killed", TC_KILLPROCESS, 128 + SIGKILL}, {"100%x% a", TC_EXIT, 9}};
    RESULTCODES result;
    for (const auto& c : cases) {
        ASSERT_EQ(DosExecPgm(c.program, "9", &result), NO_ERROR) << c.program;
        EXPECT_EQ(std::pair(result.codeTerminate, result.codeResult), std::pair(c.how, c.code)) << c.program;
    }

    // A shell fed with this text would run its second line, so the call has to answer with an
    // error instead.
    test::writeFile("C:\\trap.exe", "MZ\ntouch ran\n");
    EXPECT_EQ(DosExecPgm("trap", "", &result), ERROR_BAD_EXE_FORMAT);
}

TEST(Queues, ASessionsEndArrivesInItsQueue)
{
    HQUEUE queue, opened;
    PID owner, process;
    ULONG session;
    ASSERT_EQ(DosCreateQueue(&queue, "\\queues\\ends"), NO_ERROR);
    ASSERT_EQ(DosOpenQueue(&owner, &opened, "\\QUEUES\\ENDS"), NO_ERROR);
    EXPECT_EQ(owner, os2::currentProcessId());

    STARTDATA start{"sleep", "600", "\\queues\\other"};
    // The queue is checked before anything starts, so no session is left without a place to report
    // to.
    EXPECT_EQ(DosStartSession(&start, &session, &process), ERROR_QUE_NAME_NOT_EXIST);
    start.TermQ = "\\queues\\ends";
    ASSERT_EQ(DosStartSession(&start, &session, &process), NO_ERROR);
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, process), NO_ERROR);

    SESSIONEND end;
    // The creator's handle can read, the opened one cannot, even within the same process.
    EXPECT_EQ(DosReadQueue(opened, &end), ERROR_QUE_PROC_NOT_OWNED);
    ASSERT_EQ(DosReadQueue(queue, &end), NO_ERROR);
    EXPECT_EQ(end.sessionId, session);
    EXPECT_EQ(end.result.codeTerminate, TC_KILLPROCESS);
    // Once its end has been read, the process is gone and its number no longer valid.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, process), ERROR_INVALID_PROCID);

    EXPECT_EQ(DosCloseQueue(queue), NO_ERROR);
    EXPECT_EQ(DosReadQueue(queue, &end), ERROR_QUE_INVALID_HANDLE);
    EXPECT_EQ(DosCreateQueue(&queue, "\\queues\\ends"), NO_ERROR);
    EXPECT_EQ(DosCreateQueue(&queue, "ends"), ERROR_QUE_INVALID_NAME);
}

TEST(Queues, ANameIsTakenUntilItsProcessIsKilled)
{
    constexpr PCSZ Name = "\\queues\\one";
    HQUEUE queue;
    // pause keeps the child, and with it the queue, alive until the kill; a failed creation ends
    // it at once with 1.
    test::Process other([&] { return DosCreateQueue(&queue, Name) == NO_ERROR ? pause() : 1; });
    PID owner;
    ASSERT_TRUE(test::eventually([&] { return DosOpenQueue(&owner, &queue, Name) == NO_ERROR; }));
    EXPECT_EQ(DosCreateQueue(&queue, Name), ERROR_QUE_DUPLICATE);
    const STARTDATA start{"true", nullptr, Name};
    // A session can report only to a queue of the process that starts it.
    EXPECT_EQ(DosStartSession(&start, nullptr, nullptr), ERROR_QUE_PROC_NOT_OWNED);

    other.kill();
    EXPECT_EQ(DosCreateQueue(&queue, Name), NO_ERROR);
}

} // namespace
