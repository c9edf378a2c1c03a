#pragma once
/// A thread's message queue. Its contents are guarded by the wait lock, which the functions here take themselves.

#include "platform/pm/mailbox.h"

#include <os2/codepages.h>
#include <os2/messages.h>

#include <atomic>
#include <vector>

namespace os2::pm {

struct Input;

class Queue {
public:
    struct Entry {
        QMSG message{};
        /// The pointer's place on the desktop.
        POINTL position{};
        /// For a message that came from the mouse or the keyboard.
        std::shared_ptr<const Input> input;
        /// The layer's own work: it runs when its turn comes, and the program sees no message.
        std::function<void()> action;
    };

    /// Null when the calling thread has a queue already.
    static std::shared_ptr<Queue> create(HAB anchor);
    /// The calling thread's; null when it has none.
    static std::shared_ptr<Queue> current();
    static std::shared_ptr<Queue> find(HMQ handle);
    /// Posts WM_QUIT to every queue that has not asked to be left out.
    static void endSession();

    explicit Queue(HAB anchor) : m_anchor(anchor) {}
    /// On the queue's own thread, which has none afterwards.
    void close();

    HMQ handle() const { return m_handle; }
    HAB anchor() const { return m_anchor; }
    TID thread() const { return m_thread; }
    bool isCurrent() const { return m_thread == currentThreadId(); }
    Mailbox& sent() { return m_sent; }

    bool post(Entry entry);
    void postAction(std::function<void()> action) { post({.action = std::move(action)}); }
    /// Lets the message overtake the input that is waiting.
    bool postAheadOfInput(const QMSG& message);
    /// Makes the message the next one again.
    void putBack(const QMSG& message);
    void schedulePaint(HWND hwnd);
    void startTimer(HWND hwnd, ULONG id, std::chrono::milliseconds interval);
    bool stopTimer(HWND hwnd, ULONG id);
    /// Ends the window's timers.
    void forget(HWND hwnd);
    /// Keeps track of the thread's top-level windows that a person can work.
    void noteShown(HWND hwnd, bool shown);
    /// Whether anything but a timer waits to be taken.
    bool hasMessages() const;

    // On the queue's own thread:

    /// Waits for a message. Gives nothing once `stop` holds, which is tested with the wait lock held.
    std::optional<QMSG> get(const host::Condition& stop = {});
    std::optional<QMSG> peek();
    /// The entry last taken.
    const Entry& latest() const { return m_latest; }

    std::atomic<ULONG> codePageNumber = SystemCodePage;
    std::atomic<const CodePage*> codePage = &CodePage::system();
    std::atomic<bool> survivesShutdown = false;

private:
    struct Timer {
        HWND hwnd;
        ULONG id;
        std::chrono::milliseconds interval;
        host::Clock::time_point due;
    };

    bool hasWork() const { return m_sent.pending() || !m_posted.empty() || !m_toPaint.empty(); }
    void serveOthers();
    std::optional<Entry> takePosted();
    std::optional<Entry> takePaint();
    std::optional<Entry> takeTimer();
    host::WaitResult await(const host::Condition& stop);
    bool hasSomethingToAnswer() const;
    void answer();

    HMQ m_handle = NULLHANDLE;
    const HAB m_anchor;
    const TID m_thread = currentThreadId();
    Mailbox m_sent;
    std::deque<Entry> m_posted;
    std::deque<HWND> m_toPaint;
    std::vector<Timer> m_timers;
    /// In the order in which they appeared.
    std::vector<HWND> m_shown;
    bool m_closed = false;
    Entry m_latest;
};

} // namespace os2::pm
