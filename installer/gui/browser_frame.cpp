// The database browser's frame, whose client holds the split window with the two panes.

#include "installer/engine/globals.h"
#include "installer/gui/browser.h"
#include "installer/gui/database_status.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/gui.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/status_window.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/controls/cctl_split.h"
#include "rtl/helpers/window/winh.h"

#include <os2/menus.h>

namespace {

constexpr PCSZ ClientClass = "DVK_DatabaseMainFrameClass";
/// Wide enough for all the columns of the files, and still within a screen of 1024 by 768.
constexpr SWP DefaultPosition{.fl = SWP_MOVE | SWP_SIZE, .cy = 500, .cx = 900, .y = 100, .x = 100};
constexpr LONG SplitPercentage = 50;
constexpr ULONG NarrowestPane = 100;

HWND containerOf(HWND pane)
{
    return WinWindowFromID(pane, id::PaneContainer);
}

HWND splitWindowOf(HWND client)
{
    return WinWindowFromID(client, id::BrowserSplit);
}

/// WM_CREATE's answer: TRUE for a failure.
MRESULT createPanes(HWND client)
{
    // Both panes must exist before CTLM_SETSPLITPANES, which takes their handles. They are kept in
    // G_browser, where commands, the keyboard and the other pane look them up. The packages pane
    // only posts the message that fills it, so its first message to the files pane comes after
    // both assignments.
    G_browser.packagesPane = guiLoadDlg(client, client, gui_fnwpDBPackages, NULLHANDLE, id::PackagesPane, nullptr);
    G_browser.filesPane = guiLoadDlg(client, client, gui_fnwpDBFiles, NULLHANDLE, id::FilesPane, nullptr);

    const SPLITCDATA data{
        id::BrowserSplit, SPLIT_PERCENTAGE | SPLIT_SUNKEN, SplitPercentage, NarrowestPane, NarrowestPane, client};
    const HWND split = ctlCreateSplitWindow(G_DvkGlobals.hab, &data);
    WinSendMsg(split, CTLM_SETSPLITPANES, G_browser.packagesPane, G_browser.filesPane);
    ctlUpdateSplitWindow(split);
    WinShowWindow(G_browser.packagesPane, TRUE);
    WinShowWindow(G_browser.filesPane, TRUE);
    return split == NULLHANDLE;
}

void followSize(HWND client, const SWP& position)
{
    // A mere move leaves the split window alone, as its position is relative to the client. With
    // SWP_SIZE as the only flag, the zeros for x and y have no effect.
    if (position.fl & SWP_SIZE)
        WinSetWindowPos(splitWindowOf(client), NULLHANDLE, 0, 0, position.cx, position.cy, SWP_SIZE);
}

/// False for a command that the browser shares with the wizard.
bool takeCommand(MPARAM mp1, MPARAM mp2)
{
    // True ends the command here. A view command that could not be posted gives false and goes on
    // to guiMenuCommand. So does "Exit" while no database work is running; during a run,
    // guiRefuseWhileWorking shows its message and the command stops.
    switch (SHORT1FROMMP(mp1)) {
    case id::ViewFiles:
    case id::ViewConfiguration: return WinPostMsg(G_browser.filesPane, WM_COMMAND, mp1, mp2);
    case id::ViewTree:
    case id::ViewDetails: return WinPostMsg(G_browser.packagesPane, WM_COMMAND, mp1, mp2);
    case id::Exit: return guiRefuseWhileWorking();
    default: return false;
    }
}

/// G_browser's windows, for a scope.
class Frame {
public:
    // The client's WM_CREATE runs inside winhCreateStdWindow, so createPanes is through when that
    // returns. exists() judges by the client's handle alone.
    Frame()
    {
        WinRegisterClass(ClientClass, gui_fnwpDBMainFrame, CS_SIZEREDRAW | CS_SYNCPAINT, sizeof(ULONG));
        G_browser.frame = winhCreateStdWindow(
            HWND_DESKTOP, &DefaultPosition, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 0,
            guiString(str::Database).c_str(), 0, ClientClass, WS_VISIBLE, 0, nullptr, &m_client);
    }
    Frame(const Frame&) = delete;
    ~Frame()
    {
        // The thread has to be done first: its dialog is owned by this frame, and its last step
        // sends results to the packages pane.
        guiAwaitDatabaseThread();
        WinDestroyWindow(G_browser.frame);
        // guiDatabaseCallback tests packagesPane for null before it posts, so no stale handle may
        // remain.
        G_browser.frame = G_browser.packagesPane = G_browser.filesPane = NULLHANDLE;
    }

    bool exists() const { return m_client; }
    operator HWND() const { return G_browser.frame; }

private:
    HWND m_client = NULLHANDLE;
};

void loadMenuBar(HWND frame)
{
    const HWND menu = WinLoadMenu(frame, NULLHANDLE, id::MainMenu);
    WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id::SelectionsMenu, FALSE));
    // The frame was created without a menu, so it has to be told to lay out its controls again.
    WinSendMsg(frame, WM_UPDATEFRAME);
    guiCheckViews(menu);
}

} // namespace

void guiCheckViews(HWND menu)
{
    // Sets or clears each of the four items, so the mark of the earlier choice goes too. With
    // ViewTree for the packages and ViewConfiguration for the files, those two are checked and the
    // other two are not.
    for (const ULONG view : {id::ViewTree, id::ViewDetails, id::ViewFiles, id::ViewConfiguration})
        WinCheckMenuItem(menu, view, view == G_browserViews.packages || view == G_browserViews.files);
}

bool guiSwitchPaneByKey(MPARAM mp1, MPARAM mp2)
{
    const os2::Key key(mp1, mp2);
    if (!key.isPress(VK_TAB) && !key.isPress(VK_BACKTAB))
        return false;
    const HWND packages = containerOf(G_browser.packagesPane);
    // With two panes, Tab and Backtab do the same. A focus that is on neither container goes to
    // the packages.
    WinSetFocus(WinQueryFocus() == packages ? containerOf(G_browser.filesPane) : packages);
    return true;
}

MRESULT gui_fnwpDBMainFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: return createPanes(hwnd);
    case WM_MINMAXFRAME: WinShowWindow(splitWindowOf(hwnd), !(pointerFrom<SWP>(mp1)->fl & SWP_MINIMIZE)); break;
    case WM_WINDOWPOSCHANGED: followSize(hwnd, *pointerFrom<SWP>(mp1)); break;
    case WM_COMMAND:
        if (takeCommand(mp1, mp2))
            return 0;
        break;
    case WM_CHAR:
        if (guiSwitchPaneByKey(mp1, mp2))
            return TRUE;
        break;
    case WM_CLOSE:
        // Passed on, WM_CLOSE makes WinDefWindowProc post WM_QUIT, which ends the loop in
        // guiDatabaseWindow.
        if (guiRefuseWhileWorking())
            return 0;
        break;
    }
    return guiMenuCommand(hwnd, msg, mp1, mp2, panel::Browser) ? 0 : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool guiDatabaseWindow()
{
    const Frame frame;
    if (!frame.exists())
        return false;
    // Declared after the frame, so that it ends while the window still exists.
    const MainWindowScope mainWindow(frame);
    winhAddToTasklist(frame, guiPointer(icon::Program));
    loadMenuBar(frame);
    // Comes before WinShowWindow, so that the frame appears at its saved place at once.
    winhRestoreWindowPos(frame, G_DvkGlobals.profile, GuiApplication, BrowserPositionKey, SWP_MOVE | SWP_SIZE);

    WinShowWindow(frame, TRUE);
    WinSetFocus(containerOf(G_browser.packagesPane));
    guiEndPleaseWait();

    for (QMSG message; WinGetMsg(&message);)
        WinDispatchMsg(&message);
    // Not on WM_CLOSE, since "Exit" ends the loop without one.
    winhSaveWindowPos(frame, G_DvkGlobals.profile, GuiApplication, BrowserPositionKey);
    return true;
}
