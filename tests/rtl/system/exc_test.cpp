#include "rtl/helpers/system/exc.h"
#include "rtl/helpers/system/exc_report.h"

#include "tests/rtl/system/dbg_fixtures.h"
#include "tests/support/process.h"
#include "tests/support/sanitizers.h"
#include "tests/support/system.h"

#include <os2/console.h>
#include <os2/resources.h>
#include <os2/system.h>
#include <os2/windows.h>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

constexpr PCSZ DefaultLog = "C:\\trap.log";

int* volatile G_nowhere = nullptr;
volatile int G_zero = 0;
volatile int G_sink = 1000;
int G_furtherSignal = 0;

__attribute__((no_sanitize("address", "undefined"))) void readNull()
{
    G_sink = *G_nowhere;
}

__attribute__((no_sanitize("address", "undefined"))) void writeNull()
{
    *G_nowhere = 1;
}

__attribute__((no_sanitize("undefined"))) void divideByZero()
{
    G_sink = G_sink / G_zero;
}

void overflowStack()
{
    if (G_zero == 0)
        overflowStack();
    G_sink = 0;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TID start(std::function<void()> body)
{
    TID thread = 0;
    DosCreateThread(&thread, std::move(body));
    return thread;
}

} // namespace

TEST(Traps, AGuardedThreadReportsAndGoesOnAgainAndAgain)
{
    TRAPS_ON_PURPOSE();
    const struct {
        void (*trap)();
        ULONG number;
        PCSZ text;
    } cases[] = {
        {readNull, XCPT_ACCESS_VIOLATION, "\nAccess violation: Invalid read access from 0x0000:00000000.\nExplanation"},
        {writeNull, XCPT_ACCESS_VIOLATION, "Params:         00000002  00000000  \nAccess violation: Invalid write"},
        {divideByZero, XCPT_INTEGER_DIVIDE_BY_ZERO, "Params:         \nInteger division by zero.\n"},
        {[] { __builtin_trap(); }, XCPT_ILLEGAL_INSTRUCTION, "\nIllegal instruction found.\n"},
        {[] { asm volatile("hlt"); }, XCPT_PRIVILEGED_INSTRUCTION, "\nPrivileged instruction found.\n"},
        {overflowStack, XCPT_ACCESS_VIOLATION, "Exception type: C0000005\n"},
    };
    for (const auto& c : cases) {
        if (test::ThreadSanitized && c.trap == overflowStack)
            continue;
        test::writeFile(DefaultLog, "");
        DosWaitThread(start([&] {
            DosSetPriority(PRTYC_IDLETIME, 5);
            EXPECT_EQ(excGuard(c.trap), c.number);
            EXPECT_EQ(excGuard(c.trap), c.number);
            EXPECT_EQ(os2::currentThreadInfo().priority, 0x105U);
        }));

        const std::string log = test::readFile(DefaultLog);
        for (const PCSZ part : {c.text, "\nTrap message -- Date: 2", "-\n\nexcHandlerLoud:\n",
                                "    Priority:        0x105\n\nRegisters:\n    DS  = 00000000  invalid\n",
                                "\n    EDI = ", "valid, flags: read execute committed", "\n    CS:EIP  : "})
            EXPECT_GE(count(log, part), 2U) << part << " in " << log;
        // The frames lead from the trap through the library.
        EXPECT_GE(count(log, "   Cannot find symbol file "), 6U) << log;
        EXPECT_EQ(count(log, "LIBDVKRTL:") > 0, c.trap != overflowStack) << log;
    }
}

TEST(Traps, ThreadsThatTrapTogetherEachGetTheirReport)
{
    TRAPS_ON_PURPOSE();
    std::vector<TID> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(start([] { excGuard(readNull); }));
    for (const TID thread : threads)
        DosWaitThread(thread);
    EXPECT_EQ(count(test::readFile(DefaultLog), "excHandlerLoud:"), threads.size());
}

TEST(Traps, HooksShapeTheReport)
{
    TRAPS_ON_PURPOSE();
    static std::vector<ULONG> tones;
    os2::setSpeaker([](ULONG hertz, ULONG) { tones.push_back(hertz); });
    const auto openLog = [] { return excOpenLog("own.log", "Own"); };
    const auto addLine = [](std::FILE* log, const TIB* thread) { std::fprintf(log, "[%u]", thread->threadId); };
    excRegisterHooks(openLog, addLine, nullptr, TRUE);
    excGuard(readNull);
    const std::string log = test::readFile("C:\\own.log");
    EXPECT_TRUE(log.starts_with("\nOwn -- Date: "));
    EXPECT_EQ(count(log, "0x200\n[1]\nRegisters:"), 1U) << log;
    tones.resize(10);
    EXPECT_EQ(tones, (std::vector<ULONG>{250, 500, 1000, 2000, 4000, 2000, 1000, 500, 250, 2000}));

    static std::string unguarded;
    const auto noteError = [](PCSZ file, ULONG, PCSZ, APIRET) { unguarded = file; };
    excRegisterHooks([]() -> std::FILE* { return nullptr; }, nullptr, noteError, FALSE);
    EXPECT_EQ(excGuard(readNull), XCPT_ACCESS_VIOLATION);
    EXPECT_EQ(excGuard([] { unguarded += " ran"; }, nullptr), 0U);
    EXPECT_EQ(unguarded, "exc_test ran");
    EXPECT_FALSE(test::exists(DefaultLog));
}

TEST(Traps, AGuardLeavesNothingBehindHoweverItEnds)
{
    TRAPS_ON_PURPOSE();
    int cleanUps = 0;
    const auto work = [&] {
        const os2::OnTrap outer([&] { ++cleanUps; });
        EXPECT_EQ(excGuard(divideByZero, excHandlerQuiet), XCPT_INTEGER_DIVIDE_BY_ZERO);
        EXPECT_THROW(excGuard([] { throw 1; }), int);
        EXPECT_THROW(excGuard(os2::endThread), os2::ThreadEnd);
        EXPECT_EQ(cleanUps, 0);
        readNull();
    };
    EXPECT_EQ(excGuard(work, excHandlerQuiet), XCPT_ACCESS_VIOLATION);
    EXPECT_EQ(cleanUps, 1);
    EXPECT_FALSE(test::exists(DefaultLog));

    test::Process unguarded([] { return readNull(), 0; });
    EXPECT_NE(unguarded.wait().exitCode, 0);
}

TEST(Traps, ATrapInAWindowProcedureReleasesTheSender)
{
    TRAPS_ON_PURPOSE();
    const auto procedure = [](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg == WM_USER)
            readNull();
        return 0;
    };
    WinCreateMsgQueue(WinInitialize());
    WinRegisterClass("Faulty", procedure, 0, 0);
    const HWND window = WinCreateWindow(HWND_OBJECT, "Faulty", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);

    const TID sender = start([=] { EXPECT_EQ(WinSendMsg(window, WM_USER), 0U); });
    QMSG message;
    EXPECT_EQ(excGuard([&] { WinGetMsg(&message); }, excHandlerQuiet), XCPT_ACCESS_VIOLATION);
    EXPECT_EQ(DosWaitThread(sender), NO_ERROR);
}

TEST(Traps, ABrokenFrameChainEndsTheListNotTheProgram)
{
    std::uintptr_t circle[2] = {reinterpret_cast<std::uintptr_t>(circle), 0};
    const auto frames = [](std::uintptr_t start) {
        const TIB anywhere{.stackBase = 0x100000, .stackLimit = UINTPTR_MAX};
        return fixture::printed([&](std::FILE* log) { excWriteStackFrames(log, anywhere, {.ebp = start}); });
    };
    EXPECT_EQ(count(frames(circle[0]), " unknown :0   Error: DosQueryModFromEIP returned 487\n"), 2U);
    EXPECT_TRUE(frames(0x1234).ends_with("487\n\n    00001234: Page inaccessible"));
}

TEST(Traps, EveryGuardedThreadHearsOfTheEndOfTheProcess)
{
    // A further end signal while they hear of it, as when one that went to the whole process group is passed on, does
    // not cut that short.
    for (const int further : {0, SIGINT}) {
        G_furtherSignal = further;
        test::Process process([] {
            const auto guardAndStay = [] {
                EXCREGISTRATION registration{.system = {.handler = excHandlerLoud}, .onKill = [](EXCREGISTRATION*) {
                                                 if (G_furtherSignal)
                                                     kill(getpid(), G_furtherSignal);
                                                 os2::print("k");
                                             }};
                DosSetExceptionHandler(&registration.system);
                os2::print(".");
                DosSleep(SEM_INDEFINITE_WAIT);
            };
            start(guardAndStay);
            guardAndStay();
            return 0;
        });
        ASSERT_TRUE(test::eventually([&] { return process.output() == ".."; }));
        kill(process.id(), SIGTERM);
        const test::Outcome outcome = process.wait();
        EXPECT_EQ(outcome.output, "..kk") << further;
        EXPECT_EQ(outcome.exitCode, -SIGTERM) << further;
    }
}
