/*
 * Lets tests hook handlers into any window, and builds the plain windows, frames and dialogs they
 * work on. The first handler for a window replaces its procedure with dispatch, which asks the
 * handlers in the order they were added and falls back on the procedure it replaced. A mutex
 * guards the shared table, since windows may live on several threads.
 */
#include "tests/platform/pm/procedures.h"

#include "tests/platform/pm/ids.h"

#include <map>
#include <mutex>

namespace test {
namespace {

constexpr PCSZ PlainClass = "Plain";

struct Subclass {
    PFNWP previous;
    std::vector<Handler> handlers;
};

std::mutex subclassMutex;
std::map<HWND, Subclass> subclasses;

MRESULT dispatch(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::unique_lock lock(subclassMutex);
    const Subclass& subclass = subclasses[hwnd];
    // Handlers may send messages that lead back here, on this thread or another, so they must run
    // without the lock. The reference stays valid because a map does not move its entries.
    lock.unlock();
    for (const Handler& handler : subclass.handlers)
        if (const auto result = handler(hwnd, msg, mp1, mp2))
            return *result;
    return subclass.previous(hwnd, msg, mp1, mp2);
}

} // namespace

HWND handle(HWND hwnd, Handler handler)
{
    const std::lock_guard lock(subclassMutex);
    Subclass& subclass = subclasses[hwnd];
    subclass.handlers.push_back(std::move(handler));
    // Done once per window, or dispatch would become its own predecessor and call itself without
    // end. The lock is held until previous is stored, so a message on another thread cannot find
    // it null.
    if (!subclass.previous)
        subclass.previous = WinSubclassWindow(hwnd, dispatch);
    return hwnd;
}

void watch(HWND hwnd, ULONG msg, std::function<void(MPARAM, MPARAM)> note)
{
    // Captured by value, because the handler outlives this call.
    handle(hwnd, [=](HWND, ULONG actual, MPARAM mp1, MPARAM mp2) {
        if (actual == msg)
            note(mp1, mp2);
        return std::nullopt;
    });
}

HWND createPlain(HWND parent, const RECTL& bounds, ULONG id, HWND owner)
{
    WinRegisterClass(PlainClass, WinDefWindowProc, 0, 0);
    return WinCreateWindow(parent, PlainClass, "", WS_VISIBLE, bounds.xLeft, bounds.yBottom, bounds.width(),
                           bounds.height(), owner, HWND_TOP, id);
}

HWND createMain(ULONG flags)
{
    WinRegisterClass(PlainClass, WinDefWindowProc, 0, 0);
    HWND client;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | flags,
                           PlainClass, "Main", 0, 0, id::Main, &client);
    // Tests count on this place and size. Dispatching what it causes lets them start with a quiet
    // queue.
    WinSetWindowPos(frame, HWND_TOP, 50, 60, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    dispatchMessages();
    return client;
}

HWND loadDialog(ULONG id, HWND owner)
{
    return WinLoadDlg(HWND_DESKTOP, owner, nullptr, 0, id, nullptr);
}

ULONG runDialog(HWND dialog)
{
    const ULONG result = WinProcessDlg(dialog);
    // The dialog still exists after its loop has ended, so it has to be destroyed here.
    WinDestroyWindow(dialog);
    return result;
}

void runMessageLoop()
{
    for (QMSG message; WinGetMsg(&message);)
        WinDispatchMsg(&message);
}

} // namespace test
