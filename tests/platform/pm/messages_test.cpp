/*
 * Checks how messages travel within a thread and between threads: order, nesting, waiting and what
 * happens when a thread ends. Posted messages wait in the queue of the window's thread, while a
 * sent one runs the procedure on that thread and holds the sender until it answers. Server
 * supplies a second thread to talk to; other tests start a thread of their own.
 */
#include "tests/platform/pm/procedures.h"
#include "tests/support/process.h"

#include <os2/codepages.h>
#include <os2/threads.h>

#include <future>

namespace test {
namespace {

/// A time limit of no milliseconds: the call only tries.
constexpr ULONG NoWait = 0;

using Messages = WindowTest;

/// A thread with a queue and an object window, in a message loop until this is destroyed.
class Server {
public:
    explicit Server(Handler handler)
    {
        // The constructor waits for the handle, so the handler is installed and window is valid
        // once it returns. The wait also keeps the locals captured by reference alive until then.
        std::promise<HWND> created;
        DosCreateThread(&m_thread, [&] {
            WinCreateMsgQueue(0);
            created.set_value(handle(createPlain(HWND_OBJECT), handler));
            runMessageLoop();
        });
        window = created.get_future().get();
    }
    ~Server()
    {
        // The message ends the loop, and the wait makes sure that the handler no longer runs when
        // the objects it refers to go.
        WinPostMsg(window, WM_QUIT);
        DosWaitThread(m_thread);
    }

    HWND window;

private:
    TID m_thread;
};

TEST_F(Messages, PostedComeFirstThenPaintThenTimers)
{
    const HWND client = createMain();
    WinStartTimer(client, 7, 1);
    // By now the timer is due before anything else is queued, so the order below comes from
    // priority and not from time.
    DosSleep(5);
    WinInvalidateRect(client, nullptr, FALSE);
    WinInvalidateRect(client, nullptr, FALSE);
    WinPostMsg(client, WM_USER + 1);
    WinPostMsg(NULLHANDLE, WM_USER + 2);

    QMSG message;
    ASSERT_TRUE(WinPeekMsg(&message, PM_REMOVE));
    EXPECT_EQ(message.msg, WM_USER + 1);
    // Two invalidations make one WM_PAINT, while the timer comes again because it repeats.
    for (const ULONG expected : {WM_USER + 2, WM_PAINT, WM_TIMER, WM_TIMER}) {
        ASSERT_TRUE(WinGetMsg(&message));
        EXPECT_EQ(message.msg, expected);
    }
    EXPECT_EQ(message.mp1, 7u);

    EXPECT_TRUE(WinStopTimer(client, 7));
    WinStartTimer(client, 8, 1);
    WinPostMsg(client, WM_USER);
    WinDestroyWindow(client);
    DosSleep(5);
    EXPECT_FALSE(WinPeekMsg(&message, PM_REMOVE)) << "a window's timers and messages go with it";
    EXPECT_FALSE(WinPostMsg(client, WM_USER));
}

TEST_F(Messages, AFloodFromAnotherThreadArrivesWholeAndInOrder)
{
    constexpr MPARAM Count = 50'000;
    const HWND window = createPlain(HWND_OBJECT);
    TID thread;
    DosCreateThread(&thread, [&] {
        for (MPARAM i = 0; i < Count; ++i)
            WinPostMsg(window, WM_USER, i);
        WinPostMsg(window, WM_QUIT);
    });
    // Nothing is read until the thread has ended, so the queue must hold all 50,000 messages and
    // the quit without blocking the poster.
    DosWaitThread(thread);

    MPARAM next = 0;
    for (QMSG message; WinGetMsg(&message); ++next)
        ASSERT_EQ(message.mp1, next);
    EXPECT_EQ(next, Count);
}

TEST_F(Messages, ASenderServesWhatIsSentBackToIt)
{
    HWND other = NULLHANDLE;
    const HWND mine = handle(createPlain(HWND_OBJECT), [&](HWND, ULONG msg, MPARAM depth, MPARAM) -> MRESULT {
        EXPECT_EQ(os2::currentThreadId(), os2::MainThread);
        return msg == WM_USER && depth ? 1 + WinSendMsg(other, WM_USER, depth - 1) : 0;
    });
    const Server server([&](HWND, ULONG msg, MPARAM depth, MPARAM) -> MRESULT {
        EXPECT_NE(os2::currentThreadId(), os2::MainThread);
        if (msg == WM_USER + 1)
            throw std::runtime_error("from the procedure");
        return msg == WM_USER && depth ? 1 + WinSendMsg(mine, WM_USER, depth - 1) : 0;
    });
    other = server.window;

    // The depth falls by one with each hop: the server handles 9, this thread 8 and so on down to
    // 0, and each level adds 1 on the way back. A sender that did not serve messages while it
    // waits would hang at the second hop.
    EXPECT_EQ(WinSendMsg(other, WM_USER, 9), 9u);
    // An exception in the receiving thread must come out of the send, not end that thread.
    EXPECT_THROW(WinSendMsg(other, WM_USER + 1), std::runtime_error);
}

TEST_F(Messages, AWaitForAnEventServesSendsAndLeavesPostsQueued)
{
    std::vector<ULONG> received;
    const HWND mine = handle(createPlain(HWND_OBJECT), [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg >= WM_USER)
            received.push_back(msg);
        return 0;
    });
    HEV done = NULLHANDLE;
    DosCreateEventSem(nullptr, &done, FALSE);
    EXPECT_EQ(WinWaitEventSem(done, NoWait), ERROR_TIMEOUT);

    TID thread = 0;
    DosCreateThread(&thread, [&] {
        WinPostMsg(mine, WM_USER);
        WinSendMsg(mine, WM_USER + 1);
        DosPostEventSem(done);
    });
    // The event is posted after the send has returned, so a wait that did not serve sends would
    // never end. The message posted earlier stays queued until dispatchMessages.
    EXPECT_EQ(WinWaitEventSem(done, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(received, std::vector{WM_USER + 1});
    DosWaitThread(thread);
    dispatchMessages();
    EXPECT_EQ(received, (std::vector{WM_USER + 1, WM_USER}));
}

TEST_F(Messages, AThreadThatEndsReleasesItsSendersAndLosesItsWindows)
{
    std::atomic<HWND> client = NULLHANDLE;
    TID thread;
    DosCreateThread(&thread, [&] {
        WinCreateMsgQueue(0);
        client = createMain();
        DosSleep(50);
    });
    ASSERT_TRUE(dispatchUntil([&] { return client != NULLHANDLE; }));

    // The thread sleeps without a loop, so nobody answers. Its end must release this call, with 0
    // in place of the 1 that the default procedure would hand back.
    EXPECT_EQ(WinSendMsg(client, WM_CONTROLPOINTER, 0, 1), 0u);
    DosWaitThread(thread);
    EXPECT_FALSE(WinIsWindow(client));
    EXPECT_TRUE(os2::childWindows(HWND_DESKTOP).empty());
}

TEST_F(Messages, CodePagesBelongToAQueue)
{
    EXPECT_FALSE(WinSetCp(HMQ_CURRENT, 12345));
    EXPECT_EQ(WinQueryCp(m_queue), 850u);
    EXPECT_TRUE(WinSetCp(m_queue, 866));
    EXPECT_EQ(WinQueryCp(HMQ_CURRENT), 866u);
    // Asked on its own thread, the server still has the default, whatever was set here.
    const Server server([](HWND, ULONG, MPARAM, MPARAM) { return WinQueryCp(HMQ_CURRENT); });
    EXPECT_EQ(WinSendMsg(server.window, WM_USER), 850u);

    // A character that the target lacks becomes one question mark, and an unknown code page on
    // either side gives no text at all.
    EXPECT_EQ(WinCpTranslateString(1252, "\xE4\x80", 850), "\x84?");
    EXPECT_EQ(WinCpTranslateString(12345, "a", 850), std::nullopt);
    // From UTF-8: a, ä, ─, €, a character beyond 16 bits, a byte that starts nothing.
    EXPECT_EQ(WinCpTranslateString(os2::Utf8CodePage, "a\xC3\xA4\xE2\x94\x80\xE2\x82\xAC\xF0\x9F\x98\x80\xFF", 850),
              "a\x84\xC4???");
    EXPECT_EQ(WinCpTranslateString(os2::Utf8CodePage, "a", 12345), std::nullopt);
}

} // namespace
} // namespace test
