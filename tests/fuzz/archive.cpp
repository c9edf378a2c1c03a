// Opens, lists and unpacks an archive, and checks that nothing lands outside the target directory.

#include "rtl/archive/archive.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/support/system.h"

#include <os2/paths.h>

namespace fs = std::filesystem;

namespace {

constexpr PCSZ Archive = "C:\\fuzz.dvk";

/// A few bytes can truthfully expand to gigabytes, which would only be slow.
int skipLargeFiles(short, short, DVFileHeader* header)
{
    // A null header is answered with ARCREPLY_EXTRACT, and so is a file of exactly 1'000'000
    // bytes; only a larger declared size is skipped.
    return header && header->origSize > 1'000'000 ? ARCREPLY_SKIP : ARCREPLY_EXTRACT;
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    test::writeFile("C:\\text", std::string(2000, 't'));
    test::writeFile("C:\\short", "stored");
    DVArchive archive;
    archive.open(Archive, ARCMODE_WRITE);
    archive.setScript("script");
    for (const short package : {1, 2}) {
        archive.setPackage(package, "name");
        archive.add("C:\\text", "sub\\text", package);
        archive.add("C:\\short", "short", package);
    }
    archive.close();
    return {test::readFile(Archive)};
}

void fuzzOne(std::string_view input)
{
    test::writeFile(Archive, input);
    DVArchive archive;
    // Input that does not open as an archive, or whose base path does not pass staysInside, ends
    // here before a directory is made.
    if (!archive.open(Archive, ARCMODE_READ) || !DVArchive::staysInside(archive.getArcHeader()->basePath))
        return;

    // The target lies one level below outer, so a file that climbs out of it by one step lands in
    // outer, where the last check finds it.
    const fs::path outer = test::hostPath("C:\\outer");
    fs::create_directories(outer / "target");
    DosSetCurrentDir("C:\\outer\\target");
    archive.setCallbackFunc(skipLargeFiles);
    for (const DVPackHeader& pack : *archive.getPackList()) {
        archive.forAllFiles(
            &pack, [](DVFileHeader*, USERVALUE) { return 0; }, 0);
        archive.unpack(pack.number);
    }

    // The target is left before it is removed. Whatever outer still holds then was written beside
    // the target and ends the run.
    DosSetCurrentDir("C:\\");
    fs::remove_all(outer / "target");
    if (!fs::is_empty(outer))
        std::abort();
}
