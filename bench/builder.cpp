/// Adding files to a package, and saving them, takes time in proportion to their number.

#include "bench/bench.h"
#include "builder/dvcpm.h"
#include "builder/gui/main_window.h"
#include "resources/dvcpm/ids.h"
#include "tests/support/controls.h"
#include "tests/support/process.h"
#include "tests/support/system.h"
#include "tests/support/windows.h"

#include <os2/files.h>
#include <os2/format.h>

namespace {

constexpr ULONG Few = 1'000;
constexpr ULONG Many = 10'000;
// The larger count is ten times the smaller, so linear growth gives 10 and this leaves some room
// for noise.
constexpr double Limit = 12;
constexpr PCSZ Archive = "C:\\BENCH.DVK";

struct Times {
    double adding;
    double saving;
};

FileNames createFiles(ULONG count)
{
    FileNames names;
    // emplace_back returns the new name, which serves at once as the path to write. The count is
    // in the directory's name, so the two sizes stay apart: C:\SRC1000\FILE0.TXT and
    // C:\SRC10000\FILE0.TXT.
    for (ULONG i = 0; i < count; ++i)
        test::writeFile(names.emplace_back(os2::format("C:\\SRC%u\\FILE%u.TXT", count, i)), "Some text.");
    return names;
}

// Times adding first and saving second, on the same package. The order matters, because saving
// writes the files that the last run of adding left there.
Times measure(MAINWNDDATA& data, ULONG count)
{
    const FileNames names = createFiles(count);
    PACKAGERECORD& package = data.packages.front();
    const HWND packages = data.packagesView.container, files = data.filesView.container;
    auto* const row = pointerFrom<PackageRow>(WinSendMsg(packages, CM_QUERYRECORD, 0, CMA_FIRST));

    // Clears both the view and the package's own list; otherwise each run would add to the files
    // of the one before.
    const auto empty = [&] {
        viewRemoveRecords(files, nullptr, 0);
        package.files.clear();
    };
    const auto add = [&] {
        // The request is only posted, so this code can go on to confirm the path that it asks for.
        // awaitRequests then holds the clock until the request has been dealt with.
        postRequest(data.objectWindow, OWM_ADDFILES, {data.client, files, names, packages, &package, row});
        WinPostMsg(test::Window::find("Confirm path"), WM_COMMAND, DID_OK);
        awaitRequests(data.objectWindow);
        // Asking for the last row's place has all of them laid out.
        const QUERYRECORDRECT last{pointerFrom<RECORDCORE>(WinSendMsg(files, CM_QUERYRECORD, 0, CMA_LAST))};
        RECTL rect{};
        bench::require(WinSendMsg(files, CM_QUERYRECORDRECT, MPFROMP(&rect), MPFROMP(&last)), "the files are shown");
    };
    const auto save = [&] {
        WinPostMsg(data.client, WM_COMMAND, id::SaveArchive);
        test::answerFileDialog("Open file", Archive);
        const test::Window dialog = test::Window::find("Creating archive");
        // Saving goes on after the file dialog is closed, so the status text tells when the
        // archive is complete.
        bench::require(test::eventually([&] { return dialog[id::progress::Status].text() == "Ready"; }),
                       "the archive is written");
        dialog[DID_CANCEL].click();
    };
    const double adding = bench::seconds(add, empty);
    // Removes the archive before each run, so that every save starts without one.
    return {adding, bench::seconds(save, [] { DosDelete(Archive); })};
}

} // namespace

void runBenchmarks()
{
    test::useOffscreenWindows();
    test::drive(runBuilder, [] {
        const test::Window frame = test::Window::find("Dorvak Archive Creator");
        frame.chooseMenu({"Edit", "Add package/file", "Package"});
        test::Window::find("Add package")[DID_OK].click();
        // Gives direct access to the builder's data, so that measure can post requests and empty
        // the package without going through the menus.
        MAINWNDDATA& data = *os2::windowData<MAINWNDDATA>(frame[FID_CLIENT]);
        awaitRequests(data.objectWindow);
        // The dialog's OK may be dealt with after that: the package is there once it is shown.
        bench::require(test::eventually(
                           [&] { return WinSendMsg(data.packagesView.container, CM_QUERYRECORD, 0, CMA_FIRST) != 0; }),
                       "the package is added");
        // The installer needs the package's title and target, and it starts with page 1, so no archive is written
        // without them.
        SCPckTag& package = *data.document.getHead().getRootGroup().getPck(1);
        package.setTitle("Files");
        package.setTarget("C:\\FILES");
        SCPageTag& page = *data.document.getBody().addPage();
        page.setText("Install the files.");
        page.getNextButton().setText("~Install");

        // Both sizes use the one package. The second call empties it before its first run, so it
        // works on 10,000 files and not on 11,000.
        const Times few = measure(data, Few), many = measure(data, Many);
        bench::report("builder: adding 10,000 files / 1,000", many.adding, few.adding, Limit);
        bench::report("builder: saving them", many.saving, few.saving, Limit);
        frame.close();
    });
}
