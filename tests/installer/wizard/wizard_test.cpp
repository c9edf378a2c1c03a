/*
 * Drives the installer's wizard as a user would and checks what it shows, asks and leaves on disk.
 * The Wizard tests pack a small script into an archive, then run the program with a callback that
 * works on its window, or start it as a process of its own where real keys, an unattended run or
 * the lack of a display matter. Questions have to be answered in the order they come up, and the
 * callback has to bring the wizard to its end. The in-process tests also read the program's state
 * straight from G_DvkGlobals.
 */
#include "installer/engine/fe_job.h"
#include "installer/gui/readme_view.h"
#include "installer/gui/shared_resources.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/controls/cctl_tooltip.h"
#include "rtl/helpers/controls/txv.h"
#include "tests/installer/program/program.h"
#include "tests/support/container.h"
#include "tests/support/controls.h"
#include "tests/support/display.h"

#include <os2/menus.h>

namespace {

namespace fs = std::filesystem;
using test::answerBox;
using test::holds;
using test::pck;
using test::Window;
using Texts = std::vector<std::string>;

constexpr PCSZ ProgramFile = "C:\\DORVAK\\dorvak.exe";

// The text is derived from the index, so a test can tell from "Page 3" where it is. Content is
// placed behind the text and may hold a button or a readme.
std::string page(int index, const std::string& type, const std::string& content = {})
{
    return os2::format("<PAGE INDEX=%d TYPE=%s><TEXT>Page %d</TEXT>%s</PAGE>", index, type.c_str(), index,
                       content.c_str());
}

// TARGET=0 names no page: Next on such a page leads to the checks and the final question. The
// label gives the button the key Alt+G.
std::string lastPage(int index, const std::string& type)
{
    return page(index, type, "<NEXTBUTTON TARGET=0>~Go</NEXTBUTTON>");
}

// Cancel alone does not end the wizard; the question that follows must be answered with Yes.
void leave(Window wizard)
{
    wizard[id::CancelButton].click();
    answerBox("Dorvak", "leave Dorvak", MBID_YES);
}

/// A letter for each package: install, de-install or neither.
std::string selections()
{
    // The letters stand in the order of the jobs: "I-I" means that the first and third packages
    // will be installed and the second is left alone.
    std::string letters;
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
        letters += job->isToInstall() ? 'I' : job->isToDeinstall() ? 'D' : '-';
    return letters;
}

// The paths stand in the same order as the letters of selections().
Texts targets()
{
    Texts paths;
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
        paths.push_back(job->getTarget());
    return paths;
}

class Wizard : public test::Program {
protected:
    /// Completes the installation, for the runs in a process of their own.
    Wizard()
    {
        // The wizard has to show its pages here; installUnattended() overrides this for its own
        // child process only.
        os2::setEnvironment("DORVAK_DISPLAYPAGES", "YES");
        // The program is copied before the loop, which then finds its name taken and links only
        // the other files. Without the check for existing names, create_symlink would throw.
        fs::copy(test::binDirectory() / "dorvak.exe", test::hostPath(ProgramFile));
        for (const auto& file : fs::directory_iterator(test::binDirectory()))
            if (const auto link = test::hostPath("C:\\DORVAK") / file.path().filename(); !fs::exists(link))
                fs::create_symlink(file, link);
    }

    // The title becomes part of the window title "Dorvak: Demo", by which run() finds the wizard.
    // The archive has one fixed path, so a test can install one and then pack another in its
    // place.
    static void pack(const std::string& head, const std::string& body, const std::vector<test::Tree>& files = {})
    {
        test::writeArchive(Archive, test::script("<TITLE>Demo</TITLE>" + head, body), files);
    }

    static test::Command dorvak() { return {{test::hostPath(ProgramFile), Archive}}; }

    // Leaves packages installed for a test that needs an earlier state. A failed ASSERT returns
    // from this helper only, so the calling test would still go on.
    static void installUnattended(const std::string& head)
    {
        pack(head, lastPage(1, "TEXT"));
        test::Command command = dorvak();
        command.environment["DORVAK_DISPLAYPAGES"] = "NO";
        const auto outcome = test::run(command);
        ASSERT_EQ(outcome.exitCode, ExitDone) << outcome.errors;
    }

    // Returns the program's exit code, so a test can check how the run ended after the user's part
    // is over.
    static int run(const std::function<void(Window wizard)>& user)
    {
        return Program::run([&] { user(Window::find("Dorvak: Demo")); });
    }

    /// A drive without a byte to spare.
    static void addFullDrive(PCSZ letter) { fs::create_directory_symlink("/proc", test::systemDirectory() / letter); }
};

TEST(Readme, FlowJoinsTheLinesOfAParagraph)
{
    // A single line break becomes a blank, while blank lines, even if they hold spaces, shrink to
    // one break. A line made up only of = or - underlines the one before it and is tied to it with
    // \r; "-- not this" has other text and is joined like the rest.
    const struct {
        PCSZ text, flowed;
    } cases[] = {
        {"one\r\n   two    three", "one two three"},
        {"one\n\n\n  two", "one\ntwo"},
        {"one\r\n    \r\n    two\r\n  \r\n \r\nthree", "one\ntwo\nthree"},
        {"Title\n  ===\nand\n---\n-- not this", "Title\r=== and\r--- -- not this"},
        {"end\n  ", "end "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guiReflow(c.text), c.flowed) << c.text;
}

TEST_F(Wizard, FollowsTheTargetsOfNextAndRetracesThem)
{
    // Page 1 jumps to 3, page 3 has no button of its own and goes on to 4, and the button of page
    // 4 has no TARGET and stays hidden. Back must follow the pages that were shown, 4, 3, 1, and
    // not count down through 2.
    pack(pck(1), page(1, "TEXT", "<NEXTBUTTON TARGET=3>I ~accept all terms of this agreement</NEXTBUTTON>") +
                     page(2, "TEXT") + page(3, "TEXT") + page(4, "TEXT", "<NEXTBUTTON>Never shown</NEXTBUTTON>"));
    const int exitCode = run([](Window wizard) {
        // Sums up a page as its text and the visible buttons: "Page 3\n<>" has both Back and Next.
        const auto shown = [&] {
            return wizard[id::Text].text() + (wizard[id::BackButton].isVisible() ? "<" : "") +
                   (wizard[id::NextButton].isVisible() ? ">" : "");
        };
        EXPECT_EQ(shown(), "Page 1\n>");
        EXPECT_FALSE(Window::exists("Drive Information"));
        wizard.press("Alt+A");
        EXPECT_EQ(shown(), "Page 3\n<>");
        // The long label belonged to page 1 only; a page without a NEXTBUTTON gets the default one
        // back.
        EXPECT_EQ(wizard[id::NextButton].text(), "~Next \x10");
        wizard.press("Return");
        EXPECT_EQ(shown(), "Page 4\n<");
        // With Next hidden, the focus must go to a button that can still be used.
        EXPECT_TRUE(wizard[id::CancelButton].hasFocus());
        wizard.press("Alt+B, Alt+B");
        EXPECT_EQ(shown(), "Page 1\n>");

        // Esc and closing the window ask the same question as Cancel. No keeps the wizard open,
        // which the second question proves.
        wizard.press("Esc");
        answerBox("Dorvak", "leave Dorvak", MBID_NO);
        wizard.close();
        answerBox("Dorvak", "leave Dorvak", MBID_YES);
    });
    // Leaving on request counts as a normal end, though nothing was installed.
    EXPECT_EQ(exitCode, ExitDone);
    EXPECT_FALSE(test::exists("C:\\APP1"));
}

TEST_F(Wizard, AMissingPageEndsTheRun)
{
    // Page 1 has no button of its own, so Next looks for page 2, which the script lacks. The
    // program ends by itself after the message, hence no leave().
    pack(pck(1), page(1, "TEXT"));
    const int exitCode = run([](Window wizard) {
        wizard[id::NextButton].click();
        answerBox("Internal Error", "Unable to find page 2", MBID_CANCEL);
    });
    EXPECT_EQ(exitCode, ExitFailed);
}

TEST_F(Wizard, ShowsEachFormatOfReadme)
{
    // HTML drops its tags and FLOW joins lines into paragraphs, and both wrap at the window's
    // width. PLAIN keeps its blanks and line breaks and must not wrap.
    pack(pck(1), page(1, "README", "<README FORMAT=HTML>a <B>bold</B> word</README>") +
                     page(2, "README", "<README FORMAT=PLAIN>a    b\r\nc</README>") +
                     page(3, "README", "<README FORMAT=FLOW>a\r\n  b\r\n  \r\n  c</README>"));
    run([](Window wizard) {
        // The text alone would not show whether long lines wrap, so the control is asked for its
        // format too.
        const auto expect = [&](std::string_view text, bool wraps) {
            TXVFORMAT format{};
            WinSendMsg(wizard[id::Readme], TXVM_QUERYFORMAT, 0, MPFROMP(&format));
            EXPECT_TRUE(holds(wizard[id::Readme].text(), text));
            EXPECT_EQ(format.fWordWrap, wraps) << text;
        };
        expect("a bold word", true);
        EXPECT_EQ(wizard[id::ReadmeFrame].pixel({0, 1}), WinQuerySysColor(SYSCLR_BUTTONDARK));
        wizard[id::NextButton].click();
        expect("a    b\nc", false);
        wizard[id::NextButton].click();
        expect("a b\nc", true);

        wizard.press("Tab, Tab, Tab");
        EXPECT_TRUE(wizard[id::Readme].hasFocus()) << "the keyboard must be able to scroll it";
        wizard.press("F1");
        EXPECT_TRUE(holds(test::helpText("Dorvak"), "Information pages"));
        leave(wizard);
    });
}

TEST_F(Wizard, TreeShowsWhatIsInstalledAndWhatWillBeDone)
{
    // P1 is installed in an older version than the 1.0.0 of the next archive, P2 in a newer one,
    // and P3 not at all. The presets below depend on these three cases.
    installUnattended(pck(1, R"(SELECT PACKAGEID="V\A\P1\0\9\5" TARGET="C:\OLD")") +
                      pck(2, R"(SELECT PACKAGEID="V\A\P2\2\0")"));
    pack("<GROUP TITLE=\"Tools\" EXPANDED>" + pck(1, "SELECT") + pck(2, "SELECT") + "</GROUP>" + pck(3, "FIXED SELECT"),
         lastPage(1, "CONTAINER"), {{{"A", std::string(1234 * 1024, 'a')}}, {{"B", "b"}}, {{"C", "c"}}});
    run([](Window wizard) {
        const test::Container tree(wizard[id::PackageTree]);
        // Sizes are cut down to whole KB: 1234 * 1024 bytes show as 1,234 KB and a single byte as
        // 0 KB. The two leading blanks mark rows inside the group.
        EXPECT_EQ(tree.rows(),
                  (Texts{"Tools", "  P1\n(V1.0.0, 1,234 KB)", "  P2\n(V1.0.0, 0 KB)", "P3\n(V1.0.0, 0 KB)"}));
        // Gives "path|version", with "|open" behind it if the path can be edited.
        const auto details = [&] {
            return wizard[id::InstallPath].text() + '|' + wizard[id::InstalledVersion].text() +
                   (wizard[id::InstallPath].isEnabled() ? "|open" : "");
        };
        // An installed package keeps the place it was installed to, so the path is C:\OLD and
        // closed to typing.
        EXPECT_EQ(details(), "C:\\OLD|0.9.5");
        tree.clickRow("P3");
        EXPECT_EQ(details(), "C:\\APP3|");
        tree.clickRow("Tools");
        EXPECT_FALSE(wizard[id::InstallPath].isVisible());

        // P2 is marked SELECT, but the newer version already installed keeps it from being
        // selected. Return on the group then selects it along with P1.
        EXPECT_EQ(selections(), "I-I");
        wizard.press("Return");
        EXPECT_EQ(selections(), "III");
        tree.doubleClickRow("P2");
        EXPECT_EQ(selections(), "IDI");

        // Only P1 is older than the archive, so Update takes it alone. De-install passes over P3,
        // which is not there, and Default brings back the selection from the start.
        const std::pair<PCSZ, PCSZ> presets[] = {
            {"Full", "III"}, {"Update", "I--"}, {"De-install", "DD-"}, {"Repair", "I--"}, {"Default", "I-I"}};
        for (const auto& [item, expected] : presets) {
            wizard.chooseMenu({"Selections", item});
            EXPECT_EQ(selections(), expected) << item;
        }

        // This turns "I-I" into "D-I", which gives the one package to install and the one to
        // de-install in the question. Only C:\APP3 has to be created.
        tree.doubleClickRow("P1");
        wizard[id::NextButton].click();
        answerBox("Create Directories", "C:\\APP3", MBID_YES);
        answerBox("Dorvak", "install 1 package(s) and to de-install 1", MBID_NO);
        leave(wizard);
    });
}

TEST_F(Wizard, IconFollowsTheSelectionAndATipDescribesThePackage)
{
    pack(pck(1) + pck(2, "SELECT") + pck(3), lastPage(1, "CONTAINER"));
    run([](Window wizard) {
        const test::Container tree(wizard[id::PackageTree]);
        // One pixel inside the icon is enough to tell the icons apart.
        const auto iconOf = [&](std::string_view row) {
            const POINTL middle = tree.pointOf(row, CMA_ICON);
            return tree.pixel({middle.x + guiMiniIconWidth() / 2, middle.y + guiMiniIconWidth() / 4});
        };
        // Painting may lag behind, so the pixels are polled rather than read once.
        EXPECT_TRUE(test::eventually([&] { return iconOf("P2") != iconOf("P3"); }));
        // The colour is taken before the menu is used; P3 must then come to show the same icon as
        // P2 did while selected.
        const LONG installIcon = iconOf("P2");
        wizard.chooseMenu({"Selections", "Full"});
        EXPECT_TRUE(test::eventually([&] { return iconOf("P3") == installIcon; }));

        tree.moveMouse(tree.pointOf("P2"));
        const HWND tip = WinWindowFromID(HWND_DESKTOP, id::PackageTooltip);
        EXPECT_TRUE(test::eventually([&] { return WinIsWindowVisible(tip); }));
        // The control needs cbSize to know the structure it fills. The current tool it returns is
        // then used to ask for the text.
        TOOLINFO tool{.cbSize = sizeof tool};
        WinSendMsg(tip, TTM_GETCURRENTTOOL, 0, MPFROMP(&tool));
        WinSendMsg(tip, TTM_GETTEXT, 0, MPFROMP(&tool));
        EXPECT_STREQ(tool.pszText, "Package 2");
        leave(wizard);
    });
}

TEST_F(Wizard, TypingABaseTargetMovesTheOthersAsPastingWould)
{
    // P2 lies below the base target and has to move with it; P3 lies elsewhere and must stay.
    pack(pck(1, R"(BASE SELECT TARGET="C:\APP")") + pck(2, R"(SELECT TARGET="C:\APP\DOC")") +
             pck(3, R"(TARGET="C:\OTHER")"),
         lastPage(1, "CONTAINER"));
    run([](Window wizard) {
        const test::Container tree(wizard[id::PackageTree]);
        wizard.press("Alt+I");
        wizard[id::InstallPath].replaceText("C:\\NEW\\APP");
        EXPECT_EQ(targets(), (Texts{"C:\\NEW\\APP", "C:\\NEW\\APP\\DOC", "C:\\OTHER"}));

        tree.clickRow("P2");
        // Typing changes the target with each key. After the S, P2 is C:\NEW\APP\DOCs; four
        // Backspaces in P1 pass through "C:\NEW\" to "C:\NEW", and P2 must still end up as
        // C:\NEW\DOCs, without losing or doubling a backslash.
        wizard.press("Tab, End, S");
        tree.clickRow("P3");
        // P3 is not selected, so its path cannot be edited.
        EXPECT_FALSE(wizard[id::InstallPath].isEnabled());
        tree.clickRow("P1");
        wizard.press("Tab, End, Backspace, Backspace, Backspace, Backspace");
        EXPECT_EQ(targets(), (Texts{"C:\\NEW", "C:\\NEW\\DOCs", "C:\\OTHER"}));
        leave(wizard);
    });
}

TEST_F(Wizard, DriveWindowFollowsTargetsAndSelections)
{
    addFullDrive("E");
    const test::Tree files{{"F", std::string(2048, 'f')}};
    pack(pck(1, "SELECT") + pck(2), page(1, "TEXT") + lastPage(2, "CONTAINER"), {files, files});
    run([](Window wizard) {
        wizard[id::NextButton].click();
        const test::Container drives(Window::find("Drive Information")[id::DriveList]);
        // Leaves out the free space, which differs between machines: the row "E:|0|2" becomes
        // "E:2".
        const auto required = [&] {
            std::string all;
            for (const std::string& row : drives.rows())
                all += row.substr(0, row.find('|')) + row.substr(row.rfind('|') + 1) + ' ';
            return all;
        };
        EXPECT_EQ(drives.titles(), "Drive|Free(KB)|Required(KB)");
        // Only P1 is selected, with 2048 bytes, so C: needs 2 KB. P2 adds nothing until it is
        // chosen.
        EXPECT_EQ(required(), "C:2 E:0 Z:0 Total:2 ");
        // The small letter must still be counted for drive E:.
        wizard[id::InstallPath].replaceText("e:\\APP");
        EXPECT_EQ(required(), "C:0 E:2 Z:0 Total:2 ");
        // A drive with too little space blinks: its row is selected, then not, then selected
        // again.
        for (const Texts& blinking : {Texts{"E:|0|2"}, Texts{}, Texts{"E:|0|2"}})
            EXPECT_TRUE(test::eventually([&] { return drives.selectedRows() == blinking; }));
        wizard[id::NextButton].click();
        answerBox("Warning", "too little free space", MBID_NO);

        wizard.chooseMenu({"Selections", "Full"});
        // P2 now needs 2 KB on C: and P1 2 KB on E:. Dropping P1 takes away the demand on E:, and
        // with it the shortage.
        EXPECT_EQ(required(), "C:2 E:2 Z:0 Total:4 ");
        test::Container(wizard[id::PackageTree]).doubleClickRow("P1");
        EXPECT_EQ(required(), "C:2 E:0 Z:0 Total:2 ");
        EXPECT_TRUE(G_DvkGlobals.drivesHaveSpace);

        wizard[id::BackButton].click();
        EXPECT_FALSE(drives.isVisible());
        // The answer holds only the attribute bits asked for, so it is non-zero just when the menu
        // is disabled. Selections can be made on the package page only.
        EXPECT_TRUE(
            WinSendMsg(wizard[FID_MENU], MM_QUERYITEMATTR, MPFROM2SHORT(id::SelectionsMenu, TRUE), MIA_DISABLED));
        leave(wizard);
    });
}

TEST_F(Wizard, ChecksOnceWhenThePackagePageIsLeftForwards)
{
    pack(pck(1), page(1, "TEXT") + page(2, "CONTAINER") + lastPage(3, "TEXT"));
    const int exitCode = run([](Window wizard) {
        // Going back from page 2 must not start the checks; the last Alt+N does, and the error
        // keeps the wizard on page 2.
        wizard.press("Alt+N, Alt+B, Alt+N, Alt+N");
        answerBox("Error", "No package is selected", MBID_OK);
        EXPECT_EQ(wizard[id::Text].text(), "Page 2\n");

        test::Container(wizard[id::PackageTree]).doubleClickRow("P1");
        wizard[id::NextButton].click();
        WinSendMsg(wizard, WM_COMMAND, id::NextButton); // the second half of a double click
        answerBox("Create Directories", "C:\\APP1", MBID_YES);
        // The second command must neither have skipped page 3 nor queued another question. The
        // checks were passed on page 2, so only the final question is left.
        wizard[id::NextButton].click();
        answerBox("Dorvak", "ready to install 1 package", MBID_YES);
        test::closeSummary();
    });
    EXPECT_EQ(exitCode, ExitDone);
    EXPECT_EQ(test::readFile("C:\\APP1\\ONE.TXT"), "one");
}

TEST_F(Wizard, ChecksAgainWhatWasChangedOnALastPackagePage)
{
    pack(pck(1, "SELECT"), lastPage(1, "CONTAINER"));
    run([](Window wizard) {
        wizard[id::NextButton].click();
        answerBox("Create Directories", "C:\\APP1", MBID_YES);
        // No returns to the page, where the target can still be changed. The checks passed before
        // must therefore run again, or the relative path "APP" would slip through.
        answerBox("Dorvak", "ready to install", MBID_NO);
        wizard[id::InstallPath].replaceText("APP");
        wizard[id::NextButton].click();
        answerBox("Invalid Target Paths", "APP", MBID_OK);
        leave(wizard);
    });
}

TEST_F(Wizard, ChecksRequirementsAndSpaceWithoutAPackagePage)
{
    addFullDrive("E");
    // Nothing is shown about packages here, so the checks have to run when the last page is left.
    // P2 starts unselected and its 2 KB are meant for the full drive.
    pack(pck(1, "SELECT REQUIRES=2") + pck(2, R"(TARGET="E:\LIB")"), lastPage(1, "TEXT"),
         {{{"A", "a"}}, {{"B", std::string(2048, 'b')}}});
    run([](Window wizard) {
        wizard[id::NextButton].click();
        // Yes only adds P2 to the selection and the page stays, so Next is needed again. The space
        // is then checked with P2 included.
        answerBox("Dorvak", "select these packages for you", MBID_YES);
        wizard[id::NextButton].click();
        answerBox("Warning", "too little free space", MBID_NO);
        leave(wizard);
    });
}

TEST_F(Wizard, OffersTheConfigurationThatThePackagesHave)
{
    // P1 is selected and changes CONFIG.SYS. P2 has an object to create but is not selected, so
    // that box must stay disabled like the one for classes, which no package has.
    pack(pck(1, R"(SELECT CONFIGSYS="SET A=1")") + pck(2, R"(CREATEOBJECT="WPFolder|F|<WP_DESKTOP>")"),
         page(1, "TEXT") + lastPage(2, "CONFIGURE"));
    run([](Window wizard) {
        wizard[id::NextButton].click();
        EXPECT_FALSE(wizard[id::InstallClasses].isEnabled());
        EXPECT_FALSE(wizard[id::CreateObjects].isEnabled());
        const Window box = wizard[id::UpdateConfigSys];
        const Window step = Window::find("Install Status")[id::StepConfigSys];
        EXPECT_TRUE(box.isChecked() && step.isEnabled());

        // Unticks the box, then leaves the page and returns: the choice must survive this, and the
        // step in the status window must follow it.
        wizard.press("Alt+U, Alt+B, Alt+N");
        // The flag for objects stays set although its box is disabled.
        EXPECT_EQ(G_DvkGlobals.configFlags, CONFIG_OBJECTS);
        EXPECT_FALSE(box.isChecked() || step.isEnabled());
        box.click();
        EXPECT_EQ(G_DvkGlobals.configFlags, CONFIG_CONFIGSYS | CONFIG_OBJECTS);
        leave(wizard);
    });
}

TEST_F(Wizard, AsksBeforeReplacingACIDFileAndReportsAFailure)
{
    pack(pck(1, "SELECT"), lastPage(1, "CONFIGURE"));
    test::writeFile("C:\\MY.CMD", "mine");
    const int exitCode = run([](Window wizard) {
        const auto save = [&](std::string_view name) {
            wizard[id::CreateCIDFile].click();
            test::answerFileDialog("Save as", name);
        };
        save("C:\\MY.CMD");
        answerBox("Warning", "C:\\MY.CMD exists", MBID_NO);
        // No must leave the old file untouched; the second round with Yes replaces it.
        EXPECT_EQ(test::readFile("C:\\MY.CMD"), "mine");
        save("C:\\MY.CMD");
        answerBox("Warning", "C:\\MY.CMD exists", MBID_YES);
        EXPECT_TRUE(holds(test::readFile("C:\\MY.CMD"), "SET DORVAK_SELECTPACKAGE1=INSTALL"));
        // New files cannot be made in /proc, so writing fails even with full rights.
        save("Z:\\proc\\MY.CMD");
        answerBox("Error", "MY.CMD could not be written", MBID_OK);
        leave(wizard);
    });
    // The failed save is reported but does not count against the run.
    EXPECT_EQ(exitCode, ExitDone);
}

TEST_F(Wizard, ACIDFileRepeatsAnInstallationMadeWithRealKeys)
{
    // P3 lies below the default target of the base package P1, so typing a new path for P1 has to
    // move it too.
    pack(pck(1, R"(BASE SELECT CONFIGSYS="SET A=1" CREATEOBJECT="WPFolder|F|<WP_DESKTOP>|OBJECTID=<DEMO>;")") +
             pck(2, "SELECT") + pck(3, R"(TARGET="C:\APP1\DOC")"),
         page(1, "CONTAINER") + lastPage(2, "CONFIGURE"));
    const std::string database = "C:\\DORVAK\\datbas_C.ini";
    const std::string configSys = test::readFile("C:\\CONFIG.SYS");
    // Holds for both runs: P1 and P3 in the typed directory, P2 left out, CONFIG.SYS unchanged and
    // the object created. The blank and the percent sign in the path are special in a command
    // file, so they test how it is written.
    const auto expectInstallation = [&] {
        EXPECT_EQ(test::readTree("C:\\100% MINE"), (test::Tree{{"ONE.TXT", "one"}, {"DOC\\THREE.TXT", "three"}}));
        EXPECT_FALSE(test::exists("C:\\APP1") || test::exists("C:\\APP2"));
        EXPECT_EQ(test::readFile("C:\\CONFIG.SYS"), configSys);
        EXPECT_TRUE(WinQueryObject("<DEMO>"));
        EXPECT_TRUE(holds(test::readFile(database), "C:\\100% MINE\\DOC"));
    };

    // Declared before the process, so the display outlives it when the test ends early.
    const test::Display display;
    test::Process installer(display.on(dorvak()));
    display.press("Dorvak: Demo", {"alt+i", "ctrl+a"});
    display.type("C:\\100% MINE");
    // Moves back to the list, drops P2 and adds P3, then goes on to the next page.
    display.press({"shift+Tab", "Down", "Return", "Down", "Return", "alt+n"});
    display.close("Create Directories", {"alt+y"});
    // The next page's keys work only once it is there.
    ASSERT_TRUE(test::eventually([&] { return !display.shows("Drive Information"); }));
    // Cancel shows the letter of "Create CID .CMD file" too, so it only leads there.
    display.press("Dorvak: Demo", {"alt+u", "alt+c", "Return"});
    display.press("Save as", {"Return"});
    ASSERT_TRUE(test::eventually([] { return test::exists("C:\\APP.cmd"); }));
    display.press("Dorvak: Demo", {"alt+g"});
    // The anchors keep the pattern from matching the wizard's own title, "Dorvak: Demo".
    display.press("^Dorvak$", {"alt+y"});
    // The notices before the summary have its title too.
    ASSERT_TRUE(test::eventually([&] { return test::exists(database) && holds(test::readFile(database), "P3"); }));
    display.outwait("Install Status", "Return");
    const auto first = installer.wait();
    EXPECT_EQ(first.exitCode, ExitDone) << first.errors;
    expectInstallation();

    // The files, the database and the object must go first, or the replay could pass on what the
    // first run left behind.
    fs::remove_all(test::hostPath("C:\\100% MINE"));
    fs::remove(test::hostPath(database));
    WinDestroyObject(WinQueryObject("<DEMO>"));
    // Without CALL, control would not come back to the lines after it. DISPLAYPAGES is set last so
    // that it wins over a value from the called file.
    test::writeFile("C:\\REPLAY.CMD", "CALL C:\\APP.cmd\r\nSET DORVAK_DISPLAYPAGES=NO\r\n" +
                                          os2::format("%s %s\r\n", ProgramFile, Archive));
    const auto replay = test::run({{"cmd.exe", "/c", "C:\\REPLAY.CMD"}});
    EXPECT_EQ(replay.exitCode, ExitDone) << replay.errors;
    expectInstallation();
}

TEST_F(Wizard, WithoutADisplayItIsClosedAndSaysWhatToDo)
{
    pack(pck(1, "SELECT"), lastPage(1, "CONTAINER"));
    // Started without the test's display and with pages asked for, the program cannot show its
    // wizard. It must fail, name the setting that avoids it, and install nothing.
    const auto outcome = test::run(dorvak());
    EXPECT_EQ(outcome.exitCode, ExitFailed);
    EXPECT_TRUE(holds(outcome.errors, "DORVAK_DISPLAYPAGES=NO"));
    EXPECT_FALSE(test::exists("C:\\APP1"));
}

} // namespace
