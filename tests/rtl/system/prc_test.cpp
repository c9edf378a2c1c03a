#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/prc.h"
#include "tests/support/process.h"
#include "tests/support/sanitizers.h"
#include "tests/support/system.h"

#include <os2/files.h>
#include <os2/paths.h>

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

/// ThreadSanitizer starts a thread of its own together with the first one that the program starts.
constexpr ULONG SanitizerThreads = test::ThreadSanitized ? 1 : 0;

/// 0 when no program of that name runs.
PID idOf(PCSZ name)
{
    const std::unique_ptr<PRC16INFO, decltype(&prc16FreeInfo)> info(prc16GetInfo(nullptr), prc16FreeInfo);
    const PRC16PROCESS* process = prc16FindProcessFromName(info.get(), name);
    return process ? process->pid : 0;
}

TEST(Prc, FindsWhatWasStartedThroughTheLayerAndNothingOfTheHost)
{
    test::writeProgram("C:\\Apps\\Tool.exe", "echo; exec sleep 600");
    test::Process unrelated(test::Command{.arguments = {test::hostPath("C:\\Apps\\Tool.exe")}});
    ASSERT_TRUE(test::eventually([&] { return !unrelated.output().empty(); }));
    EXPECT_EQ(idOf("Tool.exe"), 0u);
    EXPECT_EQ(idOf("sleep"), 0u);

    ULONG session;
    PID started;
    ASSERT_EQ(doshQuickStartSession("C:\\APPS\\TOOL", nullptr, FALSE, 0, FALSE, &session, &started), NO_ERROR);
    EXPECT_EQ(idOf("TOOL.EXE"), started);
    EXPECT_EQ(idOf("Tool"), 0u);
    EXPECT_EQ(idOf("C:\\Apps\\Tool.exe"), 0u);
    PRC16SUMMARY summary{};
    EXPECT_TRUE(prc16SummaryByPID(started, &summary));
    EXPECT_STREQ(summary.modulePath, "C:\\Apps\\Tool.exe");
    EXPECT_EQ(summary.parentPid, os2::currentProcessId());
    EXPECT_EQ(summary.sessionId, session);

    ASSERT_EQ(DosKillProcess(DKP_PROCESS, started), NO_ERROR);
    EXPECT_TRUE(test::eventually([] { return idOf("TOOL.EXE") == 0; }));
    EXPECT_EQ(unrelated.kill().exitCode, -SIGKILL);
}

TEST(Prc, AProgramOfTheSystemIsListedHoweverItWasStartedUntilItIsKilled)
{
    test::Process processor(test::Command{.arguments = {test::binDirectory() / "cmd.exe", "/c", "sleep 600"}});
    ASSERT_TRUE(test::eventually([] { return idOf("sleep") != 0; }));
    EXPECT_NE(idOf("CMD.EXE"), 0u);

    std::vector<PID> ids;
    const auto collect = [](USERVALUE list, USERVALUE, USERVALUE, const PRC16SUMMARY* summary) {
        reinterpret_cast<std::vector<PID>*>(list)->push_back(summary->pid);
    };
    EXPECT_EQ(prc16WalkProcesses(collect, reinterpret_cast<USERVALUE>(&ids), 0, 0), 3u);
    EXPECT_EQ(std::ranges::count(ids, idOf("sleep")), 1);
    EXPECT_EQ(prc16CountThreads(idOf("sleep")), 1u);
    EXPECT_GE(prc16CountThreads(0), 3u);

    processor.kill();
    EXPECT_EQ(idOf("CMD.EXE"), 0u);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, idOf("sleep")), NO_ERROR);
}

TEST(Prc, ThreadsAreCountedAndFound)
{
    const USHORT self = os2::currentProcessId();
    std::promise<void> finish;
    const std::jthread second([finished = finish.get_future()] { finished.wait(); });
    const ULONG threads = 2 + SanitizerThreads;
    PRC16THREAD thread{};
    EXPECT_EQ(prc16CountThreads(self), threads);
    EXPECT_TRUE(prc16QueryThreadInfo(self, 1, &thread));
    EXPECT_EQ(thread.state, QS_THREAD_RUNNING);
    EXPECT_GT(prc16QueryThreadPriority(self, threads), 0);
    EXPECT_EQ(prc16QueryThreadPriority(self, threads + 1), PRC16_NO_PRIORITY);
    EXPECT_EQ(prc16CountThreads(self + 1), 0u);
    finish.set_value();
}

TEST(Prc, TheLargerSnapshotHasWhatProcessesUse)
{
    ASSERT_NE(doshAllocSharedMem(1, "\\SHAREMEM\\BLOCK"), nullptr);
    test::writeFile("C:\\Open.txt", "");
    os2::File file;
    ASSERT_EQ(file.open("C:\\Open.txt"), NO_ERROR);

    const std::unique_ptr<PRC32INFO, decltype(&prc32FreeInfo)> info(prc32GetInfo(nullptr), prc32FreeInfo);
    const auto namesFrom = [&](auto find) {
        std::set<std::string> names;
        for (USHORT handle = 1; const QSOBJECT* object = find(info.get(), handle); ++handle)
            names.insert(object->name);
        return names;
    };
    EXPECT_EQ(namesFrom(prc32FindModule), std::set{os2::programPath()});
    EXPECT_EQ(namesFrom(prc32FindShrMem), std::set<std::string>{"\\SHAREMEM\\BLOCK"});
    EXPECT_TRUE(namesFrom(prc32FindFile).contains("C:\\Open.txt"));
}

} // namespace
