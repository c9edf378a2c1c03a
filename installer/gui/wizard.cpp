/*
 * Runs the main dialog, which shows the pages of an installation one at a time. guiMainWindow
 * loads the frame, builds a Wizard on it and posts the first page; gui_fnwpPages, the window
 * procedure of the frame and its pages, then passes messages to Wizard::running. Next and Back
 * post WM_TURN_TO_PAGE, upon which turnToPage runs any checks, keeps the history in G_DvkGlobals
 * and shows the page. When Next starts the installation, goOn ends the dialog with DID_OK, and
 * guiMainWindow returns true.
 */
#include "installer/gui/wizard.h"

#include "installer/engine/dvk_helpers.h"
#include "installer/gui/configure_page.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/drive_window.h"
#include "installer/gui/gui.h"
#include "installer/gui/package_page.h"
#include "installer/gui/readme_view.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/status_window.h"
#include "resources/dorvak/browser_ids.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>
#include <os2/fonts.h>
#include <os2/menus.h>

#include <utility>

namespace {

constexpr ULONG FirstPage = 1;
constexpr SHORT LastItemId = 500;
constexpr PCSZ NextArrow = " \x10";
/// Around the text of a button that has grown to hold it.
constexpr LONG ButtonPadding = 24;

// The dialog id serves twice: it names the template to load, and Wizard::dialog finds the page by
// it among the children of the frame.
struct PageKind {
    ULONG dialogId;
    ULONG helpPanel;
};

/// In the order of FEPageInfo::Type.
constexpr PageKind PageKinds[] = {
    {id::TextPage, panel::TextPage},
    {id::ReadmePage, panel::TextPage},
    {id::ContainerPage, panel::ContainerPage},
    {id::ConfigurePage, panel::ConfigurePage},
};

const PageKind& kindOf(const FEPageInfo& page)
{
    // Text is the first type and gives index 0, so a new type needs its row at the matching place
    // in the table.
    return PageKinds[page.type - FEPageInfo::Text];
}

// Looks for the page's own index, not its position in the list. The wizard keeps a pointer to the
// result, so the list must not change while it runs.
const FEPageInfo& findPage(ULONG index)
{
    const FEPageList* const pages = G_DvkGlobals.pPageInfoList;
    if (!pages)
        throw FEFatalErrorExcpt("G_DvkGlobals.pPageInfoList is NULL.");
    const auto page = std::ranges::find(*pages, index, &FEPageInfo::index);
    if (page == pages->end())
        throw FEFatalErrorExcpt(os2::format("Unable to find page %d in the installation profile. The \"<PAGE ...>\" "
                                            "tags always need to have an INDEX attribute, and there needs to be at "
                                            "least one page.",
                                            index));
    return *page;
}

/// All that the checks before installing depend on and the user can change.
using Choices = std::vector<std::pair<FEJobBase::Selection, BSString>>;

// Follows the order of the jobs, so two results are equal only if each package has kept its
// selection and target. goOn compares them to learn whether a check still holds.
Choices presentChoices()
{
    Choices choices;
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
        choices.emplace_back(job->getSelection(), job->getTarget());
    return choices;
}

bool confirmStart()
{
    ULONG toInstall, toDeinstall;
    dvkCountSelections(&toInstall, &toDeinstall, nullptr);
    msg::Parameters counts;
    // Only counts that are not 0 become parameters, to suit the question chosen below: 3 and 0
    // give the one parameter "3" and ConfirmInstall, 3 and 2 give "3", "2" and the combined
    // question.
    for (const ULONG count : {toInstall, toDeinstall})
        if (count)
            counts.push_back(std::to_string(count));
    const msg::Id question = !toDeinstall ? msg::ConfirmInstall
                             : !toInstall ? msg::ConfirmDeinstall
                                          : msg::ConfirmInstallAndDeinstall;
    return dvkMessageBox(msg::Dorvak, question, MB_YESNO | MB_QUERY, counts) == MBID_YES;
}

LONG textWidth(HWND hwnd)
{
    RECTL box{};
    const HPS space = WinGetPS(hwnd);
    GpiQueryTextBox(space, WinQueryWindowText(hwnd), &box);
    // Presentation spaces from WinGetPS come from a limited cache and must be given back.
    WinReleasePS(space);
    return box.width();
}

/// Back and Next. The script gives Next its title, so that grows to the left, as far as Cancel leaves room.
class ButtonRow {
public:
    // The positions are read once, before anything moves. As fitNext starts from them each time,
    // the growth for one page does not add to that for the next.
    explicit ButtonRow(HWND frame)
        : m_cancel(positionOf(WinWindowFromID(frame, id::CancelButton))),
          m_back(positionOf(WinWindowFromID(frame, id::BackButton))),
          m_next(positionOf(WinWindowFromID(frame, id::NextButton)))
    {}

    void show(const FEPageInfo& page) const
    {
        // The focus must not be on a button that is about to go.
        WinSetFocus(m_cancel.hwnd);
        WinSetWindowText(m_next.hwnd, (page.nextTitle.empty() ? guiString(str::Next) : page.nextTitle) + NextArrow);
        // Must follow the new title, whose width it measures.
        fitNext();
        WinShowWindow(m_back.hwnd, !G_DvkGlobals.history.empty());
        // A negative target means that no way leads on from this page; the focus then stays on
        // Cancel.
        WinShowWindow(m_next.hwnd, page.nextTarget >= 0);
        if (page.nextTarget >= 0)
            WinSetFocus(m_next.hwnd);
    }

private:
    void fitNext() const
    {
        const LONG gap = m_next.x - (m_back.x + m_back.cx);
        const LONG room = m_back.x - gap - (m_cancel.x + m_cancel.cx);
        // Say Cancel ends at 90, Back spans 200 to 280 and Next 290 to 370. The gap is 10 and the
        // room 200 - 10 - 90 = 100. A text of 100 needs 100 + 24 - 80 = 44 more, so Back moves to
        // 156 and Next to 246, still ending at 370. A short title gives 0, so Next never gets
        // narrower than in the template. The room must not be negative, as std::clamp needs its
        // bounds in order.
        const LONG growth = std::clamp(textWidth(m_next.hwnd) + ButtonPadding - m_next.cx, 0, room);
        WinSetWindowPos(m_back.hwnd, NULLHANDLE, m_back.x - growth, m_back.y, 0, 0, SWP_MOVE);
        WinSetWindowPos(m_next.hwnd, NULLHANDLE, m_next.x - growth, m_next.y, m_next.cx + growth, m_next.cy,
                        SWP_MOVE | SWP_SIZE);
    }

    // Where the template has them.
    const SWP m_cancel;
    const SWP m_back;
    const SWP m_next;
};

// Holds the state of the dialog between messages: the page shown, the choices that passed the
// checks and whether Next is being dealt with. It cannot be copied, since running points to the
// one object that receives the messages.
class Wizard {
public:
    explicit Wizard(HWND frame);
    Wizard(const Wizard&) = delete;
    ~Wizard() { running = nullptr; }

    /// Null while the windows are being made or destroyed.
    static inline Wizard* running = nullptr;

    void turnToPage(ULONG index, bool push);
    MRESULT command(MPARAM mp1, MPARAM mp2);
    MRESULT notify(MPARAM mp1, MPARAM mp2);
    MRESULT drawItem(const OWNERITEM& item) const;
    bool menuCommand(ULONG msg, MPARAM mp1, MPARAM mp2) const;

private:
    HWND loadPages() const;
    void setUpFrame() const;
    void placeWindows() const;

    HWND dialog(ULONG dialogId) const { return WinWindowFromID(m_frame, dialogId); }
    bool showsPackages() const { return m_page && m_page->type == FEPageInfo::Container; }
    void showPage();
    void showChoices();
    bool checkChoices();
    void goBack() const;
    void goOn();

    const HWND m_frame;
    const Dialog m_drives;
    const ButtonRow m_buttons;
    // Must stay below m_frame and m_drives: members are initialised in the order of their
    // declaration, and the constructor calls loadPages, which needs the frame, and passes on the
    // drive window.
    PackagePage m_packages;
    /// What the environment has not forbidden. A kind that the user switches off stays on offer.
    const ULONG m_offeredConfig = G_DvkGlobals.configFlags;
    const FEPageInfo* m_page = nullptr;
    /// What last passed the checks.
    std::optional<Choices> m_checked;
    /// Next has been pressed and not yet dealt with. A second press meanwhile would repeat its questions.
    bool m_goingOn = false;
};

Wizard::Wizard(HWND frame)
    : m_frame(frame), m_drives(frame, id::DriveDialog, gui_fnwpDriveInfo), m_buttons(frame),
      m_packages(loadPages(), m_drives)
{
    setUpFrame();
    placeWindows();
    // Comes last, so that messages sent while the windows are being made go to WinDefDlgProc and
    // not to a wizard that is half built.
    running = this;
}

/// Returns the package page.
HWND Wizard::loadPages() const
{
    // All pages are loaded at the start and stay children of the frame; showPage only changes
    // which of them is visible.
    for (const PageKind& kind : PageKinds) {
        const HWND page = guiLoadDlg(m_frame, m_frame, gui_fnwpPages, NULLHANDLE, kind.dialogId, nullptr);
        // A new view comes first in the Tab order.
        if (kind.dialogId == id::ReadmePage)
            guiMakeReadmeView(page);
        guiMakeTextView(page, id::Text);
    }
    return dialog(id::ContainerPage);
}

void Wizard::setUpFrame() const
{
    WinSetWindowText(m_frame, G_DvkGlobals.title.empty() ? "Dorvak" : "Dorvak: " + G_DvkGlobals.title);
    WinSendMsg(WinLoadMenu(m_frame, NULLHANDLE, id::MainMenu), MM_DELETEITEM, MPFROM2SHORT(id::ViewMenu, FALSE));
    // The menu was added to a finished frame, which has to arrange its parts again to make room
    // for it.
    WinSendMsg(m_frame, WM_UPDATEFRAME);
    winhAddToTasklist(m_frame, guiPointer(icon::Program));
}

/// The status window stands at the top left of the wizard and the drive window at its bottom left. The wizard leaves
/// the middle of the screen only as far as they need.
void Wizard::placeWindows() const
{
    winhCenterWindow(m_frame);
    const SWP frame = positionOf(m_frame);
    const LONG column = positionOf(m_drives).cx + WindowGap;
    const LONG rightmost = std::max(0, WinQuerySysValue(SV_CXSCREEN) - frame.cx);
    // On a screen 1024 wide, a frame of 600 is centred at 212. A drive window of 250 makes the
    // column 262, so x becomes 12 + 262 = 274 and the drive window stands at 12. On a screen 800
    // wide, x is held at 200 to keep the frame visible; the drive window then stands at 0 and
    // overlaps it.
    const LONG x = std::min(std::max(frame.x, WindowGap + column), rightmost);
    WinSetWindowPos(m_frame, NULLHANDLE, x, frame.y, 0, 0, SWP_MOVE);
    WinSetWindowPos(m_drives, NULLHANDLE, std::max(0, x - column), frame.y, 0, 0, SWP_MOVE);
    // The status window is placed relative to the frame, so the frame must have its final position
    // by now.
    guiPlaceStatusWindow(m_frame);
}

// Moving between pages

void Wizard::turnToPage(ULONG index, bool push)
{
    const bool forwards = push && m_page && index > m_page->index;
    // Only the way forwards from the package page is checked; going back or to a lower index is
    // free. If the checks refuse, the page and the history stay as they are.
    if (!(showsPackages() && forwards) || checkChoices()) {
        // Has to come before m_page changes, because showsPackages judges by it.
        if (showsPackages())
            m_packages.leave();
        // Back passes push as false, having already taken its page off the history. At the first
        // page there is none yet to remember.
        if (push && m_page)
            G_DvkGlobals.history.push_back(m_page->index);
        m_page = &findPage(index);
        showPage();
    }
    // Frees Next again for the press that posted this message, even if the checks have kept the
    // page.
    m_goingOn = false;
}

void Wizard::showPage()
{
    const HWND shown = dialog(kindOf(*m_page).dialogId);
    guiSetViewText(WinWindowFromID(shown, id::Text), m_page->text);
    WinEnableMenuItem(dialog(FID_MENU), id::SelectionsMenu, showsPackages());
    if (m_page->type == FEPageInfo::Readme)
        guiShowReadme(shown, *m_page);
    showChoices();
    m_buttons.show(*m_page);
    // The pages are switched only after the new one has been filled.
    for (const PageKind& kind : PageKinds)
        WinShowWindow(dialog(kind.dialogId), dialog(kind.dialogId) == shown);
    WinSetActiveWindow(m_frame);
}

// Also used after checks that failed, to show a selection that they may have changed. Text and
// readme pages have nothing to bring up to date.
void Wizard::showChoices()
{
    if (showsPackages())
        m_packages.enter();
    else if (m_page->type == FEPageInfo::Configure)
        guiShowConfigFlags(dialog(id::ConfigurePage), m_offeredConfig);
}

bool Wizard::checkChoices()
{
    // A script need not have a package page, which would have done this.
    guiCheckDriveSpace(m_drives);
    if (dvkCheckBeforeInstall(true)) {
        // Lets goOn skip the checks as long as the choices remain the same.
        m_checked = presentChoices();
        return true;
    }
    // The user may have had the selection put right.
    m_checked.reset();
    showChoices();
    // Here this serves to enable the steps in the status window anew, to suit the selection as it
    // is now.
    guiSetStatus(InstallStep::Collecting);
    return false;
}

void Wizard::goBack() const
{
    auto& history = G_DvkGlobals.history;
    if (history.empty())
        return;
    // The page is not to be pushed, or pressing Back again would return to the page just left.
    WinPostMsg(m_frame, WM_TURN_TO_PAGE, history.back(), FALSE);
    history.pop_back();
}

// Either posts the next page or, at the end of the script, starts the installation. An empty
// m_checked equals no choices, so without an earlier pass the checks always run, and the question
// comes only after they have passed.
void Wizard::goOn()
{
    // The exchange sets the flag and returns its old value: the first press gets false and goes
    // on, a second one gets true and is dropped.
    if (!m_page || std::exchange(m_goingOn, true))
        return;
    // Targets above StartInstallation are page indexes. The flag stays set on this way, and
    // turnToPage clears it when the message arrives.
    if (m_page->nextTarget > FEPageInfo::StartInstallation) {
        WinPostMsg(m_frame, WM_TURN_TO_PAGE, m_page->nextTarget, TRUE);
        return;
    }
    // The checks refuse an empty selection.
    if ((m_checked == presentChoices() || checkChoices()) && confirmStart())
        WinDismissDlg(m_frame, DID_OK);
    m_goingOn = false;
}

// Messages

MRESULT Wizard::command(MPARAM mp1, MPARAM mp2)
{
    // A command from the keyboard would leave it standing over the next page or box.
    m_packages.hideTip();
    switch (const USHORT commandId = SHORT1FROMMP(mp1)) {
    case id::BackButton: goBack(); break;
    case id::NextButton: goOn(); break;
    case id::CreateCIDFile: guiCreateCIDFile(m_frame); break;
    case id::SelectDefault:
    case id::SelectRepair:
    case id::SelectUpdate:
    case id::SelectAll:
    case id::SelectDeinstall: m_packages.applyPreset(commandId); break;
    default:
        // What the menu does not accept either, such as Cancel, is taken as the wish to leave.
        if (!menuCommand(WM_COMMAND, mp1, mp2))
            guiConfirmExit(m_frame);
    }
    // The command must not reach WinDefDlgProc, which would dismiss the dialog.
    return 0;
}

MRESULT Wizard::notify(MPARAM mp1, MPARAM mp2)
{
    const USHORT item = SHORT1FROMMP(mp1);
    const USHORT code = SHORT2FROMMP(mp1);
    // The ids in this range belong to the configuration page, and everything else goes to the
    // package page. A double click counts as well, so that the second of two quick clicks on a box
    // is not missed.
    if (item < id::UpdateConfigSys || item > id::CreateObjects)
        m_packages.notify(item, code, mp2);
    else if (code == BN_CLICKED || code == BN_DBLCLICKED)
        guiTakeConfigFlags(dialog(id::ConfigurePage));
    return 0;
}

/// The container draws the texts.
MRESULT Wizard::drawItem(const OWNERITEM& item) const
{
    m_packages.drawIcons(item);
    return FALSE;
}

bool Wizard::menuCommand(ULONG msg, MPARAM mp1, MPARAM mp2) const
{
    // Help follows the page shown; before the first one it is that of a text page.
    return guiMenuCommand(m_frame, msg, mp1, mp2, m_page ? kindOf(*m_page).helpPanel : panel::TextPage);
}

// Runs for the frame and for each page, as all of them are loaded with gui_fnwpPages.
MRESULT initialise(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const MRESULT result = WinDefDlgProc(hwnd, WM_INITDLG, mp1, mp2);
    guiSetControlsFont(hwnd, 0, LastItemId);
    return result;
}

} // namespace

// May be called only while a wizard is running, as the pointer is used without a test.
void guiTurnToPage(ULONG index, bool push)
{
    Wizard::running->turnToPage(index, push);
}

MRESULT gui_fnwpPages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Comes before the look at running, which is still null while the dialogs are being loaded.
    if (msg == WM_INITDLG)
        return initialise(hwnd, mp1, mp2);
    Wizard* const wizard = Wizard::running;
    // Without a wizard WM_NULL matches no case, so the message gets the default treatment.
    switch (wizard ? msg : WM_NULL) {
    case WM_TURN_TO_PAGE: guiTurnToPage(static_cast<ULONG>(mp1), mp2); return 0;
    case WM_COMMAND: return wizard->command(mp1, mp2);
    case WM_CONTROL: return wizard->notify(mp1, mp2);
    case WM_DRAWITEM: return wizard->drawItem(*pointerFrom<OWNERITEM>(mp2));
    case WM_HELP: return wizard->menuCommand(msg, mp1, mp2);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

bool guiMainWindow()
{
    // The optional lets the frame be made inside the try block and live on after it.
    std::optional<Dialog> frame;
    try {
        frame.emplace(HWND_DESKTOP, id::WizardDialog, gui_fnwpPages);
    } catch (const FEFatalErrorExcpt&) {
        guiMessageBox("Dorvak Error", "The main window could not be loaded. ", MB_OK | MB_WARNING);
        dvkNoteFailure();
        return false;
    }
    const MainWindowScope mainWindow(*frame);
    // Declared after the frame and so destroyed before it: running is null again by the time the
    // frame's last messages arrive.
    Wizard wizard(*frame);
    guiEndPleaseWait();
    // Posted, so that the first page is turned to once run dispatches messages. With push false
    // and no page shown yet, neither the checks nor the history are touched.
    WinPostMsg(*frame, WM_TURN_TO_PAGE, FirstPage, FALSE);
    return frame->run() == DID_OK;
}
