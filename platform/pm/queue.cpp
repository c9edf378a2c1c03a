/*
 * Holds each thread's messages and decides in which order they come out: posted ones, then
 * painting, then timers. Before it looks for one, a queue serves Qt and the messages sent from
 * other threads, so that a busy program does not hold them up. The wait lock guards the queue's
 * contents, and a separate mutex guards the table of queues. Without a display, a queue that falls
 * quiet answers its own windows instead of waiting for a user.
 */
#include "platform/pm/queue.h"

#include "platform/base/handle_table.h"
#include "platform/pm/application.h"
#include "platform/pm/input.h"
#include "platform/pm/modal_loop.h"
#include "platform/pm/tree.h"
#include "platform/pm/unattended.h"

#include <algorithm>
#include <map>

namespace os2::pm {
namespace {

/// How often a thread with windows of its own sees to it that Qt runs, whatever the main thread waits for.
constexpr std::chrono::milliseconds QtPollInterval(15);

struct Queues {
    std::mutex mutex;
    std::map<HMQ, std::shared_ptr<Queue>> byHandle;
    // Handles count up from here and are not used again, so no queue gets HMQ_CURRENT itself as
    // its handle.
    HMQ last = HMQ_CURRENT;
};

thread_local HMQ ownQueue = NULLHANDLE;

/// Closes the queue that a thread leaves behind, so that nobody waits for it for ever.
struct QueueCloser {
    ~QueueCloser()
    {
        if (const auto queue = Queue::current())
            queue->close();
    }
};

} // namespace

std::shared_ptr<Queue> Queue::create(HAB anchor)
{
    // A thread can have one queue at a time.
    if (ownQueue)
        return nullptr;
    // The main thread's queue serves until the process is gone.
    if (currentThreadId() != MainThread) {
        // Constructed when the thread first gets here; its destructor runs as the thread ends and
        // does nothing if the queue has been closed by then.
        thread_local const QueueCloser closer;
    }
    auto queue = std::make_shared<Queue>(anchor);
    auto& queues = host::processWide<Queues>();
    const std::lock_guard lock(queues.mutex);
    ownQueue = queue->m_handle = ++queues.last;
    queues.byHandle[ownQueue] = queue;
    return queue;
}

std::shared_ptr<Queue> Queue::current()
{
    return find(HMQ_CURRENT);
}

std::shared_ptr<Queue> Queue::find(HMQ handle)
{
    auto& queues = host::processWide<Queues>();
    const std::lock_guard lock(queues.mutex);
    const auto entry = queues.byHandle.find(handle == HMQ_CURRENT ? ownQueue : handle);
    return entry == queues.byHandle.end() ? nullptr : entry->second;
}

void Queue::endSession()
{
    auto& queues = host::processWide<Queues>();
    const std::lock_guard lock(queues.mutex);
    // post() takes the wait lock inside the table's mutex, so no code may take the two in the
    // opposite order.
    for (const auto& [handle, queue] : queues.byHandle)
        if (!queue->survivesShutdown)
            queue->post({{NULLHANDLE, WM_QUIT}});
}

// Has to run on the queue's own thread, because it removes the queue that `ownQueue` names.
void Queue::close()
{
    std::deque<Entry> unread;
    {
        const auto lock = host::lockWaits();
        m_closed = true;
        // Swapped out so that the unread entries, and whatever their actions hold, are destroyed
        // after the lock is released.
        unread.swap(m_posted);
    }
    m_sent.close();
    abandonWindowsOf(*this);

    auto& queues = host::processWide<Queues>();
    const std::lock_guard lock(queues.mutex);
    queues.byHandle.erase(std::exchange(ownQueue, NULLHANDLE));
}

bool Queue::post(Entry entry)
{
    if (!entry.input)
        entry.position = lastPointerPosition();
    const auto lock = host::lockWaits();
    if (m_closed)
        return false;
    const auto isMove = [&](const Entry& other) {
        return other.input && other.message.msg == WM_MOUSEMOVE && other.message.hwnd == entry.message.hwnd;
    };
    // A mouse move replaces the one directly before it for the same window. Move, move, click,
    // move becomes move, click, move, so the order around a click is kept.
    if (isMove(entry) && !m_posted.empty() && isMove(m_posted.back()))
        m_posted.pop_back();
    m_posted.push_back(std::move(entry));
    host::wakeWaiters(lock);
    return true;
}

bool Queue::postAheadOfInput(const QMSG& message)
{
    const auto lock = host::lockWaits();
    if (m_closed)
        return false;
    // Goes behind the messages posted earlier but before the first input, and to the end if there
    // is none.
    m_posted.insert(std::ranges::find_if(m_posted, [](const Entry& entry) { return entry.input != nullptr; }),
                    {message, lastPointerPosition()});
    host::wakeWaiters(lock);
    return true;
}

void Queue::putBack(const QMSG& message)
{
    const auto lock = host::lockWaits();
    // Keeps the pointer position of the message taken last, which is the one being returned.
    m_posted.push_front({message, m_latest.position});
}

void Queue::schedulePaint(HWND hwnd)
{
    const auto lock = host::lockWaits();
    // One entry per window is enough, since a single WM_PAINT covers all that needs painting.
    if (std::ranges::find(m_toPaint, hwnd) == m_toPaint.end())
        m_toPaint.push_back(hwnd);
    host::wakeWaiters(lock);
}

void Queue::startTimer(HWND hwnd, ULONG id, std::chrono::milliseconds interval)
{
    // Starting a timer with the same window and id replaces the old one.
    stopTimer(hwnd, id);
    {
        const auto lock = host::lockWaits();
        m_timers.push_back({hwnd, id, interval, host::Clock::now() + interval});
    }
    // The queue's thread may be waiting with a later deadline.
    if (!isCurrent())
        postAction([] {});
}

bool Queue::stopTimer(HWND hwnd, ULONG id)
{
    const auto lock = host::lockWaits();
    return std::erase_if(m_timers, [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; }) > 0;
}

void Queue::forget(HWND hwnd)
{
    const auto lock = host::lockWaits();
    std::erase_if(m_timers, [&](const Timer& timer) { return timer.hwnd == hwnd; });
    std::erase(m_shown, hwnd);
}

void Queue::noteShown(HWND hwnd, bool shown)
{
    const auto lock = host::lockWaits();
    // Removed first, so that a window shown again moves to the end, where answer() looks.
    std::erase(m_shown, hwnd);
    if (shown)
        m_shown.push_back(hwnd);
    host::wakeWaiters(lock);
}

bool Queue::hasMessages() const
{
    const auto lock = host::lockWaits();
    return hasWork();
}

std::optional<QMSG> Queue::get(const host::Condition& stop)
{
    const auto stopped = [&] {
        const auto lock = host::lockWaits();
        return m_closed || (stop && stop());
    };
    for (;;) {
        // What is served here may close the queue or end the modal loop, so the check for stopping
        // follows it.
        serveOthers();
        if (stopped())
            return std::nullopt;

        auto entry = takePosted();
        if (!entry)
            entry = takePaint();
        // Waiting comes before the timers, so that they cannot keep a window from being answered.
        if (!entry) {
            const auto result = await(stop);
            if (result == host::WaitResult::Quiet)
                answer();
            else if (result == host::WaitResult::TimedOut)
                entry = takeTimer();
        }
        if (entry) {
            // Kept after the return, since putBack() needs its position.
            m_latest = std::move(*entry);
            return m_latest.message;
        }
    }
}

std::optional<QMSG> Queue::peek()
{
    serveOthers();
    // Qt gets its turn only when nothing is waiting, as this call must not wait itself.
    if (m_thread == MainThread && !hasMessages())
        processQtEvents();

    for (const auto take : {&Queue::takePosted, &Queue::takePaint, &Queue::takeTimer}) {
        auto entry = (this->*take)();
        if (!entry)
            continue;
        m_latest = std::move(*entry);
        return m_latest.message;
    }
    return std::nullopt;
}

/// Keeps the display and the other threads going, however full the queue is.
void Queue::serveOthers()
{
    host::interruptionPoint();
    if (m_thread == MainThread)
        serveQtOperations();
    giveQtATurn();
    m_sent.serve();
}

std::optional<Queue::Entry> Queue::takePosted()
{
    for (;;) {
        auto lock = host::lockWaits();
        if (m_posted.empty())
            return std::nullopt;
        Entry entry = std::move(m_posted.front());
        m_posted.pop_front();
        // Released before the entry is handled, since actions and input routing may run code that
        // uses the queue.
        lock.unlock();

        const QMSG& message = entry.message;
        // Actions are run here and give no message, so the search goes on. Input counts only if it
        // can be routed, and messages for destroyed windows are dropped, except WM_QUIT, which has
        // to arrive in any case.
        if (entry.action)
            entry.action();
        else if (entry.input ? routeInput(entry.message)
                             : !message.hwnd || message.msg == WM_QUIT || WinIsWindow(message.hwnd))
            return entry;
    }
}

std::optional<Queue::Entry> Queue::takePaint()
{
    for (;;) {
        auto lock = host::lockWaits();
        if (m_toPaint.empty())
            return std::nullopt;
        const HWND hwnd = m_toPaint.front();
        m_toPaint.pop_front();
        lock.unlock();

        // The window may have been hidden or painted since the request; such entries are dropped.
        if (WinIsWindowVisible(hwnd) && WinQueryUpdateRect(hwnd, nullptr))
            return Entry{{hwnd, WM_PAINT}, lastPointerPosition()};
    }
}

std::optional<Queue::Entry> Queue::takeTimer()
{
    const auto lock = host::lockWaits();
    const auto now = host::Clock::now();
    const auto timer = std::ranges::min_element(m_timers, {}, &Timer::due);
    if (timer == m_timers.end() || timer->due > now)
        return std::nullopt;
    // Counted from now, so that missed ticks do not pile up. A 100 ms timer due at 1000 but taken
    // at 1350 gives one message and is next due at 1450.
    timer->due = now + timer->interval;
    return Entry{{timer->hwnd, WM_TIMER, timer->id}, lastPointerPosition()};
}

host::WaitResult Queue::await(const host::Condition& stop)
{
    const bool onMain = m_thread == MainThread;
    const bool hadQt = qtStarted();
    // The main thread also wakes when Qt starts, because the wait under way has no Qt sleeper; the
    // next one will.
    host::Wait wait{.ready = [&] { return hasWork() || (stop && stop()) || (onMain && qtStarted() != hadQt); },
                    .idle = true,
                    .wantsQuiet = [this] { return hasSomethingToAnswer(); },
                    .sleeper = onMain && hadQt ? &qtSleeper() : nullptr};

    auto lock = host::lockWaits();
    if (!m_timers.empty())
        wait.deadline = std::ranges::min(m_timers, {}, &Timer::due).due;
    if (!onMain && !m_shown.empty() && !startedWithoutDisplay())
        wait.deadline =
            std::min(wait.deadline.value_or(host::Clock::time_point::max()), host::Clock::now() + QtPollInterval);
    return host::wait(lock, wait);
}

// To be called with the wait lock held. While a modal loop is open, only the thread of the
// innermost one answers; without one, any queue that has shown a window does.
bool Queue::hasSomethingToAnswer() const
{
    if (!startedWithoutDisplay())
        return false;
    const auto* innermost = innermostModalLoop();
    return innermost ? innermost->thread == m_thread : !m_shown.empty();
}

void Queue::answer()
{
    auto lock = host::lockWaits();
    // Checked again, since the lock was free after the wait and another thread may have ended the
    // loop.
    if (!hasSomethingToAnswer())
        return;
    const auto* innermost = innermostModalLoop();
    // Copied before the lock is released, after which the loop may vanish from the list.
    const HWND hwnd = innermost ? innermost->dialog : m_shown.back();
    lock.unlock();
    answerWindow(hwnd);
}

} // namespace os2::pm
