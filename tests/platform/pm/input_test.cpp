/*
 * Sends mouse and keyboard input to windows and records the messages that arrive, with their
 * order, coordinates and flags. Handlers that return nothing let a message go on to the previous
 * procedure, which may pass it to the owner; those that return a value stop it. Positions count
 * from the bottom left of the window that receives them, on top of the fixed place createMain
 * gives the frame.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"

namespace test {
namespace {

using Input = WindowTest;

TEST_F(Input, ButtonsArriveInWindowCoordinatesAndGoOnToTheOwner)
{
    const HWND client = createMain();
    const Window child = createPlain(client, {100, 50, 150, 100}, 0, client);
    std::vector<ULONG> seen;
    handle(child, [&](HWND, ULONG msg, MPARAM mp1, MPARAM) {
        // Plain moves are left out. The second half lets in messages derived from the buttons,
        // such as clicks and selection, which must carry the same position.
        if ((msg > WM_MOUSEMOVE && msg <= WM_MOUSELAST) || msg >= WM_BUTTON1CLICK) {
            seen.push_back(msg);
            EXPECT_EQ(POINTFROMMP(mp1), (POINTL{3, 4}));
        }
        return std::nullopt;
    });
    POINTL atOwner{};
    watch(client, WM_BUTTON1DOWN, [&](MPARAM mp1, MPARAM) { atOwner = POINTFROMMP(mp1); });

    child.doubleClick({3, 4});
    child.click({3, 4}, Button::Right);
    // The second press of a double click arrives as WM_BUTTON1DBLCLK, and its release brings no
    // further click. The context menu is asked for on the press of button 2, before its release.
    EXPECT_EQ(seen, (std::vector{WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_SINGLESELECT, WM_BUTTON1DBLCLK,
                                 WM_BUTTON1UP, WM_BUTTON2DOWN, WM_CONTEXTMENU, WM_BUTTON2UP, WM_BUTTON2CLICK}));
    EXPECT_EQ(atOwner, (POINTL{103, 54}));
    POINTL pointer;
    WinQueryPointerPos(&pointer);
    // The frame is at (50, 60) and the child at (100, 50) in it, so (3, 4) becomes (153, 114) on
    // the desktop.
    EXPECT_EQ(pointer, (POINTL{153, 114}));

    seen.clear();
    // Disabling the frame must also cut off the child, which is itself still enabled.
    WinEnableWindow(parentOf(client), FALSE);
    child.click({3, 4});
    EXPECT_TRUE(seen.empty());
}

TEST_F(Input, CaptureTakesTheMouseFromOtherWindowsAndTheWheelScrolls)
{
    const Window client = createMain();
    const Window child = createPlain(client, {100, 50, 150, 100});
    std::optional<POINTL> moved;
    watch(child, WM_MOUSEMOVE, [&](MPARAM mp1, MPARAM) { moved = POINTFROMMP(mp1); });
    client.moveMouse({11, 11});
    EXPECT_FALSE(moved);
    WinSetCapture(child);
    client.moveMouse({10, 10});
    // With the capture, a point outside the child is still given in its coordinates: 10 - 100 and
    // 10 - 50.
    EXPECT_EQ(moved, (POINTL{-90, -40}));

    std::vector<USHORT> commands;
    watch(child, WM_VSCROLL, [&](MPARAM, MPARAM mp2) { commands.push_back(SHORT2FROMMP(mp2)); });
    child.turnWheel(-1);
    // One notch of the wheel becomes three line commands.
    EXPECT_EQ(commands, std::vector(3, SB_LINEDOWN));
}

TEST_F(Input, KeysGoToTheFocusAndOnToItsOwner)
{
    const HWND client = createMain();
    const HWND child = createPlain(client, {0, 0, 9, 9}, 0, client);
    std::vector<std::pair<HWND, MPARAM>> focusChanges;
    for (const HWND hwnd : {client, child})
        watch(hwnd, WM_SETFOCUS, [&, hwnd](MPARAM, MPARAM gains) { focusChanges.emplace_back(hwnd, gains); });
    WinSetFocus(child);
    // The loser hears of the change before the winner.
    EXPECT_EQ(focusChanges, (decltype(focusChanges){{client, FALSE}, {child, TRUE}}));

    std::optional<os2::Key> last;
    watch(client, WM_CHAR, [&](MPARAM mp1, MPARAM mp2) {
        // The release is skipped, as it would overwrite the press that the cases describe.
        if (os2::Key(mp1, mp2).isPress())
            last.emplace(mp1, mp2);
    });
    // With Ctrl the character is kept but KC_CHAR is not set. The accented letter arrives as 0x84,
    // its code in code page 850. Keys without a character give 0 and set KC_VIRTUALKEY alone or
    // with a modifier.
    const struct {
        const char* keys;
        USHORT flags, character, virtualKey;
    } cases[] = {
        {"Shift+A", KC_CHAR | KC_SHIFT, 'A', 0},
        {"Ctrl+A", KC_CTRL, 'a', 0},
        {"\xC4", KC_CHAR, 0x84, 0},
        {"Tab", KC_CHAR | KC_VIRTUALKEY, '\t', VK_TAB},
        {"Ctrl+End", KC_CTRL | KC_VIRTUALKEY, 0, VK_END},
        {"F5", KC_VIRTUALKEY, 0, VK_F1 + 4},
    };
    for (const auto& c : cases) {
        last.reset();
        Window(child).press(c.keys);
        ASSERT_TRUE(last) << c.keys;
        EXPECT_EQ(std::tie(last->flags, last->character, last->virtualKey),
                  std::tie(c.flags, c.character, c.virtualKey))
            << c.keys;
    }
    // It reports the loss of the focus, so it must go before the list does.
    WinDestroyWindow(parentOf(client));
}

TEST_F(Input, ASubclassSeesInputBeforeTheWidget)
{
    const Window dialog = loadDialog(id::Form);
    WinShowWindow(dialog, TRUE);
    handle(dialog[id::Name], [](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return msg == WM_CHAR && std::isdigit(os2::Key(mp1, mp2).character) ? std::optional<MRESULT>(TRUE)
                                                                            : std::nullopt;
    });
    // Without the release the check box sees half a click and must not toggle.
    handle(dialog[id::Backup], [](HWND, ULONG msg, MPARAM, MPARAM) {
        return msg == WM_BUTTON1UP ? std::optional<MRESULT>(TRUE) : std::nullopt;
    });

    dialog[id::Name].type("a1b2\x84");
    dialog[id::Backup].click();
    EXPECT_EQ(dialog[id::Name].text(), "ab\x84");
    EXPECT_FALSE(dialog[id::Backup].isChecked());
}

TEST_F(Input, ATrackedRectangleStaysInItsBoundary)
{
    const Window client = createMain();
    const RECTL start{100, 0, 105, 200};
    std::vector<std::optional<LONG>> results;
    // Tracking starts inside the button message and takes the input that follows until it ends, so
    // each press adds one result.
    watch(client, WM_BUTTON1DOWN, [&](MPARAM, MPARAM) {
        TRACKINFO track{
            .cxKeyboard = 8, .rclTrack = start, .rclBoundary = {20, 0, 280, 200}, .fs = TF_MOVE | TF_ALLINBOUNDARY};
        results.push_back(WinTrackRect(client, &track) ? std::optional(track.rclTrack.xLeft) : std::nullopt);
        EXPECT_EQ(track.rclTrack.yBottom, 0);
    });

    drive(runMessageLoop, [&] {
        client.drag({102, 50}, {152, 90});
        client.drag({102, 50}, {900, 50});
        for (const char* keys : {"Left, Left, Return", "Right, Esc"}) {
            client.pressMouse({102, 50});
            client.press(keys);
            client.releaseMouse({102, 50});
        }
        WinPostMsg(client, WM_QUIT);
    });
    // 50 to the right gives 150. The far drag stops where the right edge meets 280, which puts the
    // left one at 275. Two steps of 8 to the left give 84, and Esc makes the call fail.
    EXPECT_EQ(results, (decltype(results){150, 275, 84, std::nullopt}));
}

} // namespace
} // namespace test
