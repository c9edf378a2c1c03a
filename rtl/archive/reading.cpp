// Reading the headers. Nothing in them is trusted.

#include "rtl/archive/archive.h"
#include "rtl/archive/bzip2.h"

namespace {

constexpr std::string_view Damaged = "is damaged or cut off";

// The texts are used as C strings later, so each needs its NUL. A negative length would turn into
// a huge one when converted to an unsigned type.
bool isSound(const DVArcHeader& header)
{
    return isTerminated(header.basePath) && isTerminated(header.appName) && isTerminated(header.developerName) &&
           isTerminated(header.internetAddress) && header.packCount >= 0 && header.scriptLength >= 0 &&
           header.scriptCompLength >= 0;
}

bool isSound(const DVPackHeader& pack, std::uint64_t archiveSize)
{
    // The offset of an empty package is never followed, so it may lie beyond the end of the
    // archive.
    return isTerminated(pack.name) && pack.fileCount >= 0 && pack.origSize >= 0 && pack.compSize >= 0 &&
           pack.offset >= 0 && (pack.fileCount == 0 || static_cast<std::uint64_t>(pack.offset) <= archiveSize);
}

bool readBytes(ArchiveStream& stream, std::uint64_t count, std::string& bytes)
{
    // Tested before the resize, so that a false length in a header cannot demand more memory than
    // the archive is long.
    if (count > stream.size())
        return false;
    bytes.resize(count);
    return stream.readExactly(bytes.data(), count) == NO_ERROR;
}

} // namespace

int DVArchive::ReadArcHeader(ArchiveStream& stream)
{
    std::string start;
    // Reads just enough for a signature at the last permitted offset: 199999 + 4 = 200003 bytes,
    // or the whole archive if that is shorter.
    if (!readBytes(stream, std::min<std::uint64_t>(stream.size(), ARC_PREFIX_LIMIT - 1 + ARC_SIGNATURE.size()), start))
        return failToOpen(ARCERR_OPEN, "cannot be read");
    const std::size_t offset = start.find(ARC_SIGNATURE);
    if (offset == start.npos)
        return failToOpen(ARCERR_NOSIGNATURE, "is not a Dorvak archive");

    DVArcHeader found{};
    stream.seek(offset);
    const bool whole = stream.readExactly(&found, sizeof found) == NO_ERROR;
    // The revision comes first, because a newer format may fail the other checks merely by being
    // different. In a header cut off before this field it is still zero, so that case is reported
    // as damage.
    if (found.formatRevision > ARC_REVISION)
        return failToOpen(ARCERR_REVISION, "needs a newer version of Dorvak");
    if (!whole || !isSound(found))
        return failToOpen(ARCERR_DAMAGED, Damaged);
    arcHeader = found;

    // The script and the extended data follow the header in this order, and reading them leaves
    // the stream at the first package header.
    if (arcHeader.scriptCompLength > 0 && !readScript(stream))
        return failToOpen(ARCERR_SCRIPT, "has a damaged script");
    if (arcHeader.extendedLength > 0 && !readBytes(stream, arcHeader.extendedLength, extendedData))
        return failToOpen(ARCERR_DAMAGED, Damaged);
    return 1;
}

int DVArchive::readScript(ArchiveStream& stream)
{
    std::string block;
    if (!readBytes(stream, arcHeader.scriptCompLength, block))
        return 0;

    const std::size_t length = arcHeader.scriptLength;
    std::string text;
    Decompressor decompressor;
    decompressor.feed(block);
    for (int result = BZ_OK; result != BZ_STREAM_END;) {
        result = decompressor.step();
        text += decompressor.output();
        // Testing the length after each step stops a small block from unpacking without limit: the
        // text exceeds the bound by at most one output buffer. Input that runs out before the
        // stream's end is refused as well.
        if (result < 0 || text.size() > length + 1 || (result == BZ_OK && decompressor.isStarved()))
            return 0;
    }
    // The length includes the NUL, so a length of 6 with "hello" and its NUL gives the 5 letters.
    // Without a NUL, the length is the limit.
    scriptText = text.substr(0, std::min(length, text.find('\0')));
    return 1;
}

int DVArchive::ReadPackHeaders(ArchiveStream& stream)
{
    const std::uint64_t archiveSize = stream.size();
    for (int i = 0; i < arcHeader.packCount; ++i) {
        DVPackHeader& pack = packList.emplace_back();
        if (stream.readExactly(&pack, sizeof pack) != NO_ERROR || !isSound(pack, archiveSize))
            return failToOpen(ARCERR_DAMAGED, Damaged);
    }
    return 1;
}

int DVArchive::ReadFilenames(ArchiveStream& stream)
{
    // Packages that point at the same headers could list far more files than the archive holds.
    const std::uint64_t mostFiles = stream.size() / sizeof(DVFileHeader);

    for (const DVPackHeader& pack : packList) {
        bool consistent = true;
        const bool whole = walkFiles(pack, [&](const DVFileHeader& header, std::uint64_t position) {
            archiveFiles.push_back({header.name, {}, header.package, position});
            consistent = consistent && header.package == pack.number;
        });
        // An archive of 28500 bytes has room for 100 headers at most. Testing after each package
        // keeps the list from growing much beyond that.
        if (archiveFiles.size() > mostFiles)
            return failToOpen(ARCERR_DAMAGED, Damaged);
        // Not a failure to open: the files listed so far stay available, and only an update is
        // ruled out.
        if (!whole || !consistent)
            obstacle = "it has a damaged file header, so an update would lose files";
    }
    return 1;
}

/// Gives the header with its name as it is extracted, and 0. A refused one keeps its stored name, terminated, for the
/// report, and gives the ARCVAL_* that tells why.
short DVArchive::readFileHeader(std::uint64_t position, DVFileHeader& header)
{
    archiveStream.seek(position);
    const bool whole = archiveStream.readExactly(&header, sizeof header) == NO_ERROR;
    // Must be noted before the next line, which puts a NUL at the end in any case so that the name
    // can be used as a string even when it is refused.
    const bool terminated = isTerminated(header.name);
    header.name[sizeof header.name - 1] = '\0';

    const std::string storedName = header.name;
    const bool named = storedName.find_first_not_of("\\/") != storedName.npos;
    if (!whole || header.magic != ARC_FILE_SIGNATURE || header.origSize < 0 || header.compSize < 0 || !terminated ||
        !named) {
        noteFailure(archiveName, "has a damaged file header");
        return ARCVAL_BADFILEHEADER;
    }

    // Names without any content were refused above, so no result here means that the name would
    // leave its directory. As for the joined path, "out\." and ".\a.txt" pass singly but give
    // "out\..\a.txt". A base path with a drive is exempt, as every path joined to it would fail.
    const auto name = extractedName(storedName);
    // A harmless base path and a harmless name can meet in "..".
    if (!name || (staysInside(arcHeader.basePath) && !staysInside(arcHeader.basePath + std::string(*name)))) {
        // The installer's message in the same words. No full stop, which could be taken for part of the name.
        failure = "The archive holds a file whose name would leave the target directory: " + shownName(storedName);
        return ARCVAL_UNSAFENAME;
    }
    setField(header.name, *name);
    return 0;
}

/// Visits each file header of a package with its position. False at a damaged one.
bool DVArchive::walkFiles(const DVPackHeader& pack, const std::function<void(DVFileHeader&, std::uint64_t)>& visit)
{
    std::uint64_t position = pack.offset;
    for (int i = 0; i < pack.fileCount; ++i) {
        DVFileHeader header{};
        if (readFileHeader(position, header) != 0)
            return false;
        // Worked out before the visit, because the visitor may change the header.
        const std::uint64_t next = position + sizeof header + header.compSize;
        visit(header, position);
        position = next;
    }
    return true;
}

// What the visitor returns is ignored, so it cannot stop the walk. Before a -1 it has already been
// called for the files ahead of the damaged one.
int DVArchive::forAllFiles(const DVPackHeader* pack, int (*visit)(DVFileHeader*, USERVALUE), USERVALUE user)
{
    if (!pack)
        return 0;
    const bool whole = walkFiles(*pack, [=](DVFileHeader& header, std::uint64_t) { visit(&header, user); });
    return whole ? pack->fileCount : -1;
}
