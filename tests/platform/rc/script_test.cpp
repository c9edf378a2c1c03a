// What sample.rc says, as the build has bound it to this program.

#include "tests/platform/rc/sample_ids.h"

#include <os2/controls.h>
#include <os2/dialogs.h>
#include <os2/fonts.h>
#include <os2/frames.h>
#include <os2/menus.h>
#include <os2/resources.h>
#include <os2/templates.h>

#include <gtest/gtest.h>

using namespace std::literals;

TEST(ResourceScript, StringsStandUnderTheIdsThatCppSees)
{
    // First is 0x100 + 2 * 3 = 262, not the 1 in Decoy or the 2 in twice. Name is 1000 minus -010,
    // which is octal for -8, so 1008. If rc.exe worked these out otherwise, the strings would
    // stand under other ids.
    const struct {
        ULONG id;
        ULONG room;
        std::string text;
    } cases[] = {
        {sample::First, 80, "Gr\x81\xE1\x65\n"},
        {sample::id::Name, 80, sample::Title},
        {sample::id::Name, 5, "Semi"},
        {sample::First + 1, 80, ""},
    };
    for (const auto& c : cases) {
        // Filling with x makes a missing terminator show. A room of 5 takes four characters and
        // the zero, which gives "Semi", and an id without a string gives length 0 and an empty
        // text.
        std::vector<char> buffer(c.room, 'x');
        EXPECT_EQ(WinLoadString(NULLHANDLE, c.id, c.room, buffer.data()), LONG(c.text.size()));
        EXPECT_EQ(buffer.data(), c.text);
    }
}

TEST(ResourceScript, DialogKeywordsImplyTheLayersStyles)
{
    const auto dialog = os2::loadDialogTemplate(NULLHANDLE, sample::id::Dialog).value();
    EXPECT_EQ(std::tie(dialog.text, dialog.id, dialog.x, dialog.cx, dialog.cy),
              std::tuple("Ask", sample::id::Dialog, -5, 200, 50));
    EXPECT_EQ(dialog.frameFlags, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    // The s suffix keeps the written zero in the expected value; taken as a plain C string, it
    // would end before it.
    EXPECT_EQ(dialog.presParams.at(0).value, "9.WarpSans\0"s);

    std::vector<std::tuple<std::string, USHORT, ULONG>> controls;
    for (const auto& control : dialog.controls)
        controls.emplace_back(control.className, control.id, control.style);
    // 0xFFFF is -1 cut to a USHORT. The button is expected without WS_VISIBLE, while the control
    // of class OwnClass has nothing but that style.
    EXPECT_EQ(controls, (decltype(controls){
                            {WC_STATIC, 0xFFFF, WS_VISIBLE | WS_GROUP | SS_TEXT | DT_MNEMONIC | DT_VCENTER},
                            {WC_BUTTON, DID_OK, WS_TABSTOP | WS_GROUP | BS_DEFAULT},
                            {"OwnClass", 7, WS_VISIBLE},
                        }));
    EXPECT_EQ(dialog.controls[0].presParams.at(0).value, "\x0C\x0B\x0A\0"s);

    const auto page = os2::loadDialogTemplate(NULLHANDLE, 2).value();
    EXPECT_EQ(std::tie(page.style, page.frameFlags), std::tuple(WS_VISIBLE, 0u));
    EXPECT_FALSE(os2::loadDialogTemplate(NULLHANDLE, 3));
}

TEST(ResourceScript, MenusAndHelpTablesKeepTheirNesting)
{
    using enum os2::MenuItemTemplate::Kind;
    const auto menu = os2::loadMenuTemplate(NULLHANDLE, 2).value();
    // A wrong size must stop the test here, since indexing a shorter list would be undefined.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].kind, Submenu);
    const auto& save = menu[0].items.at(0);
    EXPECT_EQ(std::tie(save.text, save.id, save.attributes), std::tuple("~Save\tF2", 11, MIA_DISABLED | MIA_CHECKED));
    EXPECT_EQ(menu[0].items.at(1).kind, Separator);
    EXPECT_EQ(std::tie(menu[1].kind, menu[1].style), std::tuple(Command, MIS_TEXT));

    const auto help = os2::loadHelpTable(NULLHANDLE, 2).value();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(std::tie(help[0].window, help[0].panel), std::tuple(20, 21));
    EXPECT_EQ(std::tie(help[1].window, help[1].panel), std::tuple(30, 31));
}
