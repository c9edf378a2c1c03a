// Window classes, and the beginning and end of a window.

#include "platform/base/handle_table.h"
#include "platform/pm/control.h"
#include "platform/pm/focus.h"
#include "platform/pm/positions.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <cstring>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

/// Guarded by the window mutex.
using Classes = std::map<std::string, WindowClass, std::less<>>;

// Returns a copy, so the caller can go on using the class after the lock is released, even if it
// is registered anew meanwhile.
std::optional<WindowClass> findClass(std::string_view name)
{
    const std::lock_guard lock(windowMutex());
    const auto& classes = host::processWide<Classes>();
    const auto entry = classes.find(name);
    return entry == classes.end() ? std::nullopt : std::optional(entry->second);
}

// The block is a run of PARAM headers, each followed by head.cb bytes of value. If an id occurs
// twice, the later value wins.
std::map<ULONG, std::string> entriesOf(const PRESPARAMS* block)
{
    std::map<ULONG, std::string> entries;
    if (!block)
        return entries;
    std::string_view rest(reinterpret_cast<const char*>(block + 1), block->cb);
    for (PARAM head; rest.size() >= sizeof head;) {
        // Values can have any length, so a header may lie unaligned and is copied out instead of
        // being read in place.
        std::memcpy(&head, rest.data(), sizeof head);
        // substr stops at the end of the block, so a value that claims more bytes than are left is
        // cut short. The advance below uses the length actually taken.
        const std::string_view value = rest.substr(sizeof head, head.cb);
        entries[head.id] = value;
        rest.remove_prefix(sizeof head + value.size());
    }
    return entries;
}

// Gathers handles first, so that destroying the windows cannot disturb the iteration. Only windows
// on the owner's queue are found.
std::vector<HWND> ownedTopLevels(const Window& owner)
{
    std::vector<HWND> owned;
    for (const auto& window : windowsOf(*owner.queue()))
        if (window->owner() == owner.handle() && window->topLevel() == window)
            owned.push_back(window->handle());
    return owned;
}

// Owned windows and children go first, while this window is still registered, since their
// procedures may refer to it as they are destroyed. The widget is deleted last. This sends no
// WM_DESTROY to the window itself; WinDestroyWindow does that beforehand.
void dismantle(const WindowPtr& window)
{
    for (const HWND owned : ownedTopLevels(*window))
        WinDestroyWindow(owned);
    for (const HWND child : childWindows(window->handle()))
        WinDestroyWindow(child);
    removeWindow(*window);
    withWidget(*window, [&](QWidget&) { window->deleteWidget(); });
}

} // namespace

void os2::pm::registerClass(WindowClass windowClass)
{
    const std::lock_guard lock(windowMutex());
    host::processWide<Classes>()[windowClass.name] = windowClass;
}

BOOL WinRegisterClass(PCSZ className, PFNWP procedure, ULONG classStyle, ULONG windowWords)
{
    if (!className || !*className || !procedure)
        return FALSE;
    // A class that makes a control cannot be replaced. Any other class of the same name is
    // overwritten, which affects windows created from then on.
    if (const auto existing = findClass(className); existing && existing->makeControl)
        return FALSE;
    registerClass({className, procedure, classStyle, windowWords});
    return TRUE;
}

ULONG WinQueryClassStyle(PCSZ className)
{
    const auto windowClass = findClass(className ? className : "");
    return windowClass ? windowClass->style : 0;
}

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner,
                     HWND insertBehind, ULONG id, const void* controlData, const PRESPARAMS* presParams)
{
    const auto queue = Queue::current();
    const auto windowClass = findClass(className ? className : "");
    if (!queue || !windowClass || !WinIsWindow(parent))
        return NULLHANDLE;

    // The structure lists its members in the reverse order of the parameters, so cy comes before
    // cx and y before x.
    const CREATESTRUCT creation{const_cast<void*>(controlData),
                                id,
                                insertBehind,
                                owner,
                                cy,
                                cx,
                                y,
                                x,
                                style,
                                text ? text : "",
                                className,
                                parent};
    const auto window = addWindow(*windowClass, queue);
    const HWND hwnd = window->handle();
    window->update([&](State& state) {
        state.id = id;
        // Visibility is held back until WM_CREATE has been accepted; WinShowWindow below then
        // shows the window.
        state.style = style & ~WS_VISIBLE;
        state.text = creation.pszText;
        state.bounds = boundsOf(x, y, cx, cy);
        state.presParams = entriesOf(presParams);
    });
    WinSetOwner(hwnd, owner);
    link(*window, parent, insertBehind);
    window->realize(creation);

    // A nonzero answer refuses the creation. The window is taken apart without a WM_DESTROY,
    // together with any children that the procedure has already made.
    if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(controlData), MPFROMP(&creation))) {
        dismantle(window);
        return NULLHANDLE;
    }
    // The bounds are read again because the procedure may have changed them during WM_CREATE. An
    // empty window gets no report.
    if (!window->bounds().empty())
        reportChange(*window, SWP_MOVE | SWP_SIZE, {});
    if (style & WS_VISIBLE)
        WinShowWindow(hwnd, TRUE);
    // The messages sent above can lead the procedure to destroy the window, so the handle is
    // checked once more.
    return WinIsWindow(hwnd) ? hwnd : NULLHANDLE;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->queue())
        return FALSE;
    const DeferThreadEnd noEnd;
    // A window is destroyed through its own queue. A call made from elsewhere is handed over, and
    // its answer is TRUE whatever the inner call returns.
    if (!window->queue()->isCurrent()) {
        window->queue()->sent().call([&] { WinDestroyWindow(hwnd); });
        return TRUE;
    }
    // Test and mark happen in a single update. A repeated call, for instance from the window's own
    // WM_DESTROY handling, ends here instead of recursing.
    if (window->update([](State& state) { return std::exchange(state.dying, true); }))
        return TRUE;

    if (window->isTopLevel() && (window->style() & WS_VISIBLE)) {
        withWidget(*window, [](QWidget& widget) { widget.hide(); });
        passActivationOn(*window);
    }
    // The children still exist at this point, so the procedure can query them one last time. They
    // get their own WM_DESTROY from dismantle afterwards.
    WinSendMsg(hwnd, WM_DESTROY);
    dismantle(window);
    return TRUE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->queue() || !procedure)
        return nullptr;
    const PFNWP previous = window->update([&](State& state) { return std::exchange(state.procedure, procedure); });
    // Has the window painted again, now through the new procedure.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}
