/*
 * Drives the helpers for menus, sliders, spin buttons, list boxes, scrolling, notebooks and
 * dialogs against real controls. Dialogs loaded by show() use record() as their procedure, which
 * stores control, command and scroll messages in one shared list instead of passing them on. Tests
 * act on a control as a user would, then compare that list or the control's own state. Since the
 * list is shared, show() empties it once a dialog has settled, and some tests empty it again
 * before a step.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/rtl/winh/ids.h"
#include "tests/support/controls.h"
#include "tests/support/system.h"

#include <os2/menus.h>
#include <os2/notebook.h>
#include <os2/sliders.h>

namespace {

using Texts = std::vector<std::string>;
using test::placeOf;
using test::Window;

struct Message {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;

    // Lets a whole list of received messages be compared with an expected one.
    bool operator==(const Message&) const = default;
};

std::vector<Message> received;
// record() reads this while a key press is being handled, so a test must set it before pressing.
LONG grid = 0;

// Recorded messages end here with 0. In particular, WM_COMMAND never reaches the default dialog
// procedure, so pressing OK doesn't dismiss a dialog under test.
MRESULT record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL && msg != WM_COMMAND && msg != WM_VSCROLL && msg != WM_HSCROLL)
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    received.push_back({msg, mp1, mp2});
    // Snapping happens within the notification, as it would in an application. The high word tells
    // the helper which way the button went.
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == id::Delay)
        winhSnapSpinValue(hwnd, id::Delay, grid, SHORT2FROMMP(mp1));
    return 0;
}

Message notification(USHORT id, USHORT code, LONG value)
{
    return {WM_CONTROL, MPFROM2SHORT(id, code), MPFROMLONG(value)};
}

// The list is cleared last, because loading and showing a dialog may already send notifications
// that no test wants to count.
HWND show(ULONG id)
{
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, record, NULLHANDLE, id, nullptr);
    WinShowWindow(dialog, TRUE);
    test::dispatchMessages();
    received.clear();
    return dialog;
}

class WinhControls : public test::WindowTest {
protected:
    const Window m_dialog = show(id::Settings);
};

// An item id of 0 creates a submenu without a first item, hence the count of 0 under "~Edit". The
// results of adding are positions: Quit lands at 1, and the separator then takes 1 and pushes it
// down.
TEST_F(WinhControls, BuildsAMenuThatWorks)
{
    const HWND bar =
        WinCreateWindow(m_dialog, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, m_dialog, HWND_TOP, FID_MENU);
    const HWND file = winhAddSubmenu(bar, MIT_END, 20, "~File", MIS_TEXT, 21, "~Open... now...", MIS_TEXT, 0);
    const HWND empty = winhAddSubmenu(bar, MIT_END, 30, "~Edit", MIS_TEXT, 0, "Unused", MIS_TEXT, 0);
    // The menu joined the frame after its creation, so the frame must be told to arrange its
    // controls anew.
    WinSendMsg(m_dialog, WM_UPDATEFRAME);
    EXPECT_EQ(WinQueryWindowUShort(file, QWS_ID), 20);
    EXPECT_EQ(WinSendMsg(empty, MM_QUERYITEMCOUNT), 0u);
    EXPECT_EQ(winhAddMenuItem(file, MIT_END, 23, "~Quit", MIS_TEXT, 0), 1);
    EXPECT_EQ(winhAddMenuSeparator(file, 1, 22), 1);
    EXPECT_EQ(winhAddMenuItem(NULLHANDLE, 0, 24, "Lost", MIS_TEXT, 0), MIT_ERROR);

    // Stripping removes the first ellipsis only: "~Open... now..." becomes "~Open now...". "!" is
    // then added directly, "F2" after a tab, and "F3" after a blank because a tab is already
    // there. The calls name the bar although item 21 sits in its submenu, so the search has to
    // descend.
    winhStripMenuEllipsis(bar, 21);
    winhExtendMenuItemText(bar, 21, "!", FALSE);
    winhExtendMenuItemText(bar, 21, "F2", TRUE);
    winhExtendMenuItemText(bar, 21, "F3", TRUE);
    EXPECT_EQ(heap::take(winhGetMenuItemText(file, 21)), "~Open now...!\tF2 F3");
    EXPECT_EQ(winhGetMenuItemText(file, 22), nullptr);
    EXPECT_FALSE(winhExtendMenuItemText(file, 99, "F4", TRUE));

    RECTL quit, found;
    WinSendMsg(file, MM_QUERYITEMRECT, 23, MPFROMP(&quit));
    // A rectangle's top edge is exclusive, so the highest point inside lies one below it.
    const POINTL inside{quit.xLeft, quit.yTop - 1}, outside{-1, -1};
    EXPECT_EQ(winhFindMenuItemAtPoint(file, &inside, &found), 23);
    EXPECT_EQ(found, quit);
    EXPECT_EQ(winhFindMenuItemAtPoint(file, &outside, &found), -1);

    m_dialog.chooseMenu({"File", "Quit"});
    EXPECT_EQ(received, (std::vector<Message>{{WM_COMMAND, 23, CMDSRC_MENU}}));
}

TEST_F(WinhControls, ASliderTakesAControlsPlaceAndFollowsTheUser)
{
    const RECTL place = placeOf(m_dialog[id::Volume]);
    // The slider inherits the id as well as the place, which is why looking up Volume finds it
    // from now on.
    const Window slider = winhSwapInSlider(m_dialog, m_dialog, HWND_TOP, id::Volume, 0, 11);
    EXPECT_EQ(m_dialog[id::Volume], slider);
    EXPECT_EQ(placeOf(slider), place);
    EXPECT_EQ(WinQueryWindowULong(slider, QWL_STYLE), WS_VISIBLE | 0x0A020000);
    EXPECT_EQ(winhSwapInSlider(m_dialog, m_dialog, HWND_TOP, 999, 0, 11), NULLHANDLE);

    // Eleven positions run from 0 to 10. Dragging to the right edge reports tracking and then the
    // change to 10, and the key takes it to 9.
    slider.drag({5, 10}, {place.width(), 10});
    slider.press("Left");
    EXPECT_EQ(received,
              (std::vector{notification(id::Volume, SLN_SLIDERTRACK, 10), notification(id::Volume, SLN_CHANGE, 10),
                           notification(id::Volume, SLN_CHANGE, 9)}));
    // 11 is one past the last position. It is refused, and the value stays at 9.
    EXPECT_FALSE(WinSendMsg(slider, SLM_SETVALUE, 11));
    EXPECT_EQ(WinSendMsg(slider, SLM_QUERYVALUE), 9u);

    // Placed directly behind the first slider, this one is the next stop for Tab. The Up key then
    // raises it from 0 to 1.
    const Window upright = winhSwapInSlider(m_dialog, m_dialog, slider, id::Level, SLS_VERTICAL, 5);
    slider.press("Tab, Up");
    EXPECT_EQ(WinSendMsg(upright, SLM_QUERYVALUE), 1u);
}

TEST_F(WinhControls, TicksGetTheirSizes)
{
    const Window slider = winhSwapInSlider(m_dialog, m_dialog, HWND_TOP, id::Volume, 0, 11);
    const RECTL place = placeOf(slider);
    // Counts the ticks along a single row of pixels near the top. It works because a tick is one
    // pixel wide, and because those of size 6 reach this row.
    const auto ticksShown = [&] {
        const LONG y = place.height() - 9;
        const LONG ink = WinQuerySysColor(SYSCLR_WINDOWSTATICTEXT);
        int count = 0;
        for (LONG x = 0; x < place.width(); ++x)
            count += slider.pixel({x, y}) == ink;
        return count;
    };
    EXPECT_EQ(ticksShown(), 11);
    // The two numbers are the first tick and the step. 0 with step 5 gives 0, 5 and 10; 1 with
    // step 5 gives 1 and 6, as 11 is out of range; step 0 means tick 4 alone.
    const struct {
        ULONG which;
        int shown;
    } cases[] = {{MPFROM2SHORT(0, 5), 3}, {MPFROM2SHORT(1, 5), 2}, {MPFROM2SHORT(4, 0), 1}};
    for (const auto& c : cases) {
        // Here 0 stands for all ticks, not for tick 0. Each case therefore starts with none
        // showing and counts only its own.
        EXPECT_TRUE(winhSetTickSizes(slider, 0, 0));
        EXPECT_TRUE(winhSetTickSizes(slider, c.which, 6));
        EXPECT_EQ(ticksShown(), c.shown) << c.which;
    }
    EXPECT_FALSE(winhSetTickSizes(m_dialog[DID_OK], MPFROM2SHORT(0, 5), 6));
}

TEST_F(WinhControls, ACircularSliderTurns)
{
    // The range is -50 to 50 with a small step of 5, so two presses of Left from 0 give -10.
    // WS_CLIPSIBLINGS is handed in but does not show up in the resulting style.
    const Window dial =
        winhSwapInCircularSlider(m_dialog, m_dialog, HWND_TOP, id::Balance, WS_CLIPSIBLINGS, -50, 50, 5, 10);
    EXPECT_EQ(WinQueryWindowULong(dial, QWL_STYLE), WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(dial.text(), "dummy");
    WinSetFocus(dial);
    dial.press("Left, Left");
    EXPECT_EQ(received.back(), notification(id::Balance, CSN_CHANGED, -10));

    const RECTL place = placeOf(dial);
    // A point to the right of the centre, a quarter turn from the top, stands for about 30. Pixels
    // give the angle only roughly, hence the tolerance of 2.
    dial.click({place.width() * 3 / 4, place.height() / 2});
    EXPECT_NEAR(LONGFROMMP(WinSendMsg(dial, CSM_QUERYVALUE)), 30, 2);
    EXPECT_EQ(SHORT2FROMMP(received.back().mp1), CSN_CHANGED);
}

TEST_F(WinhControls, ASpinButtonSnapsToItsGrid)
{
    const Window spin = m_dialog[id::Delay];
    EXPECT_FALSE(winhSetupSpinButton(m_dialog, 999, 0, 1, 0));
    WinSetFocus(spin);
    // With a grid of 10, Up takes 20 to 21 and snaps on to 30, while Down takes it to 19 and then
    // to 10. From 90 the next grid value would be 100, beyond 95, so the value wraps to the lower
    // limit -35 although that is off the grid; -30 wraps to 95 likewise. A grid of 0 turns
    // snapping off.
    const struct {
        LONG grid, from;
        PCSZ key, to;
    } cases[] = {{10, 20, "Up", "30"},     {10, 20, "Down", "10"}, {10, 90, "Up", "-35"}, {10, -30, "Down", "95"},
                 {10, -10, "Down", "-20"}, {10, -10, "Up", "0"},   {0, 20, "Up", "21"}};
    for (const auto& c : cases) {
        grid = c.grid;
        // Setting up again gives each case its own start value, so no case depends on the one
        // before.
        EXPECT_TRUE(winhSetupSpinButton(m_dialog, id::Delay, -35, 95, c.from));
        spin.press(c.key);
        EXPECT_EQ(spin.text(), c.to) << c.from << ' ' << c.key;
    }

    grid = 10;
    spin.replaceText("4x7");
    // The stray letter is dropped, leaving 47. SPBN_CHANGE is no arrow press, so the value isn't
    // snapped.
    EXPECT_EQ(winhSnapSpinValue(m_dialog, id::Delay, grid, SPBN_CHANGE), 47);
    const RECTL place = placeOf(spin);
    // Hits the upper arrow at the right edge: 47 goes to 48 and snaps to 50.
    spin.click({place.width() - 6, place.height() - 5});
    EXPECT_EQ(spin.text(), "50");
    // Return in the spin button has to reach the dialog's default button.
    spin.press("Return");
    EXPECT_EQ(received.back(), (Message{WM_COMMAND, DID_OK, CMDSRC_PUSHBUTTON}));
}

TEST_F(WinhControls, ListItemsMoveWithTheirHandlesAndAreNeverLost)
{
    const Window offered = m_dialog[id::Offered], chosen = m_dialog[id::Chosen];
    for (const PCSZ text : {"a", "b", "c", ""})
        WinSendMsg(offered, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(text));
    WinSendMsg(offered, LM_SETITEMHANDLE, 1, 77);

    // Takes "b" with its handle 77 to the other list and, because of the last argument, selects it
    // there.
    EXPECT_TRUE(winhTransferLboxItem(offered, 1, chosen, LIT_END, TRUE));
    EXPECT_EQ(heap::take(winhGetLboxItemText(chosen, 0)), "b");
    EXPECT_EQ(WinSendMsg(chosen, LM_QUERYITEMHANDLE, 0), 77u);
    EXPECT_EQ(WinSendMsg(chosen, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST)), 0u);
    // Moving within one list works too: "a", "c", "" becomes "c", "a", "".
    EXPECT_TRUE(winhTransferLboxItem(offered, 1, offered, 0, FALSE));
    // Three refusals follow: an item without text, an index past the end, and a target that is no
    // list box. In each case the source must keep its item, which the comparison below verifies.
    EXPECT_FALSE(winhTransferLboxItem(offered, 2, chosen, 0, FALSE));
    EXPECT_FALSE(winhTransferLboxItem(offered, 9, chosen, 0, FALSE));
    EXPECT_FALSE(winhTransferLboxItem(offered, 0, m_dialog[DID_OK], 0, FALSE));
    EXPECT_EQ(test::listItems(offered), (Texts{"c", "a", ""}));

    EXPECT_EQ(winhLboxSelectAll(offered, TRUE), 3u);
    // Asks for the next selected item after 1. Getting 2 shows that several items are selected at
    // once.
    EXPECT_EQ(WinSendMsg(offered, LM_QUERYSELECTION, 1), 2u);
    winhLboxSelectAll(offered, FALSE);
    EXPECT_EQ(WinSendMsg(offered, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST)), MPFROMLONG(LIT_NONE));
}

TEST_F(WinhControls, CursorKeysScroll)
{
    // List boxes stand in for scroll bars, as only their ids and their enabled state matter here.
    const Window vertical = m_dialog[id::Offered], horizontal = m_dialog[id::Chosen];
    const auto press = [&](USHORT key, USHORT flags) {
        received.clear();
        // 70 and 90 are the furthest vertical and horizontal positions. Ctrl+PageDown jumps to the
        // first, End to the second.
        return winhScrollByKey(m_dialog, vertical, horizontal, flags, MPFROM2SHORT(0, key), 70, 90);
    };
    const struct {
        USHORT key, shift;
        ULONG msg;
        USHORT position, command;
    } cases[] = {
        {VK_UP, KC_CTRL, WM_VSCROLL, 0, SB_LINEUP},           {VK_RIGHT, 0, WM_HSCROLL, 0, SB_LINERIGHT},
        {VK_PAGEDOWN, 0, WM_VSCROLL, 0, SB_PAGEDOWN},         {VK_PAGEDOWN, KC_CTRL, WM_VSCROLL, 70, SB_SLIDERPOSITION},
        {VK_HOME, KC_CTRL, WM_VSCROLL, 0, SB_SLIDERPOSITION}, {VK_END, 0, WM_HSCROLL, 90, SB_SLIDERPOSITION},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(press(c.key, KC_VIRTUALKEY | c.shift));
        const Message expected{c.msg, c.msg == WM_VSCROLL ? id::Offered : id::Chosen,
                               MPFROM2SHORT(c.position, c.command)};
        EXPECT_EQ(received, std::vector{expected}) << c.key;
    }
    // A key counts only when flagged as a virtual key, and F1 is none that scrolls. Both are left
    // to the caller.
    EXPECT_FALSE(press(VK_UP, KC_CHAR));
    EXPECT_FALSE(press(VK_F1, KC_VIRTUALKEY));
    // A released key, or one whose bar is disabled, is still claimed but scrolls nothing. The
    // press must stand left of &&, since it clears and refills the list that is checked next.
    EXPECT_TRUE(press(VK_UP, KC_VIRTUALKEY | KC_KEYUP) && received.empty());
    WinEnableWindow(vertical, FALSE);
    EXPECT_TRUE(press(VK_UP, KC_VIRTUALKEY) && received.empty());
}

TEST_F(WinhControls, RangesTextsAndParametersApply)
{
    // The range follows the order of the controls in the dialog, not their numbers, as DID_OK is
    // lower than Offered. It covers Offered, Chosen and OK, and leaves Delay before it alone.
    EXPECT_EQ(winhEnableIdRange(m_dialog, id::Offered, DID_OK, FALSE), 3u);
    EXPECT_EQ(winhEnableIdRange(m_dialog, id::Chosen, id::Chosen, TRUE), 1u);
    EXPECT_EQ(winhEnableIdRange(m_dialog, 999, DID_OK, TRUE), 0u);
    EXPECT_TRUE(m_dialog[id::Delay].isEnabled() && m_dialog[id::Chosen].isEnabled());
    EXPECT_FALSE(m_dialog[id::Offered].isEnabled() || m_dialog[DID_OK].isEnabled());

    // Only the first match is replaced: "Settings" keeps its second "t". A text that isn't found
    // makes the call fail.
    EXPECT_TRUE(winhSubstWindowText(m_dialog, "t", "--"));
    EXPECT_FALSE(winhSubstWindowText(m_dialog, "x", "y"));
    EXPECT_EQ(m_dialog.text(), "Se--tings");
    EXPECT_TRUE(winhSubstWindowText(m_dialog, "Se--tings", ""));
    EXPECT_EQ(m_dialog.text(), "");

    // The block starts as null, and the first append creates it. Ownership passes to the heap
    // block only after the last append, because each call gets the pointer's address and may
    // change it.
    PRESPARAMS* block = nullptr;
    const LONG green = 0x00FF00;
    EXPECT_FALSE(winhAppendPresParam(nullptr, PP_BACKGROUNDCOLOR, sizeof green, &green));
    EXPECT_TRUE(winhAppendPresParam(&block, PP_FONTNAMESIZE, sizeof "8.Helv", "8.Helv"));
    EXPECT_TRUE(winhAppendPresParam(&block, PP_BACKGROUNDCOLOR, sizeof green, &green));
    const heap::Block<PRESPARAMS> owner(block);
    // Each parameter takes 4 bytes for its id and 4 for its size, then its data: 8 + 7 for
    // "8.Helv" with its closing zero, and 8 + 4 for the colour, 27 in all. The count leaves itself
    // out.
    EXPECT_EQ(block->cb, 27u);
    const Window text = WinCreateWindow(m_dialog, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 5, 5, m_dialog, HWND_TOP,
                                        0, nullptr, block);
    EXPECT_EQ(heap::take(winhGetFontParam(text)), "8.Helv");
    EXPECT_EQ(text.pixel({2, 2}), green);
}

using WinhDialogs = test::WindowTest;

TEST_F(WinhDialogs, NotebookButtonsStandBelowTheirPage)
{
    const Window book = Window(show(id::Book))[id::Book];
    const auto addPage = [&](PCSZ tab) {
        const HWND page = WinLoadDlg(book, book, record, NULLHANDLE, id::Page, nullptr);
        const MRESULT pageId =
            WinSendMsg(book, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_LAST));
        WinSendMsg(book, BKM_SETTABTEXT, pageId, MPFROMP(tab));
        WinSendMsg(book, BKM_SETPAGEWINDOWHWND, pageId, page);
        test::dispatchMessages();
        return Window(page);
    };
    const Window first = addPage("First"), plain = addPage("Plain");
    const LONG buttonHeight = placeOf(first[id::Undo]).height();
    // The page has no button for the id below Undo, so there is nothing to move and the call
    // reports that.
    EXPECT_FALSE(winhUseNotebookButtons(plain, id::Undo - 1, 0));
    EXPECT_TRUE(winhUseNotebookButtons(first, id::Default, 24));
    test::dispatchMessages();
    // The space that the buttons took inside the page is gone, and the field now stands on its
    // lower edge.
    EXPECT_EQ(placeOf(first[id::Field]).yBottom, 0);

    // Clicks three pixels above the notebook's lower edge, outside the page itself. The result is
    // the command of the button found there, or 0 if no message arrives.
    const auto commandFromBelowThePage = [&] {
        received.clear();
        book.click({placeOf(first).xLeft + 20, 3});
        return received.empty() ? 0 : received.back().mp1;
    };
    EXPECT_GE(placeOf(first).yBottom, buttonHeight / 2);
    EXPECT_EQ(commandFromBelowThePage(), id::Undo);
    // The buttons have left the page's area but must stay within reach of the keyboard.
    first.press("Tab, Space");
    EXPECT_EQ(received.back().mp1, id::Default);

    // The buttons belong to one page. Turning to the other must hide them and give it the full
    // height, and turning back must bring them up again.
    test::choosePage(book, 1);
    EXPECT_EQ(placeOf(plain).yBottom, 0);
    EXPECT_EQ(commandFromBelowThePage(), 0u);
    test::choosePage(book, 0);
    EXPECT_EQ(commandFromBelowThePage(), id::Undo);
}

TEST_F(WinhDialogs, ADialogRunsInTheMiddleOfTheScreen)
{
    const auto run = [](ULONG id) {
        return winhRunCenteredDlg(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, id, nullptr);
    };
    // The dialog is modal and holds up its caller, so the steps that answer it go in a second
    // function that runs meanwhile.
    test::drive([&] { EXPECT_EQ(run(id::Settings), DID_OK); },
                [] {
                    const Window dialog = Window::find("Settings");
                    // For a centred window, left plus right equals the screen's width; 1 allows
                    // for rounding.
                    EXPECT_NEAR(placeOf(dialog).xLeft + placeOf(dialog).xRight, WinQuerySysValue(SV_CXSCREEN), 1);
                    dialog[DID_OK].click();
                });
    EXPECT_TRUE(os2::childWindows(HWND_DESKTOP).empty());
    EXPECT_EQ(run(999), DID_ERROR);
}

TEST_F(WinhDialogs, TheFileDialogRemembersItsDirectory)
{
    test::writeFile("C:\\Docs\\a.txt", "");
    // The buffer goes in with the file mask and comes out with the full name. If the dialog isn't
    // confirmed, it must still hold the mask.
    const auto ask = [](ULONG flags, PCSZ title, PCSZ typed) {
        CHAR file[CCHMAXPATH] = "*.txt";
        BOOL chosen = FALSE;
        test::drive([&] { chosen = winhRunFileDialog(NULLHANDLE, file, flags, HINI_USERPROFILE, "App", "Dir"); },
                    [&] { test::answerFileDialog(title, typed); });
        return (chosen ? "" : "not ") + std::string(file);
    };
    // The calls build on each other. The first stores C:\Docs; the second doesn't ask for it and
    // starts at the root; the third ends without a choice and stores nothing; the fourth loads
    // C:\Docs again.
    EXPECT_EQ(ask(WINH_FILE_LOADDIR | WINH_FILE_STOREDIR, "Open", "C:\\Docs\\a.txt"), "C:\\Docs\\a.txt");
    EXPECT_EQ(ask(WINH_FILE_SAVEAS, "Save as", "b.txt"), "C:\\b.txt");
    EXPECT_EQ(ask(WINH_FILE_STOREDIR, "Open", ""), "not *.txt");
    EXPECT_EQ(ask(WINH_FILE_SAVEAS | WINH_FILE_LOADDIR, "Save as", "b.txt"), "C:\\Docs\\b.txt");
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "Dir"), "C:\\Docs");
}

} // namespace
