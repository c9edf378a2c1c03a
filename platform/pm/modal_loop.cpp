/*
 * Runs nested modal loops and keeps a process-wide list of them. A loop registers itself, disables
 * its owner and dispatches messages until it is marked as done, WM_QUIT arrives or the queue
 * closes. Whoever takes the owner out of the list entry first, the ending thread or the loop
 * itself, releases it. The wait lock guards the list, and changing it wakes the waiting threads.
 */
#include "platform/pm/modal_loop.h"

#include "platform/base/handle_table.h"
#include "platform/pm/at_once.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"
#include "platform/pm/window.h"

#include <os2/traps.h>

#include <list>
#include <utility>
#include <vector>

namespace os2::pm {
namespace {

/// Oldest first; guarded by the wait lock.
std::list<ModalLoop>& loops()
{
    return host::processWide<std::list<ModalLoop>>();
}

// A count instead of a flag, since several dialogs can block one owner: with two open it is 2, and
// the owner stays blocked until both have released it. A null owner changes nothing.
void changeBlocking(HWND owner, int change)
{
    if (const auto window = findWindow(owner))
        window->update([&](Window::State& state) { state.modalDialogs += change; });
}

/// A dialog's time as a modal one, which an exception or a trap in a window procedure ends as well.
class Modality {
public:
    explicit Modality(Window& dialog)
    {
        HWND owner = NULLHANDLE;
        // The owner is left alone when the dialog lies inside the owner's own top-level window,
        // since blocking that would block the dialog too.
        if (const auto window = findWindow(dialog.owner());
            window && !WinIsChild(dialog.handle(), window->topLevel()->handle()))
            owner = window->topLevel()->handle();
        changeBlocking(owner, +1);
        const auto lock = host::lockWaits();
        m_loop = loops().insert(loops().end(), {dialog.handle(), currentThreadId(), false, owner});
    }
    Modality(const Modality&) = delete;
    ~Modality() { end(); }

    bool done() const { return m_loop->done; }

private:
    void end()
    {
        HWND owner = NULLHANDLE;
        {
            const auto lock = host::lockWaits();
            // Null if endModalLoop() has released the owner already, so that the count does not
            // drop twice.
            owner = m_loop->owner;
            loops().erase(m_loop);
            host::wakeWaiters(lock);
        }
        changeBlocking(owner, -1);
    }

    // Stays valid while other loops come and go, since a list does not move its elements.
    std::list<ModalLoop>::iterator m_loop;
    const OnTrap m_onTrap{[this] { end(); }};
};

void dispatchUntilDone(Window& dialog, Queue& queue)
{
    const Modality modality(dialog);
    const InMessageLoop dispatching;
    const HWND hwnd = dialog.handle();
    // The dialog may have been given its result before the loop starts; it is then not shown at
    // all.
    if (dialog.get(&Window::State::result))
        return;
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    while (const auto message = queue.get([&] { return modality.done(); })) {
        if (message->msg == WM_QUIT) {
            // A request to quit for anything but this dialog must reach the loops further out too.
            if (!WinIsChild(message->hwnd, hwnd))
                queue.putBack(*message);
            return;
        }
        WinDispatchMsg(&*message);
    }
}

} // namespace

void runModalLoop(HWND dialog)
{
    const auto window = findWindow(dialog);
    const auto queue = Queue::current();
    if (!window || !queue)
        return;
    dispatchUntilDone(*window, *queue);
    WinShowWindow(dialog, FALSE);
}

void endModalLoop(HWND dialog)
{
    std::vector<HWND> owners;
    {
        // The owners are collected under the lock, but their counts change after it is released.
        const auto lock = host::lockWaits();
        for (ModalLoop& loop : loops())
            if (loop.dialog == dialog) {
                loop.done = true;
                owners.push_back(std::exchange(loop.owner, NULLHANDLE));
            }
        host::wakeWaiters(lock);
    }
    for (const HWND owner : owners)
        changeBlocking(owner, -1);
}

const ModalLoop* innermostModalLoop()
{
    // Searched from the newest back, because an outer loop may be ended while an inner one still
    // runs, and the reverse.
    const auto loop = std::find_if(loops().rbegin(), loops().rend(), [](const ModalLoop& each) { return !each.done; });
    return loop == loops().rend() ? nullptr : &*loop;
}

} // namespace os2::pm
