// Opening and closing, and what reading and writing share.

#include "rtl/archive/archive.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/format.h>

int DVArchive::open(const char* path, int mode)
{
    readOnly = mode == ARCMODE_READ;
    archiveName = path;

    // An update is itself the writer, so it cannot deny writing.
    const ULONG sharing = readOnly ? OPEN_SHARE_DENYWRITE : OPEN_SHARE_DENYNONE;
    const APIRET rc = archiveStream.open(archiveName, sharing);
    // In write mode ERROR_OPEN_FAILED is taken to mean that there is no such file yet, so a new
    // archive is begun with nothing to carry over.
    if (rc == ERROR_OPEN_FAILED && !readOnly)
        return OpenTemp(false);
    if (rc != NO_ERROR)
        return failToOpen(ARCERR_OPEN, "cannot be opened", rc);

    // The order matters: each reader goes on where the one before left the stream, and the file
    // list needs the packages. A reader that fails has already gone through failToOpen().
    if (!ReadArcHeader(archiveStream) || !ReadPackHeaders(archiveStream) || !ReadFilenames(archiveStream))
        return 0;
    return readOnly ? 1 : OpenTemp(true);
}

// Gives 0 so that callers can return the call itself. Half-read lists are dropped, so no partial
// contents are left to be listed or unpacked.
int DVArchive::failToOpen(int error, std::string_view problem, APIRET cause)
{
    lastError = error;
    noteFailure(archiveName, problem, cause);
    closeAbort();
    packList.clear();
    archiveFiles.clear();
    return 0;
}

bool DVArchive::close()
{
    // After a failed open() in write mode there is no temporary file, so this gives false without
    // trying to write.
    const bool done = readOnly || (tempStream && Update());
    closeAbort();
    return done;
}

void DVArchive::closeAbort()
{
    archiveStream.close();
    tempStream.abandon();
}

int DVArchive::notify(short action, short value, DVFileHeader* header) const
{
    if (callback)
        return callback(action, value, header);
    // Without a callback every file is extracted. Other questions get a reply that is not
    // ARCREPLY_RETRY, so a file that cannot be written is given up instead of being tried forever.
    return action == ARCCB_BEFOREEXTRACT ? ARCREPLY_EXTRACT : ARCREPLY_SKIP;
}

DVPackHeader* DVArchive::findPackage(short number)
{
    const auto found = std::ranges::find_if(packList, [=](const auto& pack) { return pack.number == number; });
    return found == packList.end() ? nullptr : &*found;
}

void DVArchive::noteFailure(std::string_view subject, std::string_view problem, APIRET cause)
{
    failure = std::string(subject) + ' ' + std::string(problem) + '.';
    // "The system cannot open the file" would only repeat the problem.
    if (cause != NO_ERROR)
        failure += ' ' + heap::take(doshQuerySysErrorMsg(cause == ERROR_OPEN_FAILED ? ERROR_FILE_NOT_FOUND : cause));
}

bool DVArchive::staysInside(std::string_view path)
{
    // The added backslashes let one search find ".." at either end as well: "docs/.." becomes
    // "\docs\..\", while "a..b" does not match.
    std::string enclosed = '\\' + std::string(path) + '\\';
    std::ranges::replace(enclosed, '/', '\\');
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    return !hasDrive && path.find_first_of("\\/") != 0 && enclosed.find("\\..\\") == enclosed.npos;
}

std::optional<std::string_view> DVArchive::extractedName(std::string_view name)
{
    // A name of separators alone gives npos here; the minimum turns that into the whole length,
    // which leaves an empty name and so no result.
    name.remove_prefix(std::min(name.find_first_not_of("\\/"), name.size()));
    return !name.empty() && staysInside(name) ? std::optional(name) : std::nullopt;
}

std::string DVArchive::shownName(std::string_view name)
{
    constexpr unsigned Delete = 0x7F;
    std::string shown;
    for (const char c : name) {
        // Without the cast, a char above 0x7F could be negative and be taken for a control
        // character. A line feed becomes <0A>.
        if (const unsigned code = static_cast<unsigned char>(c); code < ' ' || code == Delete)
            shown += os2::format("<%02X>", code);
        else
            shown += c;
    }
    return shown;
}

short DVArchive::CalcPercentage(LONG part, LONG total)
{
    // Scales by 100 in two steps of ten, shrinking the total where the part would overflow. For
    // 300000000 of 600000000 both steps shrink the total, to 6000000, and the rounded quotient is
    // 50.
    for (int round = 0; round < 2; ++round) {
        if (part <= INT32_MAX / 10)
            part *= 10;
        else
            total /= 10;
    }
    // Adding half the total for rounding could still overflow; halving both keeps their ratio.
    if (std::int64_t{part} + total / 2 > INT32_MAX) {
        part >>= 1;
        total >>= 1;
    }
    return total == 0 ? 0 : static_cast<short>((part + total / 2) / total);
}
