/*
 * Looks up an object and offset of a module and writes what is found to the log.
 * dbgPrintSymbolInfo first tries the module itself, with a reader chosen by its headers, and then
 * a .DBG file beside it. Failing that, it tries .SYM files beside the module and in the system's
 * directories, where dbgReadSymFile follows a chain of segment records and printNeighbours prints
 * the symbols around the offset. A result of 0 ends the search.
 */
#include "rtl/helpers/system/dbg.h"

#include "rtl/helpers/system/dbg_lookup.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/exe_format.h"

#include <os2/bytes.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/system.h>

#include <new>
#include <set>

using os2::ByteReader;

namespace {

// A .SYM file gives the places of its segment records in units of 16 bytes: a stored 3 means byte
// 48.
constexpr std::size_t Paragraph = 16;
constexpr std::size_t SymHeaderSize = 17;
constexpr std::size_t SymSegmentCountAt = 10;
constexpr std::size_t SymSegmentSize = 22;
constexpr std::size_t SymSegmentFlagsAt = 14;
// When set, the segment's symbol values take 4 bytes instead of 2.
constexpr BYTE SymWideValues = 0x01;

constexpr ULONG WarpMajor = 20;
constexpr ULONG Warp3Minor = 30;
constexpr ULONG Warp45Minor = 45;

std::string withExtension(std::string_view path, PCSZ extension)
{
    // The last dot counts only if no slash follows it: C:\A.B\PROG becomes C:\A.B\PROG.DBG, and
    // PROG.EXE becomes PROG.DBG.
    const auto dot = path.find_last_of(".\\/");
    return std::string(dot != path.npos && path[dot] == '.' ? path.substr(0, dot) : path) + '.' + extension;
}

/// Our own programs carry none of the information that is read here, and are too large to load for each frame.
bool isNativeModule(PCSZ path)
{
    constexpr std::string_view Signature = "\177ELF";
    os2::File file;
    std::string start(Signature.size(), '\0');
    // A file that cannot be opened counts as not native, so that readModule reports the error.
    return file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE) == NO_ERROR &&
           file.readExactly(start.data(), Signature.size()) == NO_ERROR && start == Signature;
}

using InfoReader = decltype(&dbgReadHLL);

/// Chooses the reader for a module by its headers.
int chooseReader(std::FILE* log, std::string_view content, PCSZ path, InfoReader& chosen)
{
    // Each pattern gets the error code and the path; fprintf ignores arguments that a pattern does
    // not use.
    const auto fail = [&](int code, PCSZ pattern) {
        std::fprintf(log, pattern, ERROR_HANDLE_EOF, path);
        return code;
    };
    ByteReader file(content);
    const auto newHeaderOffset = file.seek(exe::NewHeaderOffsetAt).read<ULONG>();
    if (!file.ok())
        return fail(DBGERR_READ_OLD_HEADER, "errno %u reading old exe header\n");
    if (!file.seek(newHeaderOffset).ok())
        return fail(DBGERR_SEEK_NEW_HEADER, "errno %u seeking to new exe header\n");
    const std::string_view newHeader = file.bytes(sizeof(exe::NeHeader));
    if (!file.ok())
        return fail(DBGERR_READ_NEW_HEADER, "errno %u reading new exe header\n");

    if (newHeader.starts_with(exe::LxSignature)) {
        chosen = dbgReadHLL;
        return 0;
    }
    if (!newHeader.starts_with(exe::NeSignature))
        return fail(DBGERR_SIGNATURE, "Error, could not find exe signature");

    const auto header = ByteReader(newHeader).read<exe::NeHeader>();
    // The sum is made in 64 bits so that it cannot wrap: in 32 bits, 0xFFFFFFF0 + 0x40 would
    // become 0x30.
    if (!file.seek(std::uint64_t{newHeaderOffset} + header.segmentTable).ok())
        return fail(DBGERR_SEEK_SEGMENTS, "Error %u seeking segment table in %s\n");
    // The table is not used here; this only checks that it is complete.
    if (!file.skip(header.segmentCount * exe::NeSegmentSize).ok())
        return fail(DBGERR_READ_SEGMENTS, "Error %u reading segment table from %s\n");
    chosen = dbgReadCodeView16;
    return 0;
}

int readModule(std::FILE* log, PCSZ path, ULONG segment, ULONG offset)
{
    std::string content;
    if (const APIRET error = os2::readFile(path, content)) {
        std::fprintf(log, "Error %u opening module file %s", error, path);
        return DBGERR_OPEN;
    }
    InfoReader reader = nullptr;
    if (const int code = chooseReader(log, content, path, reader))
        return code;

    DBGRESULT result;
    int code = reader(log, result, content, segment, offset, path);
    // The .DBG file is searched with the reader that the module's headers chose. If it cannot be
    // read, the module's own code stands.
    if (const std::string beside = withExtension(path, "DBG"); code != 0 && os2::readFile(beside, content) == NO_ERROR)
        code = reader(log, result, content, segment, offset, beside.c_str());
    // A reader that succeeds without setting the file name leaves the placeholder "file?" to be
    // printed.
    if (code == 0)
        std::fprintf(log, "%s%s%s", result.file.c_str(), result.line.c_str(), result.symbol.c_str());
    return code;
}

/// `segment` runs from the segment's record to the end of the file.
int printNeighbours(std::FILE* log, std::string_view segment, ULONG offset)
{
    ByteReader record(segment);
    // The symbol count is at 2 and the table's offset at 4. The table holds 2-byte offsets of the
    // symbols, and all these offsets count from the start of the record.
    const auto count = record.skip(sizeof(USHORT)).read<USHORT>();
    const auto tableOffset = record.read<USHORT>();
    const bool wide = record.seek(SymSegmentFlagsAt).read<BYTE>() & SymWideValues;
    // This is record itself under another name, so moving record from here on would upset the
    // loop.
    ByteReader& table = record.seek(tableOffset);

    std::string previousName;
    ULONG previousValue = 0;
    for (USHORT i = 0; i < count; ++i) {
        ByteReader symbol(segment);
        symbol.seek(table.read<USHORT>());
        const ULONG value = wide ? symbol.read<ULONG>() : symbol.read<USHORT>();
        const std::string name(symbol.bytes(symbol.read<BYTE>()));
        if (!table.ok() || !symbol.ok())
            return DBGSYM_DAMAGED;
        // Symbols are expected in rising order, so the first value above the offset ends the
        // search. With symbols at 0x10 and 0x40, offset 0x25 lies 15 above the one and 1B below
        // the other, in hexadecimal. If no symbol lies above, nothing is printed.
        if (value > offset) {
            std::fprintf(log,
                         wide ? "between %s + 0x%X \n                                         and %s - 0x%X \n"
                              : "between %s + %X\n                                         and %s - %X\n",
                         previousName.c_str(), offset - previousValue, name.c_str(), value - offset);
            break;
        }
        previousName = name;
        previousValue = value;
    }
    return 0;
}

/// The places where the system keeps the symbol file of one of its modules.
std::vector<std::string> systemSymbolFiles(const std::string& symbolFile)
{
    // Only the bare file name is looked for in the system's directories; a path without a
    // backslash gives no candidates.
    const auto backslash = symbolFile.rfind('\\');
    if (backslash == symbolFile.npos)
        return {};
    const auto in = [&](PCSZ directory) {
        return os2::format("%c:\\OS2\\PDPSI\\PMDF\\%s\\%s", doshQueryBootDrive(), directory,
                           &symbolFile[backslash + 1]);
    };
    const ULONG minor = DosQuerySysInfo(QSV_VERSION_MINOR);
    // Version 20.30 uses WARP3 and any other WARP4; minor version 45 adds WARP45_U as a second
    // place.
    const bool warp3 = DosQuerySysInfo(QSV_VERSION_MAJOR) == WarpMajor && minor == Warp3Minor;
    std::vector<std::string> files{in(warp3 ? "WARP3" : "WARP4")};
    if (minor == Warp45Minor)
        files.push_back(in("WARP45_U"));
    return files;
}

} // namespace

BOOL dbgPrintSymbolInfo(std::FILE* log, PCSZ modulePath, ULONG object, ULONG offset)
{
    if (dbgReadModuleDebugInfo(log, modulePath, object, offset) == 0)
        return TRUE;

    const std::string symbolFile = withExtension(modulePath, "SYM");
    int code = dbgReadSymFile(log, symbolFile.c_str(), object, offset);
    for (const std::string& other : systemSymbolFiles(symbolFile)) {
        if (code == 0)
            break;
        // A damaged file says more than a missing one.
        if (const int otherCode = dbgReadSymFile(log, other.c_str(), object, offset); otherCode != DBGSYM_NOT_FOUND)
            code = otherCode;
    }

    if (code == DBGSYM_NOT_FOUND)
        std::fprintf(log, "Cannot find symbol file %s\n", symbolFile.c_str());
    else if (code != 0)
        std::fprintf(log, "Error %d reading symbol file %s\n", code, symbolFile.c_str());
    return code == 0;
}

int dbgReadModuleDebugInfo(std::FILE* log, PCSZ modulePath, ULONG object, ULONG offset)
{
    // Cleared first, so that a failed lookup does not leave an earlier procedure for
    // dbgPrintAutoVars.
    dbg::lastLookup() = {};
    try {
        // Objects count from 0 and the readers' segments from 1, so object 0 becomes segment 1.
        return isNativeModule(modulePath) ? DBGERR_NO_INFO : readModule(log, modulePath, object + 1, offset);
    } catch (const std::bad_alloc&) {
        std::fputs("Out of memory!", log);
        return DBGERR_NO_MEMORY;
    }
}

int dbgReadSymFile(std::FILE* log, PCSZ path, ULONG object, ULONG offset)
{
    std::string content;
    if (os2::readFile(path, content) != NO_ERROR)
        return DBGSYM_NOT_FOUND;

    ByteReader file(content);
    const auto segmentCount = file.seek(SymSegmentCountAt).read<USHORT>();
    std::size_t position = file.read<USHORT>() * Paragraph;
    if (!file.seek(SymHeaderSize).ok())
        return DBGSYM_DAMAGED;

    // The places visited so far. A link back to one of them would close a loop, which is reported
    // as damage.
    std::set<std::size_t> visited;
    for (ULONG index = 0; index < segmentCount; ++index) {
        ByteReader record(file.seek(position).bytes(SymSegmentSize));
        if (!file.ok() || !visited.insert(position).second)
            return DBGSYM_DAMAGED;
        if (index == object)
            return printNeighbours(log, std::string_view(content).substr(position), offset);
        // The first two bytes of a record link to the next one.
        position = record.read<USHORT>() * Paragraph;
    }
    // An object beyond the last record prints nothing and still gives 0.
    return 0;
}
