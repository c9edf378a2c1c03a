// From an empty builder to an installed application.

#include "tests/builder/gui/user.h"

#include "rtl/helpers/window/winh.h"

namespace {

/// The tabs of the package notebook.
enum Tab { Keywords = 2, ConfigSys, Object, Register, Replace, Requires, Execute, ClearProfile, WriteProfile };
// Counts the pages of the script notebook, not those of the enum above, where 4 is Object.
constexpr int PagesTab = 4;

void addElement(Window notebook, Tab tab, ULONG addButton, const Fields& fields)
{
    // The page has to be chosen before its fields are filled and its button is clicked.
    test::choosePage(notebook[id::PackageBook], tab);
    fillIn(notebook, fields);
    notebook[addButton].click();
}

void select(Window notebook)
{
    // Both packages begin with this step, which marks them through the keyword page before their
    // other elements are added.
    test::choosePage(notebook[id::PackageBook], Keywords);
    notebook[id::KeywordSelect].click();
}

void describeBase(Window notebook)
{
    select(notebook);
    // Each element of this package leaves a trace that the test looks for after the installation:
    // a line in CONFIG.SYS, an object with the ID <TOOL> and a replaced class.
    addElement(notebook, ConfigSys, id::ConfigSysAdd, {{id::ConfigSysStatement, "SET TOOLDIR=C:\\Base"}});
    addElement(notebook, Object, id::ObjectAdd,
               {{id::ObjectClass, "WPFolder"},
                {id::ObjectTitle, "Tool"},
                {id::ObjectLocation, "<WP_DESKTOP>"},
                {id::ObjectSetup, "OBJECTID=<TOOL>;"}});
    // The module path has to match the place where the test's tool.dll ends up, which is the
    // directory bin below C:\Base.
    addElement(notebook, Register, id::RegisterAdd,
               {{id::RegisterClass, "ToolFolder"}, {id::RegisterModule, "C:\\Base\\bin\\tool.dll"}});
    addElement(notebook, Replace, id::ReplaceAdd,
               {{id::ReplaceOldClass, "WPFolder"}, {id::ReplaceNewClass, "ToolFolder"}});
}

void describeDocs(Window notebook)
{
    select(notebook);
    // The four values name the package Base of the same application, which this package builds on.
    addElement(notebook, Requires, id::RequiresAdd,
               {{id::RequiresVendor, "Acme"},
                {id::RequiresApplication, "Tool"},
                {id::RequiresPackage, "Base"},
                {id::RequiresMajor, "1"}});
    // The program belongs to Base, not to this package, so it exists only once the files of Base
    // are in place.
    addElement(notebook, Execute, id::ExecuteAdd, {{id::ExecuteProgram, "C:\\Base\\bin\\setup.cmd"}});
    addElement(notebook, ClearProfile, id::ClearProfileAdd,
               {{id::ClearProfileName, "USER"}, {id::ClearProfileApplication, "Tool"}, {id::ClearProfileKey, "Old"}});
    // The test reads this entry back from the user profile.
    addElement(notebook, WriteProfile, id::WriteProfileAdd,
               {{id::WriteProfileName, "USER"},
                {id::WriteProfileApplication, "Tool"},
                {id::WriteProfileKey, "Docs"},
                {id::WriteProfileValue, "C:\\Docs"}});
}

void addPages(const User& user)
{
    // The number in each row is the page that follows, counted from 1: the first leads to 2, the
    // third to 4, and the last has 0 because none comes after it. Rows must stay in this order, as
    // the pages are created one by one.
    const struct {
        PCSZ item, title;
        ULONG text, nextText, nextIndex;
        PCSZ next;
    } pages[] = {
        {"Add text", "TEXT page", id::TextText, id::TextNextText, id::TextNextIndex, "2"},
        {"Add readme", "README page", id::ReadmeIntroduction, id::ReadmeNextText, id::ReadmeNextIndex, "3"},
        {"Add container", "CONTAINER page", id::ContainerText, id::ContainerNextText, id::ContainerNextIndex, "4"},
        {"Add configure", "CONFIGURE page", id::ConfigureText, id::ConfigureNextText, id::ConfigureNextIndex, "0"},
    };
    user.choose({"Edit", "Add script"});
    const Window notebook = Window::find("Add script");
    test::choosePage(notebook[id::ScriptBook], PagesTab);
    for (const auto& page : pages) {
        // The button opens a menu, from which the kind of page is picked. Each kind has a dialog
        // of its own with different field IDs, hence the table.
        notebook[id::PagesAdd].click();
        notebook.chooseMenu({page.item});
        const Window dialog = Window::find(page.title);
        fillIn(dialog, {{page.text, "Read this."}, {page.nextText, "~Next"}, {page.nextIndex, page.next}});
        // Only the readme page has a second text besides its introduction.
        if (page.text == id::ReadmeIntroduction)
            dialog[id::ReadmeText].type("All about it.");
        dialog[DID_OK].click();
    }
    notebook[DID_OK].click();
}

/// Runs a copy of the installer without a display.
void install(const std::string& archive)
{
    const auto directory = test::hostPath("C:\\DORVAK");
    // The empty variables keep the copy away from the display of the test run, and questions get a
    // prepared answer.
    test::Command command{{directory / "dorvak.exe"},
                          {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}, {"OS2_ANSWERS", "ok"}}};
    // The first call copies the program and runs it once without an archive. Later calls find the
    // directory and go straight to the archive.
    if (!std::filesystem::exists(directory)) {
        std::filesystem::copy(test::binDirectory(), directory);
        test::run(command);
    }
    // Added only now, since the preparing run above must not see the archive or the variables that
    // follow.
    command.arguments.push_back(archive);
    // These variables stand in for a user's choices: no pages are shown, both packages are
    // selected, and existing files are overwritten. OVERWRITE for equal dates matters in the
    // second round, where read.me may be rewritten within the resolution of its time stamp.
    command.environment.insert({{"DORVAK_DISPLAYPAGES", "NO"},
                                {"DORVAK_IFSAMEDATE", "OVERWRITE"},
                                {"DORVAK_IFEXISTINGOLDER", "OVERWRITE"},
                                {"DORVAK_SELECTPACKAGE1", "INSTALL"},
                                {"DORVAK_SELECTPACKAGE2", "INSTALL"}});
    const test::Outcome outcome = test::run(command);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
}

TEST(MainRoad, TheInstallerInstallsWhatWasBuilt)
{
    // The library is plain text, as only its copy is compared. The script is really run, and the
    // file it writes is the proof.
    const std::string library = "a library", setup = "ECHO done>C:\\ran.txt\r\n";
    test::writeFile("C:\\src\\tool.dll", library);
    test::writeFile("C:\\src\\setup.cmd", setup);
    test::writeFile("C:\\src\\read.me", "first");

    User::runs([&](const User& user) {
        user.addPackage("Base", describeBase);
        user.addPackage("Docs", describeDocs);
        // Several names are quoted and separated by blanks, and the last argument is the directory
        // below the package's target. For Docs it is empty, so read.me lands directly in C:\Docs.
        user.addFiles("Base", "C:\\src", "\"tool.dll\" \"setup.cmd\"", "bin");
        user.addFiles("Docs", "C:\\src", "read.me", "");
        addPages(user);
        // Without a finished archive the rest would only add failures that say nothing, so this
        // ends the steps.
        ASSERT_EQ(user.saveArchive("C:\\tool.dvk").status, "Ready");

        install("C:\\tool.dvk");
        // The whole tree is compared, so a file too many fails as well as a missing or altered
        // one.
        EXPECT_EQ(test::readTree("C:\\Base"), (test::Tree{{"bin\\tool.dll", library}, {"bin\\setup.cmd", setup}}));
        EXPECT_EQ(test::readTree("C:\\Docs"), (test::Tree{{"read.me", "first"}}));
        EXPECT_NE(test::readFile("C:\\CONFIG.SYS").find("SET TOOLDIR=C:\\Base\r\n"), std::string::npos);
        EXPECT_TRUE(WinQueryObject("<TOOL>"));
        // FALSE takes the replacement back, and its success is the sign that the replacement was
        // in force.
        EXPECT_TRUE(WinReplaceObjectClass("WPFolder", "ToolFolder", FALSE));
        EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "Tool", "Docs"), "C:\\Docs");
        EXPECT_TRUE(test::exists("C:\\ran.txt"));

        // The source changes while the builder stays open, and the same archive is written again
        // without adding the file anew. The installed copy must then show the new content.
        test::writeFile("C:\\src\\read.me", "the second");
        ASSERT_EQ(user.saveArchive("C:\\tool.dvk").status, "Ready");
        install("C:\\tool.dvk");
        EXPECT_EQ(test::readTree("C:\\Docs"), (test::Tree{{"read.me", "the second"}}));
    });
}

} // namespace
