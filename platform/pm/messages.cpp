/*
 * Creates message queues and carries messages between threads, on top of the Queue class. A sent
 * message runs the window procedure directly when the window belongs to the calling thread;
 * otherwise it goes through the owning queue's mailbox. Posted messages are stored in the queue,
 * and WinGetMsg or WinPeekMsg hands them to the program, whose WinDispatchMsg sends them on.
 */
#include "platform/base/event_wait.h"
#include "platform/pm/at_once.h"
#include "platform/pm/control.h"
#include "platform/pm/queue.h"
#include "platform/pm/task_list.h"
#include "platform/pm/tree.h"

using namespace os2;
using namespace os2::pm;

namespace {

/// Null for the desktops too, which take no messages.
std::shared_ptr<Queue> queueOf(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    return window ? window->queue() : nullptr;
}

MRESULT callProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const InMessageLoop dispatching;
    // Looked up here, on the window's own thread, because the window may have gone since the
    // message was sent; the answer is then 0.
    const auto window = findWindow(hwnd);
    return window ? window->get(&Window::State::procedure)(hwnd, msg, mp1, mp2) : 0;
}

BOOL post(const std::shared_ptr<Queue>& queue, const QMSG& message)
{
    host::interruptionPoint();
    return queue && queue->post({message});
}

} // namespace

HMQ WinCreateMsgQueue(HAB hab)
{
    const auto queue = Queue::create(hab);
    if (!queue)
        return NULLHANDLE;
    registerClass({WC_QUEUE, WinDefWindowProc});
    WinCreateWindow(HWND_OBJECT, WC_QUEUE, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);
    return queue->handle();
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    const auto queue = Queue::find(hmq);
    // A thread can destroy just its own queue. The windows go first, while the queue still serves
    // the messages that their destruction sends.
    if (!queue || !queue->isCurrent())
        return FALSE;
    const DeferThreadEnd noEnd;
    for (const auto& window : windowsOf(*queue))
        WinDestroyWindow(window->handle());
    queue->close();
    return TRUE;
}

BOOL WinGetMsg(QMSG* message)
{
    // A thread without a queue, or with a closed one, gets a made-up WM_QUIT, so that its message
    // loop ends instead of spinning.
    const auto queue = Queue::current();
    *message = (queue ? queue->get() : std::nullopt).value_or(QMSG{NULLHANDLE, WM_QUIT});
    return message->msg != WM_QUIT;
}

BOOL WinPeekMsg(QMSG* message, ULONG options)
{
    const auto queue = Queue::current();
    const auto next = queue && options == PM_REMOVE ? queue->peek() : std::nullopt;
    if (next)
        *message = *next;
    return next.has_value();
}

MRESULT WinDispatchMsg(const QMSG* message)
{
    return WinSendMsg(message->hwnd, message->msg, message->mp1, message->mp2);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto queue = queueOf(hwnd);
    if (!queue)
        return 0;
    if (queue->isCurrent())
        return callProcedure(hwnd, msg, mp1, mp2);
    MRESULT result = 0;
    // The lambda writes to a local variable, so this relies on call() returning after it has run.
    // If it is not run, the result stays 0.
    queue->sent().call([&] { result = callProcedure(hwnd, msg, mp1, mp2); });
    return result;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (isForeignWindow(hwnd))
        return postToForeignWindow({hwnd, msg, mp1, mp2});
    // A null window means the calling thread's own queue.
    return post(hwnd ? queueOf(hwnd) : Queue::current(), {hwnd, msg, mp1, mp2});
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return post(Queue::find(hmq), {NULLHANDLE, msg, mp1, mp2});
}

APIRET WinWaitEventSem(HEV event, ULONG milliseconds)
{
    const auto queue = Queue::current();
    // Messages sent from other threads are served during the wait, or two threads could wait for
    // each other for ever.
    return host::waitForEvent(event, milliseconds,
                              {[&] { return queue && queue->sent().pending(); }, [&] { queue->sent().serve(); }});
}

ULONG WinStartTimer(HWND hwnd, ULONG id, ULONG milliseconds)
{
    const auto queue = queueOf(hwnd);
    if (!queue || id == 0)
        return 0;
    // With an interval of 0 the timer would be due again as soon as it is taken, so 0 becomes 1
    // ms.
    queue->startTimer(hwnd, id, std::chrono::milliseconds(std::max<ULONG>(milliseconds, 1)));
    return id;
}

BOOL WinStopTimer(HWND hwnd, ULONG id)
{
    const auto queue = queueOf(hwnd);
    return queue && queue->stopTimer(hwnd, id);
}

BOOL WinCancelShutdown(HMQ hmq, BOOL cancel)
{
    const auto queue = Queue::find(hmq);
    // Queue::endSession() passes over queues with this flag when it posts WM_QUIT.
    if (queue)
        queue->survivesShutdown = cancel;
    return queue != nullptr;
}
