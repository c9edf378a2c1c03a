/*
 * Times opening a package database and verifying a package's files, each at two sizes a factor of
 * ten apart. makeDatabase writes the files and a matching database, outside the timing. The
 * results are checked within the timed code, so a fast failure cannot pass for a good time.
 */
#include "bench/bench.h"

#include "installer/engine/database_keys.h"
#include "installer/engine/fe_db_thread.h"
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/files.h>
#include <os2/format.h>

using namespace os2;

namespace {

/// Returns the directory of a new database whose packages all have the same files, which are there too.
std::string makeDatabase(int packages, int filesEach)
{
    const std::string directory = format("C:\\%dx%d", packages, filesEach);
    BSDataBlock files;
    for (int i = 0; i < filesEach; ++i) {
        const std::string name = format("FILE%d.TXT", i);
        const std::string path = directory + '\\' + name;
        test::writeFile(path, "x");
        FILESTATUS status{};
        DosQueryPathInfo(path.c_str(), &status);
        const std::string time = bytesOf(static_cast<LONG>(status.lastWrite));
        // The name ends with a zero byte, and the numbers follow as raw bytes. The time of the
        // last write stands for both times.
        files.append(name + '\0' + time + time + bytesOf(LONG{1}) + '\0');
    }

    const FEDatabase database(NULLHANDLE, directory);
    ProfileUpdate update(database.profile());
    for (int i = 0; i < packages; ++i) {
        const std::string name = format("Vendor\\Tools\\Package%d\\1\\0\\0", i);
        db::writeFiles(database.profile(), name.c_str(), files);
        PrfWriteProfileString(database.profile(), name.c_str(), db::TargetPathKey, directory.c_str());
        PrfWriteProfileString(database.profile(), name.c_str(), db::ConfigSysDoneKey, "NWL SET TOOL=1");
    }
    // The packages were written through the update, so they count only once this succeeds.
    bench::require(update.commit() == NO_ERROR, "writing the database");
    return directory;
}

double secondsToOpen(int packages)
{
    const std::string directory = makeDatabase(packages, 20);
    // Builds a new database object in each run, and counts its packages to show that all were
    // read.
    return bench::seconds(
        [&] { bench::require(std::ssize(FEDatabase(NULLHANDLE, directory).packages()) == packages, "opening"); });
}

double secondsToVerify(int files)
{
    FEDatabase database(NULLHANDLE, makeDatabase(1, files));
    // Taken once, outside the timing; every run verifies the same list.
    const FEDBPackageList list = database.packages();
    return bench::seconds([&] {
        database.verifyPackages(&list, NULLHANDLE);
        // verifyPackages leaves the work to a thread, so the result means something only after
        // this wait.
        FEDBThreadJob::waitForEnd();
        bench::require(list.front()->result == FEDBPackage::Succeeded, "verifying");
    });
}

} // namespace

void runBenchmarks()
{
    bench::report("open the database: 1,000 packages / 100", secondsToOpen(1000), secondsToOpen(100), 12);
    bench::report("verify: 20,000 files / 2,000", secondsToVerify(20'000), secondsToVerify(2000), 12);
}
