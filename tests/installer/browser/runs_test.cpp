// Verification and de-installation, as the user sees them.

#include "installer/gui/shared_resources.h"
#include "rtl/helpers/system/dosh.h"
#include "tests/installer/browser/fixture.h"

#include <os2/controls.h>
#include <os2/processes.h>

using namespace test;

namespace {

constexpr PCSZ ConfigSys = "C:\\CONFIG.SYS";
// The new class also replaces WPFolder, so undoing has to take back the replacement before it
// deregisters the class.
constexpr PCSZ Changes = R"x(CONFIGSYS="SET TOOL=NEW" CREATEOBJECT="WPFolder|F|<WP_DESKTOP>|OBJECTID=<F>"
    REGISTERCLASS="Mine|$(1)\ONE.TXT" REPLACECLASS="WPFolder|Mine" WRITEPROFILE="USER\App\Key|1")x";

class BrowserRun : public Browser {
protected:
    /// Accepts the de-install dialog as it comes.
    void deinstall(std::string_view row) const
    {
        choose(row, "De-install");
        Window::find("De-install Packages").press("Return");
    }

    HPOINTER iconOf(std::string_view row) const { return packages.record(row)->hptrIcon; }

    static void setTime(PCSZ path, int year)
    {
        // Months count from 0 and years from 1900, so March is 2 and 2036 becomes 136. With -1,
        // mktime finds out itself whether daylight saving time applies.
        std::tm noon{.tm_hour = 12, .tm_mday = 24, .tm_mon = 2, .tm_year = year - 1900, .tm_isdst = -1};
        FILESTATUS status{};
        // The present status is read first, so that setting it again changes only the time of the
        // last write.
        DosQueryPathInfo(path, &status);
        status.lastWrite = std::mktime(&noon);
        DosSetPathInfo(path, &status);
    }

    void lock(PCSZ path) { ASSERT_EQ(m_locked.open(path), NO_ERROR); }

private:
    // The file stays open, and so locked, until the test's fixture is destroyed.
    os2::File m_locked;
};

TEST_F(BrowserRun, VerificationReportsAMissingANewerAndAnOlderFile)
{
    install(pck(1, "SELECT") + pck(2, "SELECT"),
            {{{"GONE", "1"}, {"NEWER", "2"}, {"OLDER", "3"}, {"SOUND", "4"}}, {{"TWO", "2"}}});
    // The files are changed after the installation, so they no longer match what it has recorded.
    // SOUND is left as it was.
    DosDelete("C:\\APP1\\GONE");
    setTime("C:\\APP1\\NEWER", 2036);
    setTime("C:\\APP1\\OLDER", 1999);
    writeFile("C:\\OLD.LOG", "old");

    browse([&] {
        choose("P2", "Verify");
        // There are no errors to save, so the button is disabled.
        EXPECT_FALSE(finished("Verifying Package")[id::SaveReport].isEnabled());
        EXPECT_EQ(takeReport("Verifying Package"), "Done!");
        // Only P2 was verified, so P1 must keep its neutral icon.
        EXPECT_EQ(iconOf("P1"), guiPointer(icon::Package));

        frame.chooseMenu({"View", "Applications"});
        packages.record("  P1");
        choose("A", "Verify");
        const Window status = finished("Verifying Package");
        const std::string report = status[id::Report].text();
        EXPECT_TRUE(holds(report, R"(Error with File "C:\APP1\GONE". OS/2 reported: "SYS0002)"));
        EXPECT_TRUE(
            holds(report, R"("C:\APP1\NEWER" has been overwritten with newer file (existing: 03/24/2036 12:00)"));
        EXPECT_TRUE(
            holds(report, R"("C:\APP1\OLDER" has been overwritten with older file (existing: 03/24/1999 12:00)"));
        // Each of the three changed files gives one line, and SOUND gives none.
        EXPECT_EQ(std::ranges::count(report, '\n'), 3);
        EXPECT_FALSE(holds(report, "Done!"));
        EXPECT_EQ(iconOf("P1"), guiPointer(icon::PackageFailed));
        EXPECT_EQ(iconOf("P2"), guiPointer(icon::PackageGood));

        // The status dialog is still open, and is looked up again for each attempt to save.
        const auto saveAs = [&](std::string_view file) {
            Window::find("Verifying Package").press("Alt+A");
            answerFileDialog("Save", file);
        };
        saveAs("C:\\OLD.LOG");
        // The answer No must leave the old file alone, which is checked below by its content.
        answerBox("Warning", "OLD.LOG", MBID_NO);
        saveAs("C:\\NEW.LOG");
        EXPECT_TRUE(eventually([] { return exists("C:\\NEW.LOG"); }));
        BSString saved = readFile("C:\\NEW.LOG");
        // The file has CR LF where the report has LF, one pair for each of the three lines. Once
        // they are replaced, both texts must be equal.
        EXPECT_EQ(saved.replaceAll("\r\n", "\n"), 3u);
        EXPECT_EQ(saved, report);
        EXPECT_EQ(readFile("C:\\OLD.LOG"), "old");

        // The lock comes only after the content was compared. Now even the answer Yes cannot
        // replace the file, and the user must be told.
        lock("C:\\OLD.LOG");
        saveAs("C:\\OLD.LOG");
        answerBox("Warning", "OLD.LOG", MBID_YES);
        const Window complaint = Window::find("Error");
        EXPECT_TRUE(holds(complaint[id::Text].text(), "could not be saved"));
        complaint[DID_OK].click();
    });
}

TEST_F(BrowserRun, ARequiredPackageGoesOnlyTogetherWithWhatNeedsIt)
{
    install(pck(1, "SELECT") + pck(2, "SELECT REQUIRES=1"));
    browse([&] {
        // P2 requires P1, so P1 alone is refused, and the message names the package that needs it.
        choose("P1", "De-install");
        answerBox("Error", "V\\A\\P2", MBID_CANCEL);

        frame.chooseMenu({"View", "Applications"});
        packages.record("  P1");
        choose("A", "De-install all");
        const Window dialog = Window::find("De-install Packages");
        EXPECT_EQ(listItems(dialog[id::DeinstallPackageList]), (Rows{R"(V\A\P1\1\0\0)", R"(V\A\P2\1\0\0)"}));
        EXPECT_EQ(listItems(dialog[id::DeinstallFileList]), (Rows{R"(C:\APP1\ONE.TXT)", R"(C:\APP2\TWO.TXT)"}));
        // Neither package has changed the configuration, so there is nothing to undo.
        EXPECT_FALSE(dialog[id::UndoConfiguration].isEnabled());
        // The list of files is only for reading: a click on its second item must leave nothing
        // selected.
        chooseItem(dialog[id::DeinstallFileList], 1);
        EXPECT_EQ(LONGFROMMP(WinSendMsg(dialog[id::DeinstallFileList], LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))),
                  LIT_NONE);
        // Leaving the dialog with Esc must not delete anything.
        dialog.press("Esc");
        dialog.waitUntilGone();
        EXPECT_TRUE(exists("C:\\APP1\\ONE.TXT"));

        // The application holds both packages, so nothing that needs P1 would remain.
        deinstall("A");
        EXPECT_EQ(takeReport("Deinstalling Package"), "Done!");
        EXPECT_EQ(packages.rows(), Rows{});
    });
    EXPECT_FALSE(exists("C:\\APP1") || exists("C:\\APP2"));
}

TEST_F(BrowserRun, EachUndoneChangeAndTheUsersFileAreReported)
{
    install(pck(1, std::string("SELECT ") + Changes));
    // The installation knows nothing of this file, so it must survive and keep its directory from
    // being removed.
    writeFile("C:\\APP1\\MINE.TXT", "mine");
    browse([&] {
        deinstall("P1");
        // The changes are listed in the order in which they are undone. "Done!" is missing because
        // the directory is left.
        EXPECT_EQ(takeReport("Deinstalling Package"), R"(Deleted object "<F>"
Unreplaced class "WPFolder"
Deregistered class "Mine"
CONFIG.SYS change undone (line: "SET TOOL=NEW")
Cleared profile entry "USER\App\Key"
Directory "C:\APP1" could not be removed because there are 1 file(s) left in it. Remove it manually.
)");
        // The question about the restart appears only after the window has gone, so the test
        // closes it itself. The fixture closes only a window that still exists.
        frame.close();
        frame.waitUntilGone();
        answerBox("Dorvak", "Restart the computer", MBID_OK);
    });
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"MINE.TXT", "mine"}}));
    // The directory that is left does not keep the package in the database.
    EXPECT_FALSE(recordedFiles());
}

TEST_F(BrowserRun, OnlyTheChosenChangesAreUndone)
{
    install(pck(1, R"(SELECT WRITEPROFILE="USER\App\One|1" WRITEPROFILE="USER\App\Two|2")"));
    browse([&] {
        frame.chooseMenu({"View", "Configuration"});
        choose("P1", "De-install");
        const Window dialog = Window::find("De-install Packages");
        const Container items(dialog[id::DeinstallItemList]);
        // Both changes are selected when the dialog opens.
        EXPECT_EQ(items.selectedRows().size(), 2u);
        // Cancel shows the letter too, so it only leads to the check box.
        dialog.press("Alt+C, Space");
        // Clearing the check box has taken the selection from both items.
        EXPECT_EQ(items.selectedRows(), Rows{});
        items.clickRow("One");
        // The check box follows the list in turn: one selected item checks it, and none clears it.
        EXPECT_TRUE(dialog[id::UndoConfiguration].isChecked());
        items.clickRow("One");
        EXPECT_FALSE(dialog[id::UndoConfiguration].isChecked());
        items.clickRow("Two");
        // This clears the choice to delete files, so the file and the package's record must both
        // remain.
        dialog[id::DeleteFiles].click();
        dialog[DID_OK].click();

        EXPECT_EQ(takeReport("Deinstalling Package"), "Cleared profile entry \"USER\\App\\Two\"\nDone!");
        // The undone change has left the package's record, and the other one is still listed.
        EXPECT_EQ(contents.rows(), Rows{"Profile data|USER\\App\\One"});
    });
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "One"), "1");
    EXPECT_TRUE(exists("C:\\APP1\\ONE.TXT"));
    EXPECT_TRUE(recordedFiles());
}

TEST_F(BrowserRun, SparingARunningProgramEndsOnlyTheDeinstallation)
{
    install(pck(1, R"(SELECT KILLPROCESS="tool.exe")"));
    // The program sleeps for longer than the test should take, so it is still running when the
    // package is de-installed.
    writeProgram("C:\\TOOL.EXE", "exec sleep 120");
    PID process = 0;
    ASSERT_EQ(doshQuickStartSession("C:\\TOOL.EXE", nullptr, FALSE, 0, FALSE, nullptr, &process), NO_ERROR);
    browse([&] {
        deinstall("P1");
        answerBox("Warning", "tool.exe", MBID_CANCEL);
        // The package must still be there and sound after the refusal, and the browser ready for
        // another run.
        choose("P1", "Verify");
        EXPECT_EQ(takeReport("Verifying Package"), "Done!");
    });
    // This cleans up, and its success also shows that the browser has not ended the process.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, process), NO_ERROR);
}

TEST_F(BrowserRun, NothingClosesOrStartsWhileTheThreadWorks)
{
    install(pck(1, "SELECT") + pck(2, "SELECT"));
    // The locked file makes the thread stop with a question. Until that is answered, the thread
    // counts as working.
    lock("C:\\APP1\\ONE.TXT");
    browse([&] {
        deinstall("P1");
        const Window question = Window::find("Error");
        const Window status = WinWindowFromID(HWND_DESKTOP, id::DatabaseStatusDialog);
        EXPECT_EQ(status[id::CurrentFile].text(), "ONE.TXT");

        const std::function<void()> attempts[] = {
            [&] { frame.close(); },          [&] { frame.chooseMenu({"Dorvak", "Exit"}); },
            [&] { choose("P2", "Verify"); }, [&] { choose("P2", "De-install"); },
            [&] { choose("P2", "Remove"); },
        };
        // Every attempt must end in the same warning, with the window still open and no second run
        // started.
        for (const auto& attempt : attempts) {
            attempt();
            answerBox("Warning", "still verifying or de-installing", MBID_OK);
        }
        // The messages are sent, not posted, so they have been handled when the visibility is
        // checked.
        WinSendMsg(status, WM_SYSCOMMAND, SC_CLOSE);
        WinSendMsg(status, WM_CLOSE);
        EXPECT_TRUE(status.isVisible());

        // The file is still locked, so Yes only leads to a second question. No there lets the run
        // go on without the file.
        question[MBID_YES].click();
        answerBox("Error", "C:\\APP1\\ONE.TXT is in use", MBID_NO);
        EXPECT_TRUE(holds(takeReport("Deinstalling Package"), R"(ONE.TXT". OS/2 reported: "SYS0032)"));
        EXPECT_EQ(iconOf("P1"), guiPointer(icon::PackageFailed));
    });
    // The package keeps its record because one of its files is left.
    EXPECT_TRUE(recordedFiles());
}

TEST_F(BrowserRun, TheEndOfTheSessionLetsTheThreadFinish)
{
    install(pck(1, "SELECT"), {{{"A", "1"}, {"B", "2"}}});
    lock("C:\\APP1\\A");
    browse([&] {
        deinstall("P1");
        // This waits until the thread is stuck at the locked file, so that the session ends in the
        // middle of the work.
        Window::find("Error");
        WinPostMsg(frame, WM_QUIT);
        frame.waitUntilGone();
    });
    // B was still removed although the window had gone, and A stays recorded because it could not
    // be deleted.
    EXPECT_EQ(recordedFiles(), Rows{"A"});
}

TEST_F(BrowserRun, AConfigSysThatCannotBeWrittenIsReportedAndMarksThePackage)
{
    install(pck(1, R"(SELECT CONFIGSYS="SET TOOL=NEW")") + pck(2, "SELECT"));
    // The other attributes are read first and kept; only the read-only one is added.
    FILESTATUS status{};
    DosQueryPathInfo(ConfigSys, &status);
    status.attributes |= FILE_READONLY;
    DosSetPathInfo(ConfigSys, &status);
    browse([&] {
        frame.chooseMenu({"View", "Applications"});
        packages.record("  P1");
        deinstall("A");
        EXPECT_TRUE(holds(takeReport("Deinstalling Package"), "CONFIG.SYS could not be written"));
        // P2 has nothing to undo in CONFIG.SYS and goes, while P1 stays with its failure.
        EXPECT_EQ(packages.rows(), (Rows{"A", "  P1"}));
        EXPECT_EQ(iconOf("P1"), guiPointer(icon::PackageFailed));

        choose("P1", "De-install");
        const Window dialog = Window::find("De-install Packages");
        // The first run has already deleted the files of P1, so the second offers no deletion.
        EXPECT_FALSE(dialog[id::DeleteFiles].isEnabled() || dialog[id::DeleteFiles].isChecked());
        dialog[DID_CANCEL].click();
        dialog.waitUntilGone();
    });
}

TEST_F(BrowserRun, WithNoDisplayOnlyARealErrorGivesTheExitCodeOfAFailure)
{
    // Each case changes something between the installation and the run without a display. A file
    // of the user's is only reported, while a missing file of the package's is an error with exit
    // code 2.
    const struct {
        std::function<void()> meddle;
        PCSZ report;
        int exitCode;
    } cases[] = {
        {[] {}, "Done!", 0},
        {[] { writeFile("C:\\APP1\\MINE.TXT", "mine"); }, "1 file(s) left", 0},
        {[] { DosDelete("C:\\APP1\\ONE.TXT"); }, R"(Error with File "C:\APP1\ONE.TXT")", 2},
    };
    // This is read before the first installation, so each round has to bring the file back to the
    // same content, even the one that fails.
    const std::string configSys = readFile(ConfigSys);
    for (const auto& c : cases) {
        install(pck(1, std::string("SELECT ") + Changes));
        c.meddle();
        const Outcome outcome = runUnattended({{"DORVAK_SELECTPACKAGE1", "DEINSTALL"}, {"OS2_ANSWERS", "yes,ok"}});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
        EXPECT_TRUE(holds(outcome.errors, c.report));
        EXPECT_FALSE(exists("C:\\APP1\\ONE.TXT"));
        EXPECT_EQ(readFile(ConfigSys), configSys);
        // Only the failed run leaves a record. Its case comes last, so no installation in the loop
        // meets a package left by an earlier round.
        EXPECT_EQ(recordedFiles().has_value(), c.exitCode != 0);
    }
}

} // namespace
