/*
 * Runs dialogs, pages and message boxes with keys, clicks and posted messages, and checks the
 * focus, the result and the state of the owner. A dialog under test is either loaded and driven
 * directly, or run modally inside drive while a second function finds it by its title and acts on
 * it. Owners are passed as the client window, but it is the frame around it that gets disabled and
 * must be enabled again.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"

#include <os2/menus.h>

namespace test {
namespace {

using Dialogs = WindowTest;

USHORT focusId()
{
    return WinQueryWindowUShort(WinQueryFocus(), QWS_ID);
}

TEST_F(Dialogs, KeysMoveTheFocus)
{
    const Window dialog = loadDialog(id::Form);
    WinShowWindow(dialog, TRUE);
    WinEnableControl(dialog, DID_CANCEL, FALSE);
    EXPECT_EQ(focusId(), id::Name);

    // The steps build on each other, each starting from the focus the last one left. Tab enters
    // the radio buttons at the checked one, which is why it reaches Skip first and Overwrite
    // later, and Down wraps from Overwrite to Skip. Cancel is disabled, so Tab goes from OK to
    // Help and Alt+C changes nothing. In the field B is typed as text, while on the check box V
    // works as a shortcut without Alt.
    const struct {
        const char* keys;
        USHORT focus;
    } steps[] = {
        {"Tab", id::Skip},        {"Down", id::Overwrite}, {"Tab", id::Backup},    {"Tab", DID_OK},
        {"Tab", id::Help},        {"Tab", id::Name},       {"Tab", id::Overwrite}, {"Down", id::Skip},
        {"Shift+Tab", id::Name},  {"B, Left", id::Name},   {"Alt+B", id::Backup},  {"V", id::Overwrite},
        {"Alt+C", id::Overwrite}, {"Alt+N", id::Name},
    };
    for (const auto& step : steps) {
        dialog.press(step.keys);
        EXPECT_EQ(focusId(), step.focus) << step.keys << " at step " << &step - steps;
    }
    EXPECT_EQ(dialog[id::Name].text(), "b");
    // Alt+B toggled Backup once, and V moved the choice from Skip to Overwrite.
    EXPECT_TRUE(dialog[id::Backup].isChecked() && dialog[id::Overwrite].isChecked() && !dialog[id::Skip].isChecked());

    WinShowControl(dialog, id::Name, FALSE);
    dialog.press("Z");
    EXPECT_EQ(dialog[id::Name].text(), "b") << "a hidden field takes no keys";
}

TEST_F(Dialogs, EachWayOfEndingGivesItsResultAndFreesTheOwner)
{
    const HWND client = createMain();
    // Two steps back from the name field lead over Help to Cancel, where Return presses the
    // focused button and not the default one. The 77 shows that a result need not belong to a
    // button.
    const struct {
        std::function<void(const Window&)> action;
        ULONG result;
    } cases[] = {
        {[](auto& dialog) { dialog[DID_OK].click(); }, DID_OK},
        {[](auto& dialog) { dialog.press("Return"); }, DID_OK},
        {[](auto& dialog) { dialog.press("Alt+O"); }, DID_OK},
        {[](auto& dialog) { dialog.press("Shift+Tab, Shift+Tab, Return"); }, DID_CANCEL},
        {[](auto& dialog) { dialog.press("Esc"); }, DID_CANCEL},
        {[](auto& dialog) { dialog.close(); }, DID_CANCEL},
        {[](auto& dialog) { WinPostMsg(dialog, WM_CLOSE); }, DID_CANCEL},
        {[](auto& dialog) { WinPostMsg(dialog, WM_QUIT); }, DID_CANCEL},
        {[](auto& dialog) { WinDestroyWindow(dialog); }, DID_CANCEL},
        {[](auto& dialog) { WinDismissDlg(dialog, 77); }, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        drive([&] { EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client, nullptr, 0, id::Form, nullptr), c.result); },
              [&] {
                  const auto dialog = Window::find("File Exists");
                  EXPECT_FALSE(WinIsWindowEnabled(parentOf(client)));
                  c.action(dialog);
              });
        EXPECT_TRUE(WinIsWindowEnabled(parentOf(client)));
        EXPECT_EQ(WinQueryFocus(), client);
    }
}

TEST_F(Dialogs, InputThatWasWaitingFindsWhatACommandHasDone)
{
    const Window dialog = loadDialog(id::Form);
    WinShowWindow(dialog, TRUE);
    WinSetFocus(dialog[DID_OK]);
    int commands = 0;
    watch(dialog, WM_COMMAND, [&](MPARAM, MPARAM) { ++commands; });
    // Both blanks are meant for OK. The first presses it and dismisses the dialog, so the second
    // must no longer cause a command.
    dialog.type("  ");
    EXPECT_EQ(commands, 1) << "the first one dismissed the dialog";
}

TEST_F(Dialogs, EndWithoutAUser)
{
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, nullptr, 0, id::Broken, nullptr), DID_ERROR);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, nullptr, 0, 999, nullptr), DID_ERROR);
    // A dialog that fails to load must not leave a half-built window behind.
    EXPECT_TRUE(os2::childWindows(HWND_DESKTOP).empty());

    ULONG result = 9;
    // Dismisses during WM_INITDLG, before any loop runs. The value arrives through the creation
    // parameter, so the call must return the 9 stored above.
    const auto dismissAtOnce = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        return msg == WM_INITDLG ? WinDismissDlg(hwnd, *pointerFrom<ULONG>(mp2)) : WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, dismissAtOnce, 0, id::Form, &result), result);

    const HWND client = createMain();
    const HWND dialog = loadDialog(id::Form, client);
    watch(dialog, WM_USER, [](MPARAM, MPARAM) { throw std::runtime_error("fatal"); });
    WinPostMsg(dialog, WM_USER);
    // The exception leaves through the modal loop, which must enable the owner on its way out.
    EXPECT_THROW(WinProcessDlg(dialog), std::runtime_error);
    EXPECT_TRUE(WinIsWindowEnabled(parentOf(client)));

    // One WM_QUIT ends the box and then the dialog, and is still in the queue afterwards. With no
    // Cancel button, the box answers No.
    WinPostMsg(client, WM_QUIT);
    EXPECT_EQ(WinMessageBox(client, "", "", MB_YESNO), MBID_NO);
    EXPECT_EQ(WinProcessDlg(dialog), DID_CANCEL);
    QMSG message;
    EXPECT_TRUE(WinPeekMsg(&message, PM_REMOVE) && message.msg == WM_QUIT) << "the main loop must end too";
}

TEST_F(Dialogs, APageIsPartOfItsDialog)
{
    const Window wizard = loadDialog(id::Wizard);
    const HWND page = WinLoadDlg(wizard, wizard, nullptr, 0, id::Page, nullptr);
    WinLoadMenu(wizard, 0, id::Main);
    SWP menu, pagePosition;
    WinQueryWindowPos(wizard[FID_MENU], &menu);
    WinQueryWindowPos(page, &pagePosition);
    // The menu bar sits directly on the page's upper edge, so loading it has not covered any of
    // the page.
    EXPECT_EQ(menu.y, pagePosition.y + pagePosition.cy) << "the dialog grows by its menu bar";

    std::vector<std::pair<HWND, ULONG>> seen;
    watch(page, WM_COMMAND, [&](MPARAM command, MPARAM) { seen.emplace_back(page, command); });
    watch(wizard, WM_HELP, [&](MPARAM, MPARAM) { seen.emplace_back(wizard, WM_HELP); });
    drive([&] { EXPECT_EQ(WinProcessDlg(wizard), id::Next); },
          [&] {
              // Alt+B presses the page's button, whose command goes to the page. F1 and Return are
              // typed in the page's field but act on the wizard: help is asked of it, and its
              // default button ends it with Next.
              Window::find("Wizard").press("Alt+B, Tab, Tab");
              EXPECT_EQ(focusId(), id::PageField);
              wizard.press("F1, Return");
          });
    EXPECT_EQ(seen, (decltype(seen){{page, id::PageButton}, {wizard, WM_HELP}}));
}

TEST_F(Dialogs, MessageBoxesAnswer)
{
    // Esc picks Cancel where there is one, otherwise OK or Abort in these styles. Without keys,
    // the button is clicked by its id, which equals the answer.
    const struct {
        ULONG style;
        const char* keys;
        ULONG answer;
    } cases[] = {
        {MB_OK, "Esc", MBID_OK},
        {MB_YESNO | MB_QUERY, "Return", MBID_YES},
        {MB_YESNOCANCEL, "Esc", MBID_CANCEL},
        {MB_ABORTRETRYIGNORE | MB_ERROR, "Esc", MBID_ABORT},
        {MB_ABORTRETRYIGNORE, "Alt+I", MBID_IGNORE},
        {MB_RETRYCANCEL, nullptr, MBID_RETRY},
    };
    const HWND client = createMain();
    // Tags, the ampersand and the line break must come back as plain text, not as markup or a
    // shortcut.
    const std::string text = "<b>caf\x82</b>\n& more";
    for (const auto& c : cases)
        drive([&] { EXPECT_EQ(WinMessageBox(client, text, "Question", c.style), c.answer) << &c - cases; },
              [&] {
                  const auto box = Window::find("Question");
                  EXPECT_EQ(box.text(), text);
                  c.keys ? box.press(c.keys) : box[c.answer].click();
              });

    int helpRequests = 0;
    watch(client, WM_HELP, [&](MPARAM, MPARAM) { ++helpRequests; });
    drive([&] { EXPECT_EQ(WinMessageBox(client, text, "Question", MB_YESNOCANCEL | MB_HELP), MBID_CANCEL); },
          [] {
              // Help goes to the owner and leaves the box open, so it can be found again and
              // closed.
              Window::find("Question")[MBID_HELP].click();
              Window::find("Question").close();
          });
    EXPECT_EQ(helpRequests, 1);
}

} // namespace
} // namespace test
