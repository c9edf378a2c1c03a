/*
 * Turns a program's frame into a host window and lays out the menu and the client within it.
 * createWidget() keeps the creation data, from which the steps at WM_CREATE take the position, the
 * resources and the task list entry. WM_UPDATEFRAME measures the menu and places both children,
 * and a change of size places them again. The height of the menu links these steps:
 * makeRoomForMenu() stores it, and layOut() and WinCalcFrameRect read it. WinCreateStdWindow runs
 * the whole sequence and shows the frame last.
 */
#include "platform/pm/frame.h"

#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/tree.h"

#include <os2/menus.h>
#include <os2/tasks.h>

namespace os2::pm {
namespace {

// The extra bytes reach to the end of the USHORT at QWS_CYRESTORE, so window words up to that one
// have room.
const ControlClass<Frame> frameClass(WC_FRAME, false, QWS_CYRESTORE + sizeof(USHORT));

constexpr LONG KeyboardStep = 8;

Qt::WindowFlags hostFlags(ULONG flags, bool owned)
{
    // An owned window becomes a dialog of the host unless it asks for its own place in the task
    // list.
    Qt::WindowFlags result = owned && !(flags & FCF_TASKLIST) ? Qt::Dialog : Qt::Window;
    if (!(flags & (FCF_TITLEBAR | FCF_SIZEBORDER | FCF_DLGBORDER)))
        return result | Qt::FramelessWindowHint;
    // Without this hint Qt adds its default buttons, and the flags below could not leave one out.
    result |= Qt::CustomizeWindowHint;
    result.setFlag(Qt::WindowTitleHint, flags & FCF_TITLEBAR);
    result.setFlag(Qt::WindowSystemMenuHint, flags & FCF_SYSMENU);
    result.setFlag(Qt::WindowCloseButtonHint, flags & FCF_SYSMENU);
    result.setFlag(Qt::WindowMinimizeButtonHint, flags & FCF_MINBUTTON);
    result.setFlag(Qt::WindowMaximizeButtonHint, flags & FCF_MAXBUTTON);
    return result;
}

} // namespace

MRESULT Frame::message(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        // The order matters: joinTaskList() passes on the icon that loadResources() has loaded.
        takeShellPosition();
        loadResources();
        joinTaskList();
        return FALSE;
    // Only the icon that the frame loaded itself is destroyed; one that a program set with
    // WM_SETICON remains the program's.
    case WM_DESTROY: WinDestroyPointer(m_loadedIcon); break;
    case WM_UPDATEFRAME:
        // Must come before layOut(), which divides the window by the height stored here.
        makeRoomForMenu();
        layOut();
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        // A mere move changes nothing inside, as children are placed relative to the frame.
        if (pointerFrom<SWP>(mp1)->fl & SWP_SIZE)
            layOut();
        break;
    case WM_SYSCOMMAND: obey(SHORT1FROMMP(mp1)); return 0;
    case WM_TRACKFRAME: track(); return TRUE;
    case WM_COMMAND:
    case WM_HELP:
    case WM_CLOSE:
    case WM_MENUEND:
    case WM_MINMAXFRAME:
        // The client decides about these; a frame without one leaves them to Control.
        if (client())
            return WinSendMsg(client(), msg, mp1, mp2);
        break;
    }
    return Control::message(msg, mp1, mp2);
}

QWidget* Frame::createWidget(const CREATESTRUCT& creation)
{
    // Copied, because the caller's structure may be a local variable, as in WinCreateStdWindow,
    // while m_data is read long after creation. Without control data the flags stay zero, which
    // gives a frameless window.
    if (creation.pCtlData)
        m_data = *static_cast<const FRAMECDATA*>(creation.pCtlData);
    return new QWidget(nullptr, hostFlags(m_data.flCreateFlags, window().owner()));
}

std::optional<MRESULT> Frame::handle(ULONG msg, MPARAM mp1, MPARAM)
{
    if (msg == WM_QUERYICON)
        return m_icon;
    if (msg != WM_SETICON)
        return std::nullopt;
    m_icon = static_cast<HPOINTER>(mp1);
    widget().setWindowIcon(iconOf(m_icon));
    return TRUE;
}

void Frame::showText(const std::string& text)
{
    // Qt takes a single "[*]" for the place of a mark.
    widget().setWindowTitle(window().toQt(text).replace("[*]", "[*][*]"));
}

void Frame::place(const QRect& geometry)
{
    // A top-level window with neither a sizing border nor a maximize button must not be resized by
    // the user, so its smallest and largest size are both set to the current one. QWIDGETSIZE_MAX
    // lifts such limits again.
    const bool fixed = widget().isWindow() && !(m_data.flCreateFlags & (FCF_SIZEBORDER | FCF_MAXBUTTON));
    widget().setFixedSize(fixed ? geometry.size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Comes after the limits, since Qt would bound the new geometry by an earlier fixed size.
    widget().setGeometry(geometry);
}

void Frame::loadResources()
{
    if (m_data.flCreateFlags & FCF_MENU)
        WinLoadMenu(window().handle(), m_data.hmodResources, m_data.idResources);
    if (m_data.flCreateFlags & FCF_ICON) {
        m_loadedIcon = WinLoadPointer(m_data.hmodResources, m_data.idResources);
        // Sent as a message, so that handle() records the icon and gives it to the host window as
        // it does for a program's own.
        WinSendMsg(window().handle(), WM_SETICON, m_loadedIcon);
    }
}

void Frame::joinTaskList()
{
    if (m_data.flCreateFlags & FCF_TASKLIST) {
        const SWCNTRL entry = switchEntryFor(window().handle(), m_loadedIcon);
        WinAddSwitchEntry(&entry);
    }
}

void Frame::takeShellPosition()
{
    RECTL screen;
    if (!(m_data.flCreateFlags & FCF_SHELLPOSITION) || !WinQueryWindowRect(window().parent(), &screen))
        return;
    // A screen of 1600 by 900 gives margins of 100 at the sides and 150 above and below.
    const RECTL place = screen.inset(screen.width() / 16, screen.height() / 6);
    WinSetWindowPos(window().handle(), NULLHANDLE, place.xLeft, place.yBottom, place.width(), place.height(),
                    SWP_MOVE | SWP_SIZE);
}

void Frame::makeRoomForMenu()
{
    LONG height = 0;
    if (const auto menu = findWindow(WinWindowFromID(window().handle(), FID_MENU)))
        withWidget(*menu, [&](QWidget& bar) { height = bar.sizeHint().height(); });
    // Only the difference from the last height counts, so a repeated WM_UPDATEFRAME does not grow
    // a dialog again: from 0 to 24 is a growth of 24, from 24 to 24 none. A menu that is gone
    // counts as 0 and gives the room back.
    const LONG growth = height - m_menuHeight.exchange(height);

    // A client gives way, but a dialog's items do not.
    const SIZEL size = window().size();
    // The lower left corner stays, so the room appears at the top and the items keep their
    // distance from the bottom.
    if (growth && window().get(&Window::State::isDialog))
        WinSetWindowPos(window().handle(), NULLHANDLE, 0, 0, size.cx, size.cy + growth, SWP_SIZE);
}

void Frame::layOut()
{
    const auto [width, height] = window().size();
    const LONG rest = height - m_menuHeight;
    // Heights count from the bottom: in a frame 400 high with a menu of 24, the client takes 0 to
    // 376 and the menu starts at 376.
    WinSetWindowPos(WinWindowFromID(window().handle(), FID_MENU), NULLHANDLE, 0, rest, width, m_menuHeight,
                    SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(client(), NULLHANDLE, 0, 0, width, rest, SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

void Frame::obey(USHORT command)
{
    const auto change = [&](ULONG flag) { WinSetWindowPos(window().handle(), NULLHANDLE, 0, 0, 0, 0, flag); };
    switch (command) {
    // Goes through message(), so a client gets to decide whether the window closes.
    case SC_CLOSE: WinSendMsg(window().handle(), WM_CLOSE); break;
    case SC_MAXIMIZE: change(SWP_MAXIMIZE); break;
    }
}

void Frame::track()
{
    TRACKINFO track{
        .cxKeyboard = KeyboardStep, .cyKeyboard = KeyboardStep, .rclTrack = window().bounds(), .fs = TF_MOVE};
    // The window stays where it was until tracking ends with success; then only its position is
    // taken over.
    if (WinTrackRect(window().parent(), &track))
        WinSetWindowPos(window().handle(), NULLHANDLE, track.rclTrack.xLeft, track.rclTrack.yBottom, 0, 0, SWP_MOVE);
}

} // namespace os2::pm

using namespace os2::pm;

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG createFlags, PCSZ clientClass, PCSZ title,
                        ULONG clientStyle, HMODULE module, ULONG resourceId, HWND* client)
{
    const FRAMECDATA data{sizeof data, createFlags, module, static_cast<USHORT>(resourceId)};
    // Created hidden and without a size, so that nothing appears before the client exists and is
    // laid out.
    const HWND frame = WinCreateWindow(parent, WC_FRAME, title, frameStyle & ~WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE,
                                       HWND_TOP, resourceId, &data);
    // The id FID_CLIENT is what Frame::client() searches for, so the client must carry it.
    const HWND created = frame && clientClass ? WinCreateWindow(frame, clientClass, "", clientStyle, 0, 0, 0, 0, frame,
                                                                HWND_BOTTOM, FID_CLIENT)
                                              : NULLHANDLE;
    if (client)
        *client = created;
    // A missing client fails the whole call, and the frame must not be left behind. A call without
    // a client class wants just the frame.
    if (clientClass && !created) {
        WinDestroyWindow(frame);
        return NULLHANDLE;
    }
    WinSendMsg(frame, WM_UPDATEFRAME);
    if (frameStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    return frame;
}

BOOL WinCalcFrameRect(HWND frame, RECTL* rectangle, BOOL toClient)
{
    const auto window = findWindow(frame);
    const Frame* control = window ? window->controlAs<Frame>() : nullptr;
    if (!control)
        return FALSE;
    // Only the menu counts, as the host draws the border outside. With a menu of 24, a top of 400
    // becomes 376 for the client, and 376 becomes 400 on the way back. The top does not sink below
    // the bottom.
    rectangle->yTop = std::max(rectangle->yBottom, rectangle->yTop + (toClient ? -1 : 1) * control->menuHeight());
    return TRUE;
}
