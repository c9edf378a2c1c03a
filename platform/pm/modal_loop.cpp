#include "platform/pm/modal_loop.h"

#include "platform/base/handle_table.h"
#include "platform/pm/at_once.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"
#include "platform/pm/window.h"

#include <os2/traps.h>

#include <list>

namespace os2::pm {
namespace {

/// Oldest first; guarded by the wait lock.
std::list<ModalLoop>& loops()
{
    return host::processWide<std::list<ModalLoop>>();
}

/// A dialog's time as a modal one, which an exception or a trap in a window procedure ends as well.
class Modality {
public:
    explicit Modality(Window& dialog)
    {
        if (const auto owner = findWindow(dialog.owner());
            owner && !WinIsChild(dialog.handle(), owner->topLevel()->handle()))
            m_owner = owner->topLevel();
        if (m_owner)
            m_owner->update([](Window::State& state) { ++state.modalDialogs; });
        const auto lock = host::lockWaits();
        m_loop = loops().insert(loops().end(), {dialog.handle(), currentThreadId()});
    }
    Modality(const Modality&) = delete;
    ~Modality() { end(); }

    bool done() const { return m_loop->done; }

private:
    void end()
    {
        if (m_owner)
            m_owner->update([](Window::State& state) { --state.modalDialogs; });
        const auto lock = host::lockWaits();
        loops().erase(m_loop);
        host::wakeWaiters(lock);
    }

    WindowPtr m_owner;
    std::list<ModalLoop>::iterator m_loop;
    const OnTrap m_onTrap{[this] { end(); }};
};

void dispatchUntilDone(Window& dialog, Queue& queue)
{
    const Modality modality(dialog);
    const InMessageLoop dispatching;
    const HWND hwnd = dialog.handle();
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
    const auto lock = host::lockWaits();
    for (ModalLoop& loop : loops())
        loop.done |= loop.dialog == dialog;
    host::wakeWaiters(lock);
}

const ModalLoop* innermostModalLoop()
{
    const auto loop = std::find_if(loops().rbegin(), loops().rend(), [](const ModalLoop& each) { return !each.done; });
    return loop == loops().rend() ? nullptr : &*loop;
}

} // namespace os2::pm
