/// Opening the browser takes time in proportion to the packages, and a verification in proportion to the files.

#include "installer/gui/browser.h"

#include "bench/bench.h"
#include "installer/engine/database_keys.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/globals.h"
#include "installer/gui/database_status.h"
#include "installer/gui/gui.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/worker_link.h"
#include "tests/support/system.h"

#include <os2/container.h>
#include <os2/resources.h>

#include <cstdlib>

namespace {

// Ten times the items should take ten times as long; this leaves a fifth more for noise.
constexpr double Limit = 12;
// Packages 0 to 4 belong to A0, 5 to 9 to A1, so 1,000 packages make 200 applications.
constexpr int PackagesPerApplication = 5;

/// Writes files into the directory and returns their list in the form of the database.
BSDataBlock installFiles(const std::string& directory, int count)
{
    BSDataBlock list;
    for (int number = 0; number < count; ++number) {
        // Puts a hundred files in each directory: number 250 becomes DIR2\FILE250.TXT.
        const std::string name = os2::format("DIR%d\\FILE%d.TXT", number / 100, number);
        test::writeFile(directory + '\\' + name, "x");
        FILESTATUS status{};
        DosQueryPathInfo((directory + '\\' + name).c_str(), &status);
        // The times are read back from the file just written, so that the list agrees with the
        // disk when verify runs.
        const LONG numbers[] = {static_cast<LONG>(status.lastWrite), static_cast<LONG>(status.creation), 1};
        list.appendString(name);
        // Raw bytes with an explicit length, since the numbers can contain zero bytes.
        list.appendString({reinterpret_cast<const char*>(numbers), sizeof numbers});
    }
    return list;
}

/// Makes a directory with a database, all of whose packages have the same files.
std::string makeDatabase(int packages, int files)
{
    // Both counts are in the name, so that databases of different sizes do not share a directory.
    const std::string directory = os2::format("C:\\P%dF%d", packages, files);
    const BSDataBlock list = installFiles(directory, files);
    // The count is a SHORT, so a package here can have at most 32,767 files; the largest has
    // 20,000.
    const DVPackHeader header{.fileCount = static_cast<SHORT>(files)};

    const FEDatabase database(NULLHANDLE, directory);
    os2::ProfileUpdate update(database.profile());
    for (int number = 0; number < packages; ++number) {
        // Number 7 gives Vendor\A1\P7\1\0\0.
        const std::string id = os2::format("Vendor\\A%d\\P%d\\1\\0\\0", number / PackagesPerApplication, number);
        list.writeKey(database.profile(), id.c_str(), db::FilesKey);
        PrfWriteProfileString(database.profile(), id.c_str(), db::TargetPathKey, directory.c_str());
        PrfWriteProfileData(database.profile(), id.c_str(), db::PackHeaderKey, &header, sizeof header);
    }
    bench::require(update.commit() == NO_ERROR, "the database is written");
    return directory;
}

/// Ends the browser once it has laid out its last record and painted itself.
MRESULT quitWhenShown(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_USER)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HWND container = WinWindowFromID(G_browser.packagesPane, id::PaneContainer);
    const QUERYRECORDRECT last{pointerFrom<RECORDCORE>(WinSendMsg(container, CM_QUERYRECORD, 0, CMA_LAST)), FALSE,
                               CMA_TEXT};
    // While the last record has no place yet, the message is posted again. Going through the queue
    // lets the browser's own messages have their turn in between.
    if (RECTL rect{}; !WinSendMsg(container, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&last)))
        return WinPostMsg(hwnd, WM_USER);
    // Handles what is still waiting, painting included, so that it counts in the time.
    for (QMSG message{}; WinPeekMsg(&message, PM_REMOVE);)
        WinDispatchMsg(&message);
    // Without a window the message goes to the thread's queue, where it ends the browser's message
    // loop and lets browse go on.
    return WinPostMsg(NULLHANDLE, WM_QUIT);
}

void browse(const std::string& directory)
{
    // Opening the database is part of what is timed. The object lives only as long as this call,
    // so each run sets the global pointer anew before the window code uses it.
    FEDatabase database(NULLHANDLE, directory);
    G_pDatabase = &database;
    const HWND watcher = WinCreateWindow(HWND_OBJECT, "Watcher", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 0);
    // Posted before the browser opens, because guiDatabaseWindow returns only when its loop has
    // ended. The message waits in the queue until that loop picks it up.
    WinPostMsg(watcher, WM_USER);
    bench::require(guiDatabaseWindow(), "the browser opens");
    WinDestroyWindow(watcher);
}

void verify(const std::string& directory)
{
    FEDatabase database(NULLHANDLE, directory);
    G_pDatabase = &database;
    guiVerifyPackages(database.packages(), false);
    // The check runs on another thread, so the report can be read only after this.
    guiAwaitDatabaseThread();
    const HWND dialog = WinWindowFromID(HWND_DESKTOP, id::DatabaseStatusDialog);
    bench::require(WinQueryDlgItemText(dialog, id::Report) == guiString(str::Done), "every file is sound");
    // The dialog is found by its id, so one left open could be taken for that of the next run.
    WinDestroyWindow(dialog);
}

void compare(std::string_view name, void (*action)(const std::string&), const std::string& large,
             const std::string& small)
{
    const auto [measured, baseline] = bench::compare([&] { action(large); }, [&] { action(small); });
    bench::report(name, measured, baseline, Limit);
}

} // namespace

void runBenchmarks()
{
    // Set before the window system starts, as Qt reads it only when the application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const HMQ queue = WinCreateMsgQueue(WinInitialize());
    guiLoadSharedResources();
    guiOpenWorkerLink();
    WinRegisterClass("Watcher", quitWhenShown, 0, 0);

    const std::string many = makeDatabase(1'000, 20);
    const std::string few = makeDatabase(100, 20);
    compare("browser: opening on 1,000 packages / 100", browse, many, few);
    // browse takes no view, so this global switches the openings that follow to the tree.
    G_browserViews.packages = id::ViewTree;
    compare("browser: the same as a tree", browse, many, few);
    // One package holds all the files here, so that only their number differs between the two
    // sides.
    compare("browser: verifying 20,000 files / 2,000", verify, makeDatabase(1, 20'000), makeDatabase(1, 2'000));
    WinDestroyMsgQueue(queue);
}
