// An entry is a named object, so it cannot outlive its process. Its file begins with a Listing; whoever wants
// something of the window appends a Request.

#include "platform/pm/task_list.h"

#include "platform/base/named_object.h"
#include "platform/base/waiting.h"
#include "platform/pm/tree.h"

#include <os2/bytes.h>
#include <os2/format.h>
#include <os2/processes.h>
#include <os2/tasks.h>

#include <QFile>
#include <QFileSystemWatcher>

#include <fcntl.h>
#include <unistd.h>

using namespace os2;
using namespace os2::pm;

namespace {

constexpr PCSZ Prefix = "\\TASKS\\";

/// An entry's handle is its process's 16-bit id above a serial number, which leaves the top bit to mark a window.
constexpr int SerialBits = 15;
constexpr HWND ForeignBit = 0x80000000;

struct Listing {
    HSWITCH handle;
    SWCNTRL entry;
};

struct Request {
    enum class Kind : ULONG { Switch, Post } kind;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

template <class T>
bool readAt(const host::NamedObject& object, off_t offset, T& record)
{
    return pread(object.descriptor(), &record, sizeof record, offset) == sizeof record;
}

/// The window itself or, while that waits for a modal dialog, the dialog.
HWND windowInCharge(HWND hwnd)
{
    if (!WinIsWindowEnabled(hwnd))
        for (const HWND other : childWindows(HWND_DESKTOP))
            if (WinIsChild(WinQueryWindow(other, QW_OWNER), hwnd) && WinIsWindowVisible(other))
                if (const HWND dialog = windowInCharge(other); WinIsWindowEnabled(dialog))
                    return dialog;
    return hwnd;
}

void bringForward(HWND hwnd)
{
    if (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED)
        WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
    WinSetActiveWindow(windowInCharge(hwnd));
}

/// A window's entry. It is a child of the window's widget, and so goes with that.
class Task : public QFileSystemWatcher {
public:
    Task(host::NamedObject object, QWidget& widget) : QFileSystemWatcher(&widget), m_object(std::move(object))
    {
        addPath(QFile::decodeName(m_object.path().c_str()));
        connect(this, &QFileSystemWatcher::fileChanged, this, [this] { serve(); });
        // Another process may have found the entry before it was watched.
        serve();
    }

private:
    void serve()
    {
        const WindowPtr window = windowOf(static_cast<QWidget*>(parent()));
        for (Request request; window && readAt(m_object, m_served, request); m_served += sizeof request) {
            if (request.kind == Request::Kind::Post)
                WinPostMsg(window->handle(), request.msg, request.mp1, request.mp2);
            else
                window->later([hwnd = window->handle()] { bringForward(hwnd); });
        }
    }

    host::NamedObject m_object;
    off_t m_served = sizeof(Listing);
};

HSWITCH addTask(QWidget& widget, const SWCNTRL& entry)
{
    static ULONG serial = 0;
    Listing listing{currentProcessId() << SerialBits | ++serial % (1 << SerialBits), entry};
    listing.entry.idProcess = currentProcessId();

    // The names sort by age, since all processes share this clock.
    const unsigned long long now = host::Clock::now().time_since_epoch().count();
    host::NamedObject object;
    if (object.create(Prefix, format("%s%016llX%08X", Prefix, now, listing.handle), bytesOf(listing)) != NO_ERROR)
        return NULLHANDLE;
    for (QObject* child : QObjectList(widget.children()))
        delete dynamic_cast<Task*>(child);
    new Task(std::move(object), widget);
    return listing.handle;
}

struct OpenTask {
    host::NamedObject object;
    Listing listing;
};

/// Oldest first, with window handles that are good in this process.
std::vector<OpenTask> openTasks()
{
    std::vector<OpenTask> tasks;
    for (const std::string& name : host::NamedObject::list(Prefix)) {
        OpenTask task;
        if (task.object.open(Prefix, name) != NO_ERROR || !readAt(task.object, 0, task.listing))
            continue;
        SWCNTRL& entry = task.listing.entry;
        if (entry.idProcess != currentProcessId()) {
            entry.hwnd = ForeignBit | task.listing.handle;
            entry.hwndIcon = NULLHANDLE;
        }
        if (isForeignWindow(entry.hwnd) || WinIsWindow(entry.hwnd))
            tasks.push_back(std::move(task));
    }
    return tasks;
}

bool ask(HSWITCH handle, const Request& request)
{
    for (const OpenTask& task : openTasks())
        if (const int file = task.object.descriptor(); task.listing.handle == handle)
            return fcntl(file, F_SETFL, O_APPEND) == 0 && host::writeAll(file, bytesOf(request)) == NO_ERROR;
    return false;
}

} // namespace

bool os2::pm::isForeignWindow(HWND hwnd)
{
    return hwnd & ForeignBit;
}

bool os2::pm::postToForeignWindow(const QMSG& message)
{
    return ask(message.hwnd & ~ForeignBit, {Request::Kind::Post, message.msg, message.mp1, message.mp2});
}

SWCNTRL os2::switchEntryFor(HWND hwnd, LHANDLE icon)
{
    SWCNTRL entry{.hwnd = hwnd, .hwndIcon = icon, .uchVisibility = SWL_VISIBLE, .fbJump = SWL_JUMPABLE};
    WinQueryWindowProcess(hwnd, &entry.idProcess, nullptr);
    WinQueryWindowText(hwnd).copy(entry.szSwtitle, sizeof entry.szSwtitle - 1);
    return entry;
}

HSWITCH WinAddSwitchEntry(const SWCNTRL* entry)
{
    HSWITCH handle = NULLHANDLE;
    if (const WindowPtr window = findWindow(entry->hwnd))
        withWidget(*window, [&](QWidget& widget) { handle = addTask(widget, *entry); });
    return handle;
}

std::vector<SWCNTRL> WinQuerySwitchList()
{
    std::vector<SWCNTRL> entries;
    for (const OpenTask& task : openTasks())
        entries.push_back(task.listing.entry);
    return entries;
}

HSWITCH WinQuerySwitchHandle(PID process)
{
    for (const OpenTask& task : openTasks())
        if (task.listing.entry.idProcess == process)
            return task.listing.handle;
    return NULLHANDLE;
}

BOOL WinSwitchToProgram(HSWITCH entry)
{
    return ask(entry, {Request::Kind::Switch});
}
