#include "tests/builder/notebooks/fixture.h"

#include <os2/controls.h>
#include <os2/files.h>

namespace {

using PackageNotebook = NotebookTest;
using Texts = std::vector<std::string>;
using test::Window;

Texts itemsOf(HWND list)
{
    Texts items(WinSendMsg(list, LM_QUERYITEMCOUNT));
    for (std::size_t index = 0; index < items.size(); ++index)
        WinSendMsg(list, LM_QUERYITEMTEXT, index, MPFROMP(&items[index]));
    return items;
}

void select(Window list, int position)
{
    RECTL area{};
    WinQueryWindowRect(list, &area);
    list.click({10, area.yTop - 8});
    for (; position > 0; --position)
        list.press("Down");
}

struct ElementCase {
    ULONG page, list, add, remove;
    std::vector<std::pair<ULONG, PCSZ>> fields;
    std::vector<ULONG> buttons;
    std::string name, value;
};

// clang-format off
const ElementCase ElementCases[] = {
    {id::ConfigSysPage, id::ConfigSysList, id::ConfigSysAdd, id::ConfigSysRemove,
     {{id::ConfigSysStatement, "SET A=1"}, {id::ConfigSysSearch, "SET B"}}, {id::ConfigSysAddLeft, id::ConfigSysAddAfter},
     "CONFIGSYS", "SET A=1 | ADDLEFT ADDAFTER(SET B)"},
    {id::ObjectPage, id::ObjectList, id::ObjectAdd, id::ObjectRemove,
     {{id::ObjectClass, "Box"}, {id::ObjectTitle, "T"}, {id::ObjectLocation, "<L>"}, {id::ObjectSetup, "S=1"}},
     {id::ObjectReplace}, "CREATEOBJECT", "REPLACE Box|T|<L>|S=1"},
    {id::RegisterPage, id::RegisterList, id::RegisterAdd, id::RegisterRemove,
     {{id::RegisterClass, "Box"}, {id::RegisterModule, "box.dll"}}, {}, "REGISTERCLASS", "Box|box.dll"},
    {id::ReplacePage, id::ReplaceList, id::ReplaceAdd, id::ReplaceRemove,
     {{id::ReplaceOldClass, "Old"}, {id::ReplaceNewClass, "New"}}, {}, "REPLACECLASS", "Old|New"},
    {id::RequiresPage, id::RequiresList, id::RequiresAdd, id::RequiresRemove,
     {{id::RequiresVendor, "V"}, {id::RequiresApplication, "A"}, {id::RequiresPackage, "P"}, {id::RequiresMajor, "1"},
      {id::RequiresMinor, "2"}}, {}, "REQUIRES", R"(V\A\P\1\2\0)"},
    {id::ExecutePage, id::ExecuteList, id::ExecuteAdd, id::ExecuteRemove,
     {{id::ExecuteProgram, "a.exe"}}, {id::ExecuteRegisterClass}, "EXECUTE", "REGISTERCLASS|a.exe"},
    {id::ClearProfilePage, id::ClearProfileList, id::ClearProfileAdd, id::ClearProfileRemove,
     {{id::ClearProfileName, "USER"}, {id::ClearProfileApplication, "A"}, {id::ClearProfileKey, "K"}}, {},
     "CLEARPROFILE", R"(USER\A\K)"},
    {id::WriteProfilePage, id::WriteProfileList, id::WriteProfileAdd, id::WriteProfileRemove,
     {{id::WriteProfileName, "USER"}, {id::WriteProfileApplication, "A"}, {id::WriteProfileKey, "K"},
      {id::WriteProfileValue, "v"}}, {}, "WRITEPROFILE", R"(USER\A\K|v)"},
};
// clang-format on

void expectFields(Window page, const ElementCase& c, bool filled)
{
    for (const auto& [field, text] : c.fields)
        EXPECT_EQ(page[field].text(), filled ? text : "") << c.name;
    for (const ULONG button : c.buttons)
        EXPECT_EQ(page[button].isChecked(), filled) << c.name;
}

TEST_F(PackageNotebook, EveryKindOfElementIsAddedListedAgainAndRemoved)
{
    SCPckTag package;
    edit(package, [](Window dialog) {
        for (const auto& c : ElementCases) {
            const auto page = turnTo(dialog, c.page);
            for (const auto& [field, text] : c.fields)
                page[field].type(text);
            for (const ULONG button : c.buttons)
                page[button].click();
            page[c.add].click();
            EXPECT_EQ(itemsOf(page[c.list]), Texts{c.value});
            EXPECT_TRUE(page[c.remove].isEnabled());
            expectFields(page, c, false);
        }
        const auto script = turnTo(dialog, id::PckScriptPage)[id::PckScriptText].text();
        for (const auto& c : ElementCases)
            EXPECT_NE(script.find('\t' + c.name + "=\"" + c.value + "\"\n"), script.npos) << script;
        dialog[DID_OK].click();
    });

    const bool confirmed = edit(package, [](Window dialog) {
        for (const auto& c : ElementCases) {
            const auto page = turnTo(dialog, c.page);
            EXPECT_EQ(itemsOf(page[c.list]), Texts{c.value});
            select(page[c.list], 0);
            expectFields(page, c, true);
            page[c.remove].click();
            EXPECT_EQ(itemsOf(page[c.list]), Texts{});
            EXPECT_FALSE(page[c.remove].isEnabled());
            expectFields(page, c, false);
        }
        dialog.press("Esc");
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(package.write(true), SCPckTag().write(true));
}

TEST_F(PackageNotebook, TheSelectedElementIsTheOneReplacedOrRemoved)
{
    SCPckTag package;
    for (const PCSZ title : {"a", "b", "c"})
        package.addCreateObjectCopy({"C", title, "L", "", true});
    edit(package, [](Window dialog) {
        const auto page = turnTo(dialog, id::ObjectPage);
        EXPECT_EQ(itemsOf(page[id::ObjectLocation]).at(1), "<WP_DESKTOP>");
        EXPECT_EQ(std::ranges::count(itemsOf(page[id::ObjectClass]), "WPFolder"), 1);
        page[id::ObjectRemove].click();

        select(page[id::ObjectList], 1);
        EXPECT_TRUE(page[id::ObjectUp].isEnabled() && page[id::ObjectDown].isEnabled());
        page[id::ObjectRemove].click();
        select(page[id::ObjectList], 1);
        EXPECT_FALSE(page[id::ObjectDown].isEnabled());
        page[id::ObjectTitle].replaceText("C");
        page[id::ObjectReplace].click();
        page[id::ObjectAdd].click();
        EXPECT_FALSE(page[id::ObjectUp].isEnabled());

        page[id::ObjectTitle].type("d");
        page[id::ObjectAdd].click();
        EXPECT_EQ(itemsOf(page[id::ObjectList]), (Texts{"REPLACE C|a|L", "C|C|L", "|d|"}));
        dialog[DID_OK].click();
    });
    ASSERT_EQ(package.countCreateObject(), 3);
    EXPECT_EQ(package.getCreateObject(2)->write(false), "C|C|L");
}

/// For each modifier button from Unique to Remove part: 'x' checked, 'o' free, '-' disabled.
std::string modifierButtons(Window page)
{
    std::string states;
    for (ULONG button = id::ConfigSysUnique; button <= id::ConfigSysRemovePart; ++button)
        states += page[button].isChecked() ? 'x' : page[button].isEnabled() ? 'o' : '-';
    return states;
}

TEST_F(PackageNotebook, ModifierButtonsExcludeEachOther)
{
    SCPckTag package;
    package.addConfigSysCopy({"SET A=1", modifier::Unique | modifier::AddTop});
    edit(package, [](Window dialog) {
        const auto page = turnTo(dialog, id::ConfigSysPage);
        select(page[id::ConfigSysList], 0);
        EXPECT_EQ(modifierButtons(page), "x--xoo--");

        const std::pair<ULONG, PCSZ> clicks[] = {
            {id::ConfigSysClear, "oooooooo"},      {id::ConfigSysUnique, "x--ooo--"},
            {id::ConfigSysUnique, "oooooooo"},     {id::ConfigSysAddRight, "-xoooo--"},
            {id::ConfigSysAddAfter, "-xooxo--"},   {id::ConfigSysAddBefore, "-xooox--"},
            {id::ConfigSysClear, "oooooooo"},      {id::ConfigSysRemoveLine, "------xo"},
            {id::ConfigSysRemovePart, "------ox"},
        };
        for (const auto& [button, states] : clicks) {
            page[button].click();
            EXPECT_EQ(modifierButtons(page), states) << button;
        }
        page[id::ConfigSysStatement].type("SET B=2");
        page[id::ConfigSysAdd].click();
        EXPECT_EQ(itemsOf(page[id::ConfigSysList]), (Texts{"SET A=1 | UNIQUE ADDTOP", "SET B=2 | REMOVEPART"}));
        dialog[DID_OK].click();
    });
}

TEST_F(PackageNotebook, EnterKeepsTheLastEdit)
{
    SCPckTag package;
    package.setIndex(7);
    package.setKeywords(SCKeywords::Base | SCKeywords::Fixed);
    const bool confirmed = edit(package, [](Window dialog) {
        const auto keywords = turnTo(dialog, id::KeywordsPage);
        keywords[id::KeywordFixed].click();
        keywords[id::KeywordNoDeselect].click();

        const auto page = turnTo(dialog, id::GeneralPage);
        dialog[id::PackageHelp].click();
        EXPECT_EQ(page[id::GeneralIndex].text(), "7");
        page[id::GeneralPackage].type(std::string(40, 'p'));
        for (const PCSZ text : {"Vendor", "Tool", "1", "x", "70000", "C:\\TOOL", "Last"}) {
            dialog.press("Tab");
            dialog.type(text);
        }
        dialog.press("Return");
    });
    EXPECT_TRUE(confirmed);
    const auto written =
        "\t7\n\tVendor\\Tool\\" + std::string(31, 'p') + "\\1\\0\\65535\n\tLast\n\tC:\\TOOL\n\tBASE NODESELECT\n";
    EXPECT_EQ(package.write(false), written);

    edit(package, [](Window dialog) { dialog.press("Return"); });
    EXPECT_EQ(package.write(false), written);
}

TEST_F(PackageNotebook, AnImportedFileReplacesTheDescriptionUnlessItCannotBeRead)
{
    const std::string longLine(3000, 'a');
    test::writeFile("C:\\ABOUT.TXT", "One\r\n" + longLine);
    test::writeFile("C:\\BUSY.TXT", "Two");
    os2::File busy;
    ASSERT_EQ(busy.open("C:\\BUSY.TXT", OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE),
              0u);

    SCPckTag package;
    package.setDescription("Old");
    edit(package, [](Window dialog) {
        const auto page = turnTo(dialog, id::DescriptionPage);
        importFile(page[id::DescriptionImport], "C:\\BUSY.TXT");
        Window::find("Read error")[MBID_OK].click();
        EXPECT_EQ(page[id::DescriptionText].text(), "Old");
        importFile(page[id::DescriptionImport], "C:\\ABOUT.TXT");
        // The tab "~Object" shows the letter of OK too, so the letter only leads to OK.
        Window::find("Add package").press("Alt+O, Return");
    });
    EXPECT_EQ(package.getDescription(), "One\n" + longLine);
}

} // namespace
