/*
 * Drives the database browser's window through its menus, keys and rows, and compares what it
 * shows with the packages that the fixture has installed. The steps of each test run in the
 * function given to browse, where frame stands for the window and packages and contents for its
 * two lists. Two helpers turn the state of the window into single values: checkedViews reads the
 * menu's check marks, and details joins the fields about the current row. What has to outlast the
 * window, such as profile entries, the database and installed files, is checked after browse has
 * returned.
 */
#include "installer/gui/settings.h"
#include "tests/installer/browser/fixture.h"

#include <os2/menus.h>

using namespace test;

namespace {

class BrowserView : public Browser {
protected:
    /// Two vendors have an application of the same name.
    BrowserView()
    {
        // The expected figures follow from these trees, which stand in the order of the packages.
        // ED.EXE with 5 bytes and DOC\ED.TXT with 1 make the 2 files and 6 bytes of Base.
        install(package(1, R"(North\Editor\Base\1\2\3)", R"(CONFIGSYS="SET EDITOR=ED")") +
                    package(2, R"(South\Editor\Core\2\0)") + package(3, R"(North\Editor\Fonts\1\0)"),
                {{{"ED.EXE", "12345"}, {"DOC\\ED.TXT", "1"}}, {{"CORE.DLL", "12"}}, {{"A.FNT", "123"}}});
    }

    // Puts a bar after each of the five fields, so a blank field still counts. "North|||||" is a
    // vendor with four blank fields, "|||||" a window that tells of nothing.
    std::string details() const
    {
        std::string text;
        for (const ULONG item :
             {id::ShownAuthor, id::ShownVersion, id::ShownTarget, id::ShownFileCount, id::TargetPath})
            text += frame[item].text() + '|';
        return text;
    }

    std::vector<ULONG> checkedViews() const
    {
        std::vector<ULONG> views{id::ViewTree, id::ViewDetails, id::ViewFiles, id::ViewConfiguration};
        // TRUE beside the id makes the menu search its submenus too. The order of the list is
        // kept, so a result has the view of the packages first and that of the contents second.
        std::erase_if(views, [&](ULONG view) {
            return !WinSendMsg(frame[FID_MENU], MM_QUERYITEMATTR, MPFROM2SHORT(view, TRUE), MIA_CHECKED);
        });
        return views;
    }

    // The entry need not be gone on return, so callers wait for the effect with eventually.
    void removeEntry(std::string_view row, ULONG answer) const
    {
        choose(row, "Remove database entry");
        answerBox("Warning", row, answer);
    }
};

TEST_F(BrowserView, ShowsWhatThePackageConsistsOfInEitherView)
{
    browse([&] {
        EXPECT_EQ(checkedViews(), (std::vector{id::ViewDetails, id::ViewFiles}));
        EXPECT_EQ(packages.titles(),
                  "|Application|Package name|Version|Vendor|Target path|Files|Size|Install date|Install time");
        EXPECT_TRUE(holds(packages.rows().at(0), R"(|Editor|Base|1.2.3|North|C:\APP1|2|6|)"));
        EXPECT_EQ(details(), R"(North|1.2.3|C:\APP1|2|C:\APP1|)");
        EXPECT_EQ(contents.titles(), "Filename|Size|Creation date|Last write date");
        EXPECT_TRUE(holds(contents.rows().at(1), "ED.EXE|5|"));

        contents.openBackgroundMenu();
        frame.chooseMenu({"View", "Configuration"});
        contents.record("CONFIG.SYS manipulation|");
        EXPECT_EQ(contents.titles(), "Type|Configuration data");

        frame.chooseMenu({"View", "Applications"});
        packages.record("  Base");
        EXPECT_EQ(packages.rows(), (Rows{"Editor", "  Base", "  Fonts", "Editor", "  Core"}));
        EXPECT_EQ(checkedViews(), (std::vector{id::ViewTree, id::ViewConfiguration}));
        // In the tree the current row is the application, not a package, so only its vendor is
        // known and no contents are listed.
        EXPECT_EQ(details(), "North|||||");
        EXPECT_EQ(contents.rows(), Rows{});

        packages.clickRow("Core");
        frame.chooseMenu({"View", "Files"});
        contents.record("CORE.DLL");
        packages.openBackgroundMenu();
        frame.chooseMenu({"View", "Package details"});
        packages.record("|Core|");
        EXPECT_EQ(packages.rows().size(), 3u);
        // Core was clicked in the tree and is still the current package after the change to the
        // details view.
        EXPECT_EQ(details(), R"(South|2.0.0|C:\APP2|1|C:\APP2|)");
    });
}

TEST_F(BrowserView, WorksByKeyboard)
{
    browse([&] {
        EXPECT_TRUE(packages.hasFocus());
        frame.press("Down");
        EXPECT_EQ(frame[id::ShownAuthor].text(), "South");
        frame.press("Tab");
        EXPECT_TRUE(contents.hasFocus());
        // The rows are Base, Core and Fonts, so the second Down reaches Fonts. Shift+F10 opens
        // that row's menu, in which V starts the verification.
        frame.press("Shift+Tab, Down, Shift+F10, V");
        EXPECT_EQ(finished("Verifying")[id::CurrentPackage].text(), "Fonts");
        EXPECT_TRUE(eventually([] { return Window::find("Verifying")[DID_CANCEL].hasFocus(); }));
        EXPECT_EQ(takeReport("Verifying"), "Done!");
        frame.press("F1");
        EXPECT_TRUE(holds(helpText("Dorvak"), "The database"));
    });
}

TEST_F(BrowserView, KeepsItsViewsAndItsPlace)
{
    const auto openProfile = [] { return PrfOpenProfile("C:\\DORVAK\\dorvak.ini"); };
    // The tree is taken over as stored, while the 77 for the other view has to give way to the
    // file view.
    const BrowserViews stored{id::ViewTree, 77};
    SWP place{.cy = 300, .cx = 640, .y = 40, .x = 20};
    HINI profile = openProfile();
    PrfWriteProfileData(profile, GuiApplication, "Database", &stored, sizeof stored);
    PrfWriteProfileData(profile, GuiApplication, BrowserPositionKey, &place, sizeof place);
    PrfCloseProfile(profile);

    browse([&] {
        EXPECT_EQ(checkedViews(), (std::vector{id::ViewTree, id::ViewFiles}));
        WinQueryWindowPos(contents, &place);
        // The list takes about half of the stored width, 320 of 640, which shows that the stored
        // position was applied.
        EXPECT_NEAR(place.cx, 640 / 2, 10);
        frame.resize(700, 400);
        frame.chooseMenu({"View", "Configuration"});
        frame.chooseMenu({"Dorvak", "Exit"});
        answerBox("Dorvak", "leave", MBID_YES);
        frame.waitUntilGone();
    });

    profile = openProfile();
    BrowserViews views;
    ULONG size = sizeof views;
    PrfQueryProfileData(profile, GuiApplication, "Database", &views, &size);
    EXPECT_EQ(views.files, id::ViewConfiguration);
    // The query has put the length of the data it read into size, so the size of the next buffer
    // is set anew.
    size = sizeof place;
    PrfQueryProfileData(profile, GuiApplication, BrowserPositionKey, &place, &size);
    EXPECT_EQ(place.cx, 700);
    PrfCloseProfile(profile);
}

TEST_F(BrowserView, RemovingAnEntryTakesItsRecordsAndNothingElse)
{
    browse([&] {
        removeEntry("Base", MBID_NO);
        removeEntry("Core", MBID_YES);
        EXPECT_TRUE(eventually([&] { return packages.rows().size() == 2; }));
        frame.chooseMenu({"View", "Applications"});
        packages.clickRow("  Base");
        EXPECT_EQ(packages.rows(), (Rows{"Editor", "  Base", "  Fonts"}));

        removeEntry("Base", MBID_YES);
        // With Base gone the application still has Fonts, so its row stays. Removing Fonts takes
        // the last row with it.
        EXPECT_TRUE(eventually([&] { return details() == "North|||||"; }));
        removeEntry("Fonts", MBID_YES);
        EXPECT_TRUE(eventually([&] { return details() == "|||||"; }));
        EXPECT_EQ(packages.rows(), Rows{});
    });
    EXPECT_TRUE(FEDatabase(NULLHANDLE, "C:\\DORVAK").packages().empty());
    EXPECT_TRUE(exists("C:\\APP1\\ED.EXE"));
    EXPECT_TRUE(holds(readFile("C:\\CONFIG.SYS"), "SET EDITOR=ED"));
}

} // namespace
