/*
 * Checks an entry field that shows key combinations in the words of its owner. For each key the
 * field sends EN_HOTKEY; the owner writes a description into the record and decides by its return
 * value whether the key is shown or passed on.
 */
#include "rtl/helpers/controls/cctl_hotkey.h"
#include "tests/rtl/controls/host_window.h"

#include <os2/format.h>

using namespace test;

namespace {

std::vector<USHORT> passedOn;

/// Names every key but Tab, which it wants back, and F12, whose name fills the buffer to its last byte.
MRESULT ownerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A WM_CHAR arriving here is one that the field has handed on.
    if (msg == WM_CHAR)
        passedOn.push_back(os2::Key(mp1, mp2).virtualKey);
    if (msg != WM_CONTROL || SHORT2FROMMP(mp1) != EN_HOTKEY)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    auto& key = *pointerFrom<HOTKEYRECORD>(mp2);
    os2::format("%02X %02X", key.fsFlags, key.usKeyCode).copy(key.szDescription, sizeof key.szDescription);
    // Leaves no room for a terminating zero, so the field must stop at the end of the buffer by
    // itself.
    if (key.usVirtualKey == VK_F1 + 11)
        std::ranges::fill(key.szDescription, 'x');
    return key.usVirtualKey == VK_TAB ? HOTKEY_PASSON : HOTKEY_SHOW;
}

using HotkeyField = WindowTest;

TEST_F(HotkeyField, ShowsWhatItsOwnerMakesOfEachKey)
{
    const HWND host = createHostWindow(200, 100, ownerProcedure);
    const Window field = WinCreateWindow(host, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 10, 150, 24, host, HWND_TOP, 1);
    ASSERT_TRUE(ctlHotkeyFromEntryField(field));
    EXPECT_FALSE(ctlHotkeyFromEntryField(field));
    // Gives the field the focus, without which the keys would not reach it.
    field.click();

    // The flags come first, then the code: Ctrl is 10 and Alt is 20, which makes 30, and 6B is a
    // small k. For Shift+F2, 08 for Shift and 02 for a virtual key make 0A. Tab empties the field.
    const std::pair<PCSZ, std::string> cases[] = {
        {"A", "00 61"}, {"Ctrl+Alt+K", "30 6B"}, {"Shift+F2", "0A 21"}, {"F12", std::string(100, 'x')}, {"Tab", ""}};
    for (const auto& [keys, text] : cases) {
        field.press(keys);
        EXPECT_EQ(field.text(), text) << keys;
    }
    EXPECT_EQ(passedOn, std::vector{VK_TAB});
    // A dead key is no complete key, so it is neither handled nor shown.
    EXPECT_FALSE(WinSendMsg(field, WM_CHAR, KC_CHAR | KC_DEADKEY, '^'));
    EXPECT_EQ(field.text(), "");
}

} // namespace
