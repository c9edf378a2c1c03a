/*
 * Keeps the process's windows in one map from handle to window, and their order as a list of child
 * handles in each parent's state. A window is entered by addWindow, placed among its siblings by
 * link and taken out by removeWindow. One recursive mutex guards the map and spans steps that must
 * agree with each other. Shared pointers keep a removed window's object alive for those who still
 * hold it, so a pointer in hand does not prove that the window is still in the map. Widgets are
 * reached separately, through withWidget or the Qt thread.
 */
#include "platform/pm/tree.h"

#include "platform/base/handle_table.h"
#include "platform/pm/at_once.h"
#include "platform/pm/control.h"
#include "platform/pm/modal_loop.h"
#include "platform/pm/queue.h"

#include <os2/processes.h>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

// The two roots exist from the start and have no queue, which is how the code here tells them from
// ordinary windows. Only the desktop is visible, so nothing below HWND_OBJECT counts as visible.
struct Tree {
    Tree()
    {
        for (const HWND root : {HWND_DESKTOP, HWND_OBJECT})
            windows[root] = std::make_shared<Window>(root, WindowClass{}, nullptr);
        windows[HWND_DESKTOP]->update([](State& state) { state.style = WS_VISIBLE; });
    }

    std::map<HWND, WindowPtr> windows;
    /// Handles are not reused, and are too large to be taken for an id.
    HWND last = 0x10000;
};

Tree& tree()
{
    return host::processWide<Tree>();
}

// Changes the parent's list alone; the window's own parent field stays. The callers hold the
// window lock.
void unlink(Window& window)
{
    if (const auto parent = findWindow(window.parent()))
        parent->update([&](State& state) { std::erase(state.children, window.handle()); });
}

/// Whether the test holds for the window and for each of its ancestors.
template <class Test>
bool allUpwards(HWND hwnd, Test test)
{
    const std::lock_guard lock(windowMutex());
    // The walk succeeds at the first window without a queue, which must pass the test too. It
    // fails when a test fails or a handle is not found, so an unknown window gives false.
    for (auto window = findWindow(hwnd); window && test(*window); window = findWindow(window->parent()))
        if (!window->queue())
            return true;
    return false;
}

} // namespace

namespace os2::pm {

// Recursive because functions that hold it call others, such as findWindow, that take it again.
std::recursive_mutex& windowMutex()
{
    struct Lock {
        std::recursive_mutex mutex;
    };
    return host::processWide<Lock>().mutex;
}

WindowPtr findWindow(HWND hwnd)
{
    const std::lock_guard lock(windowMutex());
    const auto entry = tree().windows.find(hwnd);
    return entry == tree().windows.end() ? nullptr : entry->second;
}

// The new window is in no parent's list until link puts it there. The first handle given is
// 0x10001.
WindowPtr addWindow(WindowClass windowClass, std::shared_ptr<Queue> queue)
{
    const std::lock_guard lock(windowMutex());
    const HWND hwnd = ++tree().last;
    return tree().windows[hwnd] = std::make_shared<Window>(hwnd, std::move(windowClass), std::move(queue));
}

// The window must have a queue, so this is not for the roots. Its timers and modal loop are ended
// before the window lock is taken.
void removeWindow(Window& window)
{
    window.queue()->forget(window.handle());
    endModalLoop(window.handle());
    const std::lock_guard lock(windowMutex());
    unlink(window);
    tree().windows.erase(window.handle());
}

// Returns pointers of its own, so a caller can remove windows from the map while going through
// them.
std::vector<WindowPtr> windowsOf(const Queue& queue)
{
    const std::lock_guard lock(windowMutex());
    std::vector<WindowPtr> found;
    for (const auto& [hwnd, window] : tree().windows)
        if (window->queue().get() == &queue)
            found.push_back(window);
    return found;
}

void abandonWindowsOf(const Queue& queue)
{
    for (const auto& window : windowsOf(queue)) {
        removeWindow(*window);
        // The captured pointer keeps the window alive until the Qt thread has deleted its widget,
        // although the map has let go of it.
        if (window->isRealized())
            postToQtThread([window] { window->deleteWidget(); });
    }
}

// Also serves to move a window among its present siblings, since it is unlinked first and so never
// listed twice.
void link(Window& window, HWND parent, HWND insertBehind)
{
    const std::lock_guard lock(windowMutex());
    const auto newParent = findWindow(parent);
    // Another thread may just have destroyed either of them.
    if (!newParent || !findWindow(window.handle()))
        return;
    unlink(window);
    window.update([&](State& state) { state.parent = parent; });
    newParent->update([&](State& state) {
        auto& siblings = state.children;
        // Lists run from top to bottom. Behind A in {A, B}, X gives {A, X, B}; HWND_BOTTOM gives
        // {A, B, X}. Any other handle that is not a sibling, HWND_TOP among them, puts X first.
        auto place = std::ranges::find(siblings, insertBehind);
        if (place != siblings.end())
            ++place;
        else if (insertBehind != HWND_BOTTOM)
            place = siblings.begin();
        siblings.insert(place, window.handle());
    });
}

bool isOnDesktop(Window& window)
{
    return window.topLevel()->isTopLevel();
}

bool isFrame(const Window& window)
{
    return window.windowClass().name == WC_FRAME;
}

// A disabled ancestor, or one that waits for a modal dialog, blocks the windows below it as well.
bool takesInput(HWND hwnd)
{
    return allUpwards(hwnd, [](const Window& window) { return WinIsWindowEnabled(window.handle()); });
}

// Sends on the window's own thread and posts from any other, so the caller never waits for another
// thread. Nothing happens for a window that is gone or has no queue.
void tell(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->queue())
        return;
    if (window->queue()->isCurrent())
        WinSendMsg(hwnd, msg, mp1, mp2);
    else
        window->queue()->post({{hwnd, msg, mp1, mp2}});
}

bool postCommand(HWND hwnd, ULONG msg, USHORT id, USHORT source)
{
    const auto window = findWindow(hwnd);
    return window && window->queue() && window->queue()->postAheadOfInput({hwnd, msg, id, source});
}

} // namespace os2::pm

// The list is a copy. A handle in it may have died by the time it is used, unless the caller holds
// the window lock.
std::vector<HWND> os2::childWindows(HWND parent)
{
    const auto window = findWindow(parent);
    return window ? window->get(&State::children) : std::vector<HWND>();
}

BOOL WinIsWindow(HWND hwnd)
{
    return findWindow(hwnd) != nullptr;
}

HWND WinQueryWindow(HWND hwnd, LONG relation)
{
    const auto window = findWindow(hwnd);
    if (!window || (relation != QW_OWNER && relation != QW_PARENT))
        return NULLHANDLE;
    const HWND related = relation == QW_OWNER ? window->owner() : window->parent();
    // The stored handle can outlive the window it names, so a dead one is reported as none.
    return WinIsWindow(related) ? related : NULLHANDLE;
}

HWND WinWindowFromID(HWND parent, ULONG id)
{
    // Held throughout, so that no child is removed between listing it and looking it up.
    const std::lock_guard lock(windowMutex());
    // Ids are compared by their low 16 bits, so 0x10005 matches 5. Among equal ids the topmost
    // child wins.
    for (const HWND child : childWindows(parent))
        if (static_cast<USHORT>(findWindow(child)->id()) == static_cast<USHORT>(id))
            return child;
    return NULLHANDLE;
}

// A window counts as its own child here. If the ancestor is not met, the climb ends at a null
// handle, which is no window.
BOOL WinIsChild(HWND hwnd, HWND ancestor)
{
    while (hwnd && hwnd != ancestor)
        hwnd = WinQueryWindow(hwnd, QW_PARENT);
    return WinIsWindow(hwnd);
}

BOOL WinSetParent(HWND hwnd, HWND parent)
{
    const auto window = findWindow(hwnd);
    // Refuses a parent that is the window itself or lies below it, since that would close the tree
    // into a ring.
    if (!window || !window->queue() || !WinIsWindow(parent) || WinIsChild(parent, hwnd))
        return FALSE;
    // The tree comes first: attachWidget is told only the window, not the new parent.
    link(*window, parent, HWND_TOP);
    window->update([](State& state) { state.placedByQt = false; });
    if (!window->isRealized())
        window->realize({.id = window->id(), .flStyle = window->style(), .pszText = "", .hwndParent = parent});
    withWidget(*window, [&](QWidget&) { attachWidget(*window); });
    WinInvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND owner)
{
    const auto window = findWindow(hwnd);
    if (!window || (owner && !WinIsWindow(owner)))
        return FALSE;
    // Messages travel up the owners, so they must not form a ring.
    for (HWND above = owner; above; above = WinQueryWindow(above, QW_OWNER))
        if (above == hwnd)
            return FALSE;
    // Being owned by the desktop is stored as having no owner.
    window->update([&](State& state) { state.owner = owner == HWND_DESKTOP ? NULLHANDLE : owner; });
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    return allUpwards(hwnd, [](const Window& window) { return window.style() & WS_VISIBLE; });
}

// Unlike WinIsWindowVisible, this also fails when the window or an ancestor is minimized.
BOOL WinIsWindowShowing(HWND hwnd)
{
    return allUpwards(
        hwnd, [](const Window& window) { return (window.style() & (WS_VISIBLE | WS_MINIMIZED)) == WS_VISIBLE; });
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    // The style bit and the count of modal dialogs are separate, so clearing WS_DISABLED does not
    // enable a window that still waits for a dialog.
    return window && !(window->style() & WS_DISABLED) && window->get(&State::modalDialogs) == 0;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->queue())
        return FALSE;
    // The exchange yields the former style, so a call that changes nothing causes no repaint.
    const bool changed = window->update([&](State& state) {
        const ULONG style = enable ? state.style & ~WS_DISABLED : state.style | WS_DISABLED;
        return std::exchange(state.style, style) != style;
    });
    if (changed) {
        // A disabled frame takes no input, but does not turn grey.
        withWidget(*window, [&](QWidget& widget) { widget.setEnabled(enable || isFrame(*window)); });
        WinInvalidateRect(hwnd, nullptr, FALSE);
        showAtOnce(*window);
    }
    return TRUE;
}

std::string WinQueryClassName(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    return window ? window->windowClass().name : std::string();
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    // For a window without a queue, such as the desktop, the calling thread's queue supplies the
    // anchor.
    const auto queue = window && window->queue() ? window->queue() : Queue::current();
    return window && queue ? queue->anchor() : NULLHANDLE;
}

BOOL WinQueryWindowProcess(HWND hwnd, PID* process, TID* thread)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    // The map holds this process's windows alone, so the process is the current one. Either
    // pointer may be null, and a window without a queue is put down to the main thread.
    if (process)
        *process = currentProcessId();
    if (thread)
        *thread = window->queue() ? window->queue()->thread() : MainThread;
    return TRUE;
}
