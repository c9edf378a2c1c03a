/*
 * Builds the main window with two containers in a split window, runs its message loop and keeps
 * track of the rows that commands act on. Once the window's data is attached, the object thread is
 * released and answers with OWM_OBJECTHWND; startViews then has it set up the containers, which
 * stay disabled until OWM_INITDONE. Selecting a package asks the object thread for its files, and
 * menu items go to runCommand.
 */
#include "builder/gui/main_window.h"

#include "builder/gui/settings.h"
#include "builder/gui/texts.h"
#include "resources/dvcpm/ids.h"
#include "rtl/helpers/controls/cctl_split.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/frames.h>
#include <os2/menus.h>

#include <memory>
#include <utility>

namespace {

// FCF_MENU and FCF_ICON load resources under the frame's id, id::MainWindow; without them the
// frame can't be created.
constexpr ULONG FrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_SHELLPOSITION |
                             FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON;
constexpr ULONG SmallestPane = 10;

MRESULT fitSplitWindow(const MAINWNDDATA& data)
{
    RECTL area{};
    WinQueryWindowRect(data.client, &area);
    WinSetWindowPos(data.splitWindow, HWND_TOP, 0, 0, area.width(), area.height(), SWP_MOVE | SWP_SIZE);
    return 0;
}

CNRVIEW createView(HWND client, ULONG containerId, ULONG menuId)
{
    const HWND container = WinCreateWindow(client, WC_CONTAINER, G_Texts.packages, WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                                           client, HWND_TOP, containerId);
    return {.popupMenu = WinLoadMenu(container, NULLHANDLE, menuId), .container = container};
}

void createPanes(MAINWNDDATA& data)
{
    data.packagesView = createView(data.client, id::PackagesContainer, id::packagesPopup::Menu);
    data.filesView = createView(data.client, id::FileContainer, id::filesPopup::Menu);
    const SPLITCDATA split{id::SplitWindow, SPLIT_PERCENTAGE, settings::splitPosition(),
                           SmallestPane,    SmallestPane,     data.client};
    data.splitWindow = ctlCreateSplitWindow(data.anchorBlock, &split);
    WinSendMsg(data.splitWindow, CTLM_SETSPLITPANES, data.packagesView.container, data.filesView.container);
    // fnwpMain can't act on WM_SIZE until the window's data is attached, so the first fit is done
    // here.
    fitSplitWindow(data);
    ctlUpdateSplitWindow(data.splitWindow);
}

void enableContainers(const MAINWNDDATA& data, bool enable)
{
    WinEnableWindow(data.packagesView.container, enable);
    WinEnableWindow(data.filesView.container, enable);
}

void enableItems(const CNRVIEW& view, std::initializer_list<USHORT> items, bool enable)
{
    for (const USHORT item : items)
        WinEnableMenuItem(view.popupMenu, item, enable);
}

MRESULT startViews(MAINWNDDATA& data, HWND objectWindow)
{
    data.objectWindow = objectWindow;
    enableContainers(data, false);
    // Posted ahead of the held-back commands: runCommand waits for the object thread's earlier
    // messages, so the first command finds the containers set up.
    WinPostMsg(objectWindow, OWM_INIT, MPFROMP(&data.packagesView), MPFROMP(&data.filesView));
    for (const USHORT command : std::exchange(data.earlyCommands, {}))
        WinPostMsg(data.client, WM_COMMAND, command);
    return 0;
}

MRESULT openViews(const MAINWNDDATA& data)
{
    enableContainers(data, true);
    // AddMenu stays off until followSelection sees a package selected; openPopup sets the other
    // two each time the menu opens.
    enableItems(data.filesView, {id::filesPopup::Remove, id::filesPopup::AddMenu, id::filesPopup::EditPath}, false);
    return 0;
}

void openPopup(const MAINWNDDATA& data, const CNRVIEW& view, PRECORDCORE row, std::initializer_list<USHORT> rowItems)
{
    enableItems(view, rowItems, row != nullptr);
    cnrhShowContextMenu(view.container, row, view.popupMenu, data.client);
}

MRESULT closePopup(const MAINWNDDATA& data, HWND menu)
{
    // WM_MENUEND comes for submenus and the menu bar too, so only the popup's own handle takes the
    // source emphasis off. A null row stands for the whole container.
    const auto unmark = [menu](const CNRVIEW& view, PRECORDCORE row) {
        if (menu == view.popupMenu)
            WinSendMsg(view.container, CM_SETRECORDEMPHASIS, MPFROMP(row), MPFROM2SHORT(FALSE, CRA_SOURCE));
    };
    unmark(data.packagesView, data.contextPackage);
    unmark(data.filesView, data.contextFile);
    return 0;
}

void followSelection(MAINWNDDATA& data, const NOTIFYRECORDEMPHASIS& change)
{
    // The mask tells which attributes changed and flRecordAttr which are now set. CRA_SELECTED in
    // both means just selected; in the mask alone it means that the row lost the selection, and
    // the old package stays current.
    const bool selected = change.pRecord && change.fEmphasisMask & change.pRecord->flRecordAttr & CRA_SELECTED;
    if (!selected || change.pRecord == data.currentPackage)
        return;
    data.currentPackage = static_cast<PackageRow*>(change.pRecord);
    if (const PACKAGERECORD* package = data.recordOf(data.currentPackage))
        postRequest(data.objectWindow, OWM_FILLFILES,
                    {.requester = data.client,
                     .target = data.filesView.container,
                     .object = &package->files,
                     .emptyFirst = true});
    enableItems(data.filesView, {id::filesPopup::AddMenu}, true);
}

MRESULT notified(MAINWNDDATA& data, MPARAM controlAndCode, MPARAM details)
{
    // mp1 holds the control's id in its low half and the notification code in the high half, so
    // one case label tests both.
    switch (controlAndCode) {
    case MPFROM2SHORT(id::PackagesContainer, CN_EMPHASIS):
        followSelection(data, *pointerFrom<NOTIFYRECORDEMPHASIS>(details));
        break;
    case MPFROM2SHORT(id::PackagesContainer, CN_CONTEXTMENU):
        data.contextPackage = pointerFrom<PackageRow>(details);
        openPopup(data, data.packagesView, data.contextPackage, {id::packagesPopup::Remove, id::packagesPopup::Edit});
        break;
    case MPFROM2SHORT(id::FileContainer, CN_CONTEXTMENU):
        data.contextFile = pointerFrom<FileRow>(details);
        data.contextFileRecord = data.contextFile ? data.contextFile->file : nullptr;
        openPopup(data, data.filesView, data.contextFile, {id::filesPopup::Remove, id::filesPopup::EditPath});
        break;
    }
    return 0;
}

/// Tab leads from one container to the other.
MRESULT keyPressed(const MAINWNDDATA& data, os2::Key key)
{
    if (!key.isPress(VK_TAB) && !key.isPress(VK_BACKTAB))
        return FALSE;
    // With two stops, forward and backward lead to the same place. If neither container has the
    // focus, the packages get it.
    const bool inPackages = WinQueryFocus() == data.packagesView.container;
    return WinSetFocus((inPackages ? data.filesView : data.packagesView).container);
}

MRESULT command(MAINWNDDATA& data, USHORT item)
{
    // Without the object window a command couldn't post its requests, so it waits in earlyCommands
    // until startViews posts it again.
    if (data.objectWindow)
        runCommand(data, item);
    else
        data.earlyCommands.push_back(item);
    return 0;
}

} // namespace

MRESULT fnwpMain(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (auto* data = os2::windowData<MAINWNDDATA>(hwnd))
        switch (msg) {
        case WM_SIZE: return fitSplitWindow(*data);
        case OWM_OBJECTHWND: return startViews(*data, HWNDFROMMP(mp1));
        case OWM_INITDONE: return openViews(*data);
        case WM_CONTROL: return notified(*data, mp1, mp2);
        case WM_MENUEND: return closePopup(*data, HWNDFROMMP(mp2));
        case WM_CHAR: return keyPressed(*data, {mp1, mp2});
        case WM_COMMAND: return command(*data, SHORT1FROMMP(mp1));
        }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MainLoopResult mainWindowLoop(HAB anchorBlock, HEV mainWindowReady, OBJTHREADDATA& objectThread)
{
    // Not on the stack, which a trap gives up while the object thread still runs.
    const auto data = std::make_unique<MAINWNDDATA>();
    data->anchorBlock = anchorBlock;
    if (WinRegisterClass(G_Texts.mainTitle, fnwpMain, CS_SIZEREDRAW, sizeof(PVOID)))
        data->frame = WinCreateStdWindow(HWND_DESKTOP, 0, FrameFlags, G_Texts.mainTitle, G_Texts.mainTitle, 0,
                                         NULLHANDLE, id::MainWindow, &data->client);
    // mainWindowReady hasn't been posted at this point; stopObjectThread posts it itself and can
    // so still end a waiting thread.
    if (!data->frame)
        return MainLoopResult::NoWindow;
    settings::restoreWindowPosition(data->frame);
    createPanes(*data);

    // The data and mainClient must be in place before the semaphore is posted, since the object
    // thread then posts OWM_OBJECTHWND to that window at once.
    WinSetWindowPtr(data->client, QWL_USER, data.get());
    objectThread.mainClient = data->client;
    DosPostEventSem(mainWindowReady);
    for (QMSG message{}; WinGetMsg(&message);)
        WinDispatchMsg(&message);
    // Before the window goes, because requests still being worked off use its containers and
    // records.
    stopObjectThread(objectThread);

    settings::saveWindowPosition(data->frame);
    settings::saveSplitPosition(ctlQuerySplitPos(data->splitWindow));
    WinDestroyWindow(data->frame);
    return MainLoopResult::Done;
}
