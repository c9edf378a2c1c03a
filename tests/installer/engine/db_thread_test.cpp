/*
 * Runs the job that verifies or deinstalls packages on a thread of its own, and compares the
 * events it reports with what is left of files, CONFIG.SYS, profiles and entries. Tests install
 * first, then put something in the way, then call run, which starts the job for all packages and
 * waits for its end. A reopen in between shows that the state a later run relies on was written to
 * disk and not just held in memory.
 */
#include "tests/installer/engine/installation.h"
#include "tests/support/sanitizers.h"

#include "installer/engine/fe_db_thread.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/paths.h>

#include <future>

using namespace test;
using namespace db;

namespace {

constexpr ULONG Wholly = DEINSTALL_FILES | DEINSTALL_CONFIG;
// Package 1 with these attributes changes CONFIG.SYS, the desktop, the class list and a profile of
// its own. MY.INI is not among its files; writing the profile creates it.
constexpr PCSZ Changes = R"x(CONFIGSYS="SET TOOL=NEW | UNIQUE" CREATEOBJECT="WPFolder|F|<WP_DESKTOP>|OBJECTID=<F>"
    REGISTERCLASS="Mine|$(1)\ONE.TXT" REPLACECLASS="WPFolder|Mine" WRITEPROFILE="$(1)\MY.INI\App\Key|1")x";

using Events = std::vector<Event>;

// Being volatile, the pointer has to be read at run time, so the compiler cannot see the null and
// drop the write.
int* volatile G_nowhere = nullptr;

// With the sanitizers' checks left in, they would report the write themselves before it could
// trap.
__attribute__((no_sanitize("address", "undefined"))) void trap()
{
    *G_nowhere = 1;
}

class DatabaseThread : public Installation {
protected:
    /// The events of a run over all packages, without those of mere progress. No flags ask for a verification.
    Events run(ULONG flags, const std::function<ULONG(Event, USERVALUE)>& react = {})
    {
        Events events;
        int ends = 0;
        // Called on the job's thread. It refers to locals of run, so run may neither read them nor
        // return before waitForEnd.
        ui.databaseCallback = [&](Event event, const FEDBProgress* progress, USERVALUE value) {
            EXPECT_EQ(ends, 0);
            // NextPackage without progress marks the end of the run. It is counted, but neither
            // recorded nor passed to react. ULONG{0} keeps both return types of the lambda alike.
            if (event == NextPackage && !progress)
                return ++ends, ULONG{0};
            if (progress)
                last = *progress;
            // Here the value is a pointer to the message text, which is copied at once.
            if (event == Failure)
                failureLine = reinterpret_cast<PCSZ>(value);
            // Progress events are left out of the result, yet react still sees them.
            if (event != NextPackage && event != NextFile)
                events.push_back(event);
            return react ? react(event, value) : 0;
        };
        // An earlier run in the same test may have set this.
        G_DvkGlobals.failed = false;
        const FEDBPackageList list = database().packages();
        EXPECT_TRUE(flags ? database().deinstallPackages(&list, flags, NULLHANDLE)
                          : database().verifyPackages(&list, NULLHANDLE));
        FEDBThreadJob::waitForEnd();
        ui.databaseCallback = {};
        EXPECT_EQ(ends, 1);
        return events;
    }

    static void shiftTime(PCSZ path, int seconds)
    {
        // The status is read first and written back whole, so that just the last write time
        // changes.
        FILESTATUS status{};
        DosQueryPathInfo(path, &status);
        status.lastWrite += seconds;
        DosSetPathInfo(path, &status);
    }

    FEDBProgress last;
    std::string failureLine;
};

TEST_F(DatabaseThread, VerificationReportsMissingNewerAndOlderFiles)
{
    install(pck(1) + pck(2), {{{"A", ""}, {"B", "b"}, {"C", "c"}, {"D\\GOOD", "d"}}, {{"E", "e"}}});
    DosDelete("C:\\APP1\\A");
    shiftTime("C:\\APP1\\B", 2);
    shiftTime("C:\\APP1\\C", -2);
    EXPECT_EQ(run(0), (Events{FileError, FileNewer, FileOlder}));
    EXPECT_EQ(last.filesTotal, 5);
    // The missing file A is not counted as done, while the newer and the older one are: 5 - 1 = 4.
    EXPECT_EQ(last.filesDone, 4);
    EXPECT_EQ(installed(1).result, FEDBPackage::Failed);
    EXPECT_EQ(installed(2).result, FEDBPackage::Succeeded);
    // Differences found by a verification mark the package, not the whole run, as failed.
    EXPECT_FALSE(G_DvkGlobals.failed);
}

TEST_F(DatabaseThread, DeinstallationLeavesNothing)
{
    const Tree profiles = readTree("C:\\OS2");
    // All three packages share one directory tree, so C:\APP1 can go only after the last of them
    // has let go of it.
    install(pck(1, Changes + std::string(R"( WRITEPROFILE="USER\App\Key|1" CLEARPROFILE="USER\Own")")) +
                pck(2, R"(TARGET="C:\APP1")") + pck(3, R"(TARGET="C:\APP1\SUB\THREE\")"),
            {{{"ONE.TXT", "1"}, {"SUB\\DEEP\\X", "x"}}, {{"TWO.TXT", "2"}}, {{"THREE.TXT", "3"}}});
    PrfWriteProfileString(HINI_USERPROFILE, "Own", "Setting", "1");
    // Three obstacles: a read-only file, an empty directory no package made, and a current
    // directory inside the tree, which the system refuses to delete.
    doshSetPathAttr("C:\\APP1\\TWO.TXT", FILE_READONLY);
    DosCreateDir("C:\\APP1\\EMPTY");
    DosSetCurrentDir("C:\\APP1\\SUB\\DEEP");

    // The configuration is undone before the first package is removed. The three cleared profiles
    // are MY.INI, USER\App and USER\Own.
    EXPECT_EQ(run(Wholly),
              (Events{ObjectDestroyed, ClassUnreplaced, ClassDeregistered, ConfigSysUndone, ConfigSysUndone,
                      ProfileCleared, ProfileCleared, ProfileCleared, PackageRemoved, PackageRemoved, PackageRemoved}));
    EXPECT_FALSE(exists("C:\\APP1") || G_DvkGlobals.failed);
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_EQ(readTree("C:\\OS2"), profiles);
    EXPECT_TRUE(database().packages().empty() && database().applications().empty());
}

TEST_F(DatabaseThread, AfterAnUpgradeTheUsersOwnLinesComeBack)
{
    install(pck(1, R"(CONFIGSYS="SET TOOL=V1 | UNIQUE" CONFIGSYS="SET PATH=C:\V1 | ADDLEFT")"));
    // The new version has no PATH line, so the record of the first version's change must survive
    // the upgrade for the line to be restored.
    install(pck(1, R"(PACKAGEID="V\A\P1\2\0" CONFIGSYS="SET TOOL=V2 | UNIQUE")"));
    DosSetCurrentDir("C:\\APP1");
    run(Wholly);
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_FALSE(exists("C:\\APP1"));
}

TEST_F(DatabaseThread, WhatIsTheUsersStays)
{
    install(pck(1, R"x(WRITEPROFILE="$(1)\MY.INI\App\Key|1")x"), {{{"OURS\\DEEP\\A", "a"}, {"SHARED\\B", "b"}}});
    writeFile("C:\\APP1\\SHARED\\NOTES", "mine");
    DosCreateDir("C:\\APP1\\EMPTY");
    const HINI profile = PrfOpenProfile("C:\\APP1\\MY.INI");
    // A second key beside the installed one keeps MY.INI from becoming empty, and so from being
    // deleted.
    PrfWriteProfileString(profile, "App", "Other", "mine");
    PrfCloseProfile(profile);

    EXPECT_EQ(run(Wholly), (Events{ProfileCleared, PackageRemoved, DirectoryNotRemoved}));
    // NOTES and MY.INI.
    EXPECT_EQ(last.filesLeft, 2u);
    EXPECT_TRUE(exists("C:\\APP1\\SHARED\\NOTES") && exists("C:\\APP1\\EMPTY") && exists("C:\\APP1\\MY.INI"));
    EXPECT_FALSE(exists("C:\\APP1\\OURS") || G_DvkGlobals.failed);
}

TEST_F(DatabaseThread, ADamagedEntryDeletesNothingOutsideItsTarget)
{
    writeFile("C:\\VICTIM", "precious");
    // Joined to its target, the first name gives C:\VICTIM; the second climbs twice after APPS and
    // ends there too, with forward slashes. An empty target or a dot would depend on the current
    // directory.
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"C:\\OS2", "..\\VICTIM"}, {"C:\\OS2", "APPS/../../VICTIM"}, {"", "VICTIM"}, {".", "VICTIM"}};
    for (const auto& [target, name] : cases) {
        open(pck(1));
        DVFileHeader file{};
        setField(file.name, name);
        job(1).package().appendFile(file);
        // Stored directly, so that the target and the name reach the entry as they stand.
        database().storePackage(job(1).package(), target);
        reopen();
        EXPECT_EQ(std::ranges::count(run(Wholly), FileError), 1) << name;
        EXPECT_TRUE(exists("C:\\VICTIM") && G_DvkGlobals.failed);
    }
}

TEST_F(DatabaseThread, ASecondAttemptDoesOnlyWhatIsLeft)
{
    install(pck(1, Changes), {{{"ONE.TXT", "1"}, {"SUB\\LOCKED", "2"}}});
    os2::File locked;
    ASSERT_EQ(locked.open("C:\\APP1\\SUB\\LOCKED"), NO_ERROR);
    const Events first = run(Wholly, [](Event event, USERVALUE value) {
        EXPECT_TRUE(event != FileError || value == ERROR_SHARING_VIOLATION);
        return 0;
    });
    EXPECT_EQ(Events(first.end() - 2, first.end()), (Events{FileLocked, FileError}));
    // Configuration that was undone is struck from the entry although a file stayed behind, so the
    // second attempt reports none of it again.
    EXPECT_TRUE(G_DvkGlobals.failed && installed().items().empty());

    reopen();
    // The test closes its own handle before it answers Unlock, so the retry finds the file free.
    const auto unlock = [&](Event event, USERVALUE) { return event == FileLocked ? locked.close(), Unlock : 0; };
    EXPECT_EQ(run(Wholly, unlock), (Events{FileLocked, PackageRemoved}));
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_FALSE(exists("C:\\APP1"));
}

TEST_F(DatabaseThread, UndoingTheConfigurationAloneKeepsFilesAndDeselectedItems)
{
    // SHIPPED.INI is a file of the package as well as a changed profile, so it stays with the
    // files, unlike MY.INI.
    install(pck(1, Changes + std::string(R"x( WRITEPROFILE="$(1)\SHIPPED.INI\App\Key|1")x")),
            {{{"ONE.TXT", "1"}, {"SHIPPED.INI", ""}}});
    installed().items(&BSConfigBase::asDeleteWPSObject).front()->setSelected(false);
    run(DEINSTALL_CONFIG);
    // What the first run undid is gone from the entry, and the object is still deselected.
    EXPECT_EQ(run(DEINSTALL_CONFIG), Events{});
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_TRUE(WinQueryObject("<F>") && exists("C:\\APP1\\SHIPPED.INI") && !exists("C:\\APP1\\MY.INI"));

    // The deselection is not stored. Read anew, the object is selected again and gets destroyed.
    reopen();
    EXPECT_EQ(run(Wholly), (Events{ObjectDestroyed, PackageRemoved}));
}

TEST_F(DatabaseThread, AnEntryStaysUntilTheDatabaseAndConfigSysCanBeWritten)
{
    install(pck(1, Changes) + pck(2));
    doshSetPathAttr(DatabaseFile, FILE_READONLY);
    // The database is tried first: if it cannot be written, nothing else is touched.
    EXPECT_EQ(run(Wholly), Events{Failure});
    doshSetPathAttr(DatabaseFile, FILE_NORMAL);

    doshSetPathAttr(ConfigSys, FILE_READONLY);
    run(Wholly);
    EXPECT_TRUE(failureLine.starts_with("CONFIG.SYS could not be written") && G_DvkGlobals.failed);
    // Package 2 has no lines in CONFIG.SYS and is removed; package 1 stays because its lines are
    // still there.
    EXPECT_EQ(reopen().packages().size(), 1u);

    doshSetPathAttr(ConfigSys, FILE_NORMAL);
    DosMove(ConfigSys, "C:\\AWAY");
    EXPECT_EQ(run(Wholly), (Events{Failure, ConfigSysNotUndone, ConfigSysNotUndone}));
    EXPECT_TRUE(failureLine.starts_with("CONFIG.SYS could not be read"));

    DosMove("C:\\AWAY", ConfigSys);
    // Both records outlived the two failed runs.
    EXPECT_EQ(run(Wholly), (Events{ConfigSysUndone, ConfigSysUndone, PackageRemoved}));
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_FALSE(exists("C:\\APP1"));
}

TEST_F(DatabaseThread, ATrapIsReportedAndLosesNoRecord)
{
    TRAPS_ON_PURPOSE();
    install(pck(1, Changes) + pck(2));
    int packages = 0;
    // The trap strikes inside the callback, at the second package. The end must still be reported,
    // since run expects it exactly once.
    run(Wholly, [&](Event event, USERVALUE) {
        if (event == NextPackage && ++packages == 2)
            trap();
        return 0;
    });
    EXPECT_EQ(failureLine, dvkMessage(msg::DatabaseRunTrapped));
    EXPECT_TRUE(G_DvkGlobals.failed);

    // The lines were not yet written back when the trap came, so their records had to stay, as did
    // both entries. The object and the classes were finished and do not appear again.
    EXPECT_EQ(run(Wholly), (Events{ConfigSysUndone, ConfigSysUndone, PackageRemoved, PackageRemoved}));
    EXPECT_EQ(readFile(ConfigSys), UserLines);
}

TEST_F(DatabaseThread, OnlyOneRunsAtATime)
{
    std::promise<void> answer;
    // The job hangs in its first callback until the promise is kept. A shared future is needed
    // because std::function requires something that can be copied.
    ui.databaseCallback = [answered = answer.get_future().share()](auto...) { return answered.wait(), ULONG{0}; };
    const FEDBPackageList none;
    EXPECT_FALSE(database().verifyPackages(nullptr, NULLHANDLE));
    EXPECT_TRUE(database().verifyPackages(&none, NULLHANDLE));
    EXPECT_FALSE(database().deinstallPackages(&none, Wholly, NULLHANDLE));
    // Has to come before the wait, or neither thread would go on.
    answer.set_value();
    FEDBThreadJob::waitForEnd();
    EXPECT_TRUE(G_DvkGlobals.deinstalled && !FEDBThreadJob::isRunning());
}

} // namespace
