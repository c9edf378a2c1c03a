// The readers of the system's binary files. Every input is offered to each of them.

#include "rtl/helpers/system/dbg.h"
#include "rtl/helpers/system/dosh_modules.h"
#include "rtl/helpers/system/dosh_partitions.h"
#include "rtl/helpers/system/slv.h"
#include "rtl/helpers/system/wph.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/rtl/system/dbg_fixtures.h"
#include "tests/rtl/system/reader_fixtures.h"
#include "tests/support/system.h"

#include <os2/files.h>

namespace {

constexpr PCSZ InputFile = "C:\\INPUT.BIN";

void readDebugInfo()
{
    // No result is checked here. The three calls only have to return, whatever bytes the file
    // holds.
    fixture::printed([](std::FILE* log) {
        dbgReadModuleDebugInfo(log, InputFile, 0, 0x150);
        dbgPrintAutoVars(log, nullptr);
        dbgReadSymFile(log, InputFile, 1, 0x18);
    });
}

void readExecutable()
{
    DOSHEXEINFO* info = nullptr;
    // A failed open must leave the pointer null, so there is nothing to close on that path.
    if (doshOpenExeInfo(InputFile, &info) != NO_ERROR)
        return require(!info);
    // Success and a description must come together: success without one ends the run, and so does
    // a failure that leaves one behind.
    require((doshReadBldLevel(info) == NO_ERROR) == (info->description != nullptr));
    doshCloseExeInfo(info);
}

/// Setting a field never makes the file grow.
void readLevelFile(std::size_t size)
{
    os2::File file;
    require(file.open(InputFile, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE) == NO_ERROR);
    char value[80];
    // A field that can be read is written back with its own value and length, and one that cannot
    // be read is left alone, so the size must still be that of the input.
    for (ULONG field = SLV_MAJOR, length = 0; field <= SLV_TYPE; ++field)
        if (slvQueryField(file.handle(), field, value, sizeof value, &length) == NO_ERROR)
            slvSetField(file.handle(), field, value, length, nullptr);
    require(file.size() == size);
}

void readHandleTable(std::string_view input)
{
    constexpr USHORT SeedHandles = 10;
    // The removals below change the table in place, so they get a copy. The input itself must stay
    // whole for the comparison with the stored blocks.
    std::vector<BYTE> table(input.begin(), input.end());
    ULONG size = table.size();
    for (USHORT handle = SeedHandles; handle > 0; --handle) {
        // Twelve bytes are few on purpose of the test: a longer path has to cope with the end of
        // the buffer.
        char path[12] = "";
        if (const BYTE* node = wphBuildPath(table.data(), size, handle, path, sizeof path)) {
            wphFindNode(table.data(), size, 0, path);
            const ULONG before = size;
            // The node is const, so its distance from the start is used to get a writable pointer
            // to the same byte. The new size counts for the next handle, while the vector keeps
            // its length.
            size = wphRemoveNode(table.data(), &table[node - table.data()], size);
            require(size < before);
        }
    }
    // The record at offset 4 must lie within what the removals have left, so a size of 4 or less
    // skips the call.
    if (constexpr ULONG FirstRecord = 4; size > FirstRecord)
        wphRemoveDrive(table.data(), &table[FirstRecord], size);

    // The group is never committed, which saves writing the profile.
    const os2::ProfileUpdate update(HINI_SYSTEMPROFILE);
    // This stays null if the blocks cannot be written, and freeing null does nothing.
    BYTE* stored = nullptr;
    if (wphWriteBlocks(HINI_SYSTEMPROFILE, "Handles", reinterpret_cast<const BYTE*>(input.data()), input.size())) {
        require(wphReadBlocks(HINI_SYSTEMPROFILE, "Handles", &stored, &size));
        require(std::string_view(reinterpret_cast<char*>(stored), size) == input);
    }
    std::free(stored);
}

void readDisk(std::string_view input)
{
    fixture::writeDisk(1, {{0, std::string(input)}});
    DOSHPARTITION* list = nullptr;
    USHORT count = 0;
    // An error must leave the list null.
    require(doshListPartitions(&list, &count, nullptr) == NO_ERROR || !list);
    doshFreePartitions(list);
}

std::string smallDisk()
{
    std::string image;
    // Each content is appended at its sector's offset, so that of sector 3 starts at 3 *
    // SectorSize. The sectors therefore have to come in ascending order.
    for (const auto& [sector, content] : fixture::managedDisk(0))
        image = fixture::padded(image, sector * os2::SectorSize) + content;
    return image;
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    using namespace fixture;
    return {
        moduleHeaders("LX") + hllInfo(),
        moduleHeaders("NE") + codeViewInfo(),
        symbolFile(),
        executable("LX", 1, "@#Vendor:1.0#@ Text"),
        executable("NE", 2),
        levelFile(),
        handleTable(),
        smallDisk(),
    };
}

void fuzzOne(std::string_view input)
{
    // The first three readers share this file. The one that opens it for writing comes last of
    // them, and the other two take the input from memory.
    test::writeFile(InputFile, input);
    readDebugInfo();
    readExecutable();
    readLevelFile(input.size());
    readHandleTable(input);
    readDisk(input);
}
