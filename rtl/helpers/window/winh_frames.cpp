/*
 * Creates frames with their clients, enters windows in the task list, attaches help instances and
 * edits window texts. A frame is built in a fixed order: the frame, the client as its child, the
 * frame's position, and last the client's, which depends on the frame's size.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/help.h>
#include <os2/paths.h>

namespace {

std::string programHelpFile()
{
    std::string path = os2::programPath();
    // A period in the name of a directory begins no extension.
    if (const std::size_t last = path.find_last_of(".\\"); last != path.npos && path[last] == '.')
        path.erase(last);
    return path + ".hlp";
}

void fitClient(HWND frame, HWND client)
{
    RECTL area;
    // TRUE turns the frame's rectangle into the one that its controls leave for the client.
    if (WinQueryWindowRect(frame, &area) && WinCalcFrameRect(frame, &area, TRUE))
        WinSetWindowPos(client, HWND_TOP, area.xLeft, area.yBottom, area.width(), area.height(),
                        SWP_SHOW | SWP_MOVE | SWP_SIZE);
}

} // namespace

HWND winhCreateStdWindow(HWND parent, const SWP* position, ULONG createFlags, ULONG frameStyle, PCSZ title,
                         ULONG resourceId, PCSZ clientClass, ULONG clientStyle, ULONG frameId, const void* clientData,
                         HWND* client)
{
    const FRAMECDATA data{sizeof data, createFlags, NULLHANDLE, static_cast<USHORT>(resourceId)};
    const HWND frame =
        WinCreateWindow(parent, WC_FRAME, title, frameStyle, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, frameId, &data);
    // FID_CLIENT is the id by which a frame knows its client.
    const HWND created = frame ? WinCreateWindow(frame, clientClass, "", clientStyle, 0, 0, 0, 0, frame, HWND_BOTTOM,
                                                 FID_CLIENT, clientData)
                               : NULLHANDLE;
    if (client)
        *client = created;
    // The frame comes back without having been positioned. A caller has to look at `client` to
    // notice this, and still has the frame to destroy.
    if (!created)
        return frame;

    if (position)
        WinSetWindowPos(frame, position->hwndInsertBehind, position->x, position->y, position->cx, position->cy,
                        position->fl);
    // This has to follow the positioning, because the area is worked out from the frame's current
    // size. It shows the client only; whether the frame is visible depends on its style and on the
    // flags in `position`.
    fitClient(frame, created);
    return frame;
}

HSWITCH winhAddToTasklist(HWND hwnd, HPOINTER icon)
{
    const SWCNTRL entry = os2::switchEntryFor(hwnd, icon);
    const HSWITCH handle = WinAddSwitchEntry(&entry);
    if (hwnd && icon)
        WinSendMsg(hwnd, WM_SETICON, icon);
    return handle;
}

HWND winhCreateHelp(HWND frame, PCSZ helpFile, HMODULE module, ULONG helpTable, PCSZ title)
{
    const HELPINIT init{module, helpTable, title ? title : "", helpFile ? helpFile : programHelpFile()};
    const HWND instance = WinCreateHelpInstance(&init);
    if (instance && frame)
        WinAssociateHelpInstance(instance, frame);
    return instance;
}

BOOL winhDestroyHelp(HWND instance, HWND application)
{
    if (!instance)
        return FALSE;
    // The frame is detached first, so that it does not keep a handle to a destroyed instance.
    if (application)
        WinAssociateHelpInstance(NULLHANDLE, application);
    return WinDestroyHelpInstance(instance);
}

PSZ winhQueryWindowText(HWND hwnd)
{
    const std::string text = WinQueryWindowText(hwnd);
    return text.empty() ? nullptr : heap::copy(text);
}

BOOL winhSubstWindowText(HWND hwnd, PCSZ search, PCSZ replacement)
{
    PSZ text = winhQueryWindowText(hwnd);
    if (!text)
        return FALSE;
    // The new length does not tell: it is 0 also when the whole text has been replaced by nothing.
    ULONG offset = 0;
    // The text was not empty before, so an empty one now means that all of it matched. strhrpl
    // gets the address of the pointer, so `text` must be read again after the call.
    const bool replaced = strhrpl(&text, &offset, search, replacement) > 0 || *text == '\0';
    const std::string result = heap::take(text);
    return replaced && WinSetWindowText(hwnd, result);
}
