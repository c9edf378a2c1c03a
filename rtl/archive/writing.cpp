// Writing and updating. Everything goes into a new file, which takes the archive's name only when it is complete.
// The steps return false after they have reported their failure.

#include "rtl/archive/archive.h"
#include "rtl/archive/bzip2.h"
#include "rtl/archive/check_value.h"

#include <os2/bytes.h>
#include <os2/codepages.h>
#include <os2/format.h>

#include <cstring>
#include <set>

namespace {

constexpr std::string_view TemporaryName = "_dvtemp_";
constexpr std::string_view TooLarge = "the format ends at 2 GiB for a file, a package and the archive";

constexpr int ScriptBlockSize = 1;
constexpr int ScriptWorkFactor = 60;
constexpr int FileBlockSize = 9;
constexpr int FileWorkFactor = 30;

/// The stream for a script and its NUL; empty when there is no memory.
std::string compressScript(const std::string& script)
{
    // The terminating NUL is compressed too, so even an empty script gives a stream that is not
    // empty. Update() relies on this: it takes an empty block for lack of memory.
    Compressor stream(ScriptBlockSize, ScriptWorkFactor);
    stream.feed({script.c_str(), script.size() + 1});
    std::string block;
    for (int state = BZ_FINISH_OK; state != BZ_STREAM_END; block += stream.output())
        if ((state = stream.step(BZ_FINISH)) < 0)
            return {};
    return block;
}

/// Names with the same key are extracted to the same file.
std::string keyOf(std::string_view name)
{
    // A name for which extractedName() gives nothing is compared as it stands. If it leaves the
    // names unchanged, docs/a.txt and DOCS\A.TXT both become DOCS\A.TXT.
    std::string key = os2::upperCase(DVArchive::extractedName(name).value_or(name));
    std::ranges::replace(key, '/', '\\');
    return key;
}

// The source may fill its array without a NUL, so strnlen() keeps the reading inside it.
template <std::size_t Size>
bool copyField(char (&to)[Size], const char (&from)[Size])
{
    return setField(to, {from, strnlen(from, Size)});
}

} // namespace

// Only records that a text does not fit; Update() refuses to write while obstacle is set. The
// length check covers the backslash appended here, so a path that just fits without it is turned
// down.
void DVArchive::setArcHeader(const DVArcHeader& header)
{
    std::string basePath(header.basePath, strnlen(header.basePath, sizeof header.basePath));
    if (!basePath.empty() && !basePath.ends_with('\\'))
        basePath += '\\';

    if (!setField(arcHeader.basePath, basePath) || !copyField(arcHeader.appName, header.appName) ||
        !copyField(arcHeader.developerName, header.developerName) ||
        !copyField(arcHeader.internetAddress, header.internetAddress))
        obstacle = "a text of the archive header is too long";
    arcHeader.appRevision = header.appRevision;
    arcHeader.reserved = header.reserved;
    arcHeader.formatRevision = ARC_REVISION;
}

// An existing package keeps only its place in the list and its offset; the other fields start
// anew. writePackage() fills in offset and sums later.
void DVArchive::setPackage(short number, const char* name)
{
    DVPackHeader* pack = findPackage(number);
    if (!pack)
        pack = &packList.emplace_back();
    *pack = {.number = number, .offset = pack->offset};
    if (!setField(pack->name, name))
        obstacle = os2::format("the package name \"%s\" is longer than %zu characters", name, sizeof pack->name - 1);
}

// The source is not touched yet. addFile() opens it during Update(), so it must still be there
// then.
void DVArchive::add(const char* sourcePath, const char* name, short package)
{
    filesToAdd.push_back({name, sourcePath, package});
}

// Takes away one entry at most, and looks at the files to add first: if a name is both queued and
// archived, the first call cancels the addition and a second one drops the archived file. Unlike
// keyOf(), the comparison heeds case and the kind of slash.
void DVArchive::remove(const char* name, short package)
{
    const auto matches = [&](const DVFile& file) { return file.package == package && file.name == name; };
    for (DVFileList* list : {&filesToAdd, &archiveFiles})
        if (const auto found = std::ranges::find_if(*list, matches); found != list->end()) {
            list->erase(found);
            return;
        }
}

void DVArchive::setScript(const char* text)
{
    scriptText = text ? std::optional<std::string>(text) : std::nullopt;
}

int DVArchive::OpenTemp(bool updating)
{
    const APIRET rc = tempStream.begin(archiveName, updating ? TemporaryName : "");
    return rc == NO_ERROR ? 1 : failToOpen(ARCERR_OPEN, "cannot be written", rc);
}

bool DVArchive::Update()
{
    if (!obstacle.empty())
        return refuse(obstacle);

    // Both lengths go into SHORT fields, and the script's counts its NUL: 32766 characters give
    // 32767, the most that fits.
    const std::string scriptBlock = scriptText ? compressScript(*scriptText) : "";
    if (scriptText && (scriptText->size() >= INT16_MAX || scriptBlock.size() > INT16_MAX))
        return refuse(os2::format("the script is too long; the format holds %d characters", INT16_MAX - 1));
    if (scriptText && scriptBlock.empty())
        return written(ERROR_NOT_ENOUGH_MEMORY, nullptr);

    std::vector<DVPackHeader*> packs;
    if (!choosePackages(packs))
        return false;
    arcHeader.packCount = static_cast<SHORT>(packs.size());
    if (!WriteArcHeader(scriptBlock))
        return false;

    // The package headers are written again when their offsets and sums are known.
    const std::uint64_t packHeaders = writePosition;
    if (!WritePackHeaders(packs))
        return false;
    // The files lie in order of package number, the headers in list order: with packages 3 and 1
    // in the list, header 3 comes first but the files of 1 do.
    std::vector ascending = packs;
    std::ranges::sort(ascending, {}, [](const DVPackHeader* pack) { return SHORT{pack->number}; });
    if (!std::ranges::all_of(ascending, [this](DVPackHeader* pack) { return writePackage(*pack); }))
        return false;

    // When the last file was stored after all, the rest of its compressed form lies behind it.
    const auto durability = archiveStream ? os2::Durability::Synced : os2::Durability::Atomic;
    // The order matters: the size is taken from writePosition before moveTo() sets that back to
    // the headers, and the commit comes last, when nothing is left to write.
    return written(DosSetFileSize(tempStream.handle(), writePosition), nullptr) && moveTo(packHeaders, nullptr) &&
           WritePackHeaders(packs) && written(tempStream.commit(durability), nullptr);
}

/// Gives the headers of the packages with files, in list order.
bool DVArchive::choosePackages(std::vector<DVPackHeader*>& chosen)
{
    // A header that is found takes its number out of the set, so what remains are files without a
    // package. Packages without files do not get into the new archive.
    std::set<short> withFiles;
    for (const DVFileList* list : {&filesToAdd, &archiveFiles})
        for (const DVFile& file : *list)
            withFiles.insert(file.package);

    for (DVPackHeader& pack : packList)
        if (pack.number > 0 && withFiles.erase(SHORT{pack.number}))
            chosen.push_back(&pack);
    // A file without its package would be left out without a word.
    if (!withFiles.empty())
        return refuse(os2::format("there are files for package %d, which does not exist", *withFiles.begin()));
    return true;
}

bool DVArchive::WriteArcHeader(const std::string& scriptBlock)
{
    ARC_SIGNATURE.copy(arcHeader.magic, sizeof arcHeader.magic);
    arcHeader.formatRevision = ARC_REVISION;
    arcHeader.reserved = 1;
    arcHeader.scriptLength = static_cast<SHORT>(scriptText ? scriptText->size() + 1 : 0);
    arcHeader.scriptCompLength = static_cast<SHORT>(scriptBlock.size());
    return put(os2::bytesOf(arcHeader) + scriptBlock, nullptr) && put(extendedData, nullptr);
}

bool DVArchive::WritePackHeaders(const std::vector<DVPackHeader*>& packs)
{
    return std::ranges::all_of(packs, [this](const DVPackHeader* pack) { return put(os2::bytesOf(*pack), nullptr); });
}

bool DVArchive::writePackage(DVPackHeader& pack)
{
    // An old header still holds the offset and sums of the previous archive. count() checks the
    // position after a file is written, so the offset of a following package fits a LONG.
    pack.offset = static_cast<LONG>(writePosition);
    pack.fileCount = 0;
    pack.origSize = 0;
    pack.compSize = 0;

    // Keys of the new files, which take the place of archived ones in this package. A file of the
    // same name in another package stays.
    std::set<std::string> replaced;
    for (const DVFile& file : filesToAdd) {
        if (file.package != pack.number)
            continue;
        if (!addFile(file, pack))
            return false;
        if (!archiveFiles.empty())
            replaced.insert(keyOf(file.name));
    }
    return std::ranges::all_of(archiveFiles, [&](const DVFile& file) {
        return file.package != pack.number || replaced.contains(keyOf(file.name)) || carryOver(file, pack);
    });
}

// The header needs the compressed size and the check value, which are known only after the data.
// So its room is skipped, the data is written behind it, and the header is put in front at the
// end.
bool DVArchive::addFile(const DVFile& file, DVPackHeader& pack)
{
    DVFileHeader header{.magic = ARC_FILE_SIGNATURE, .package = file.package};
    if (!setField(header.name, file.name))
        return refuse(
            os2::format("the name %s is longer than %zu characters", file.name.c_str(), sizeof header.name - 1),
            &header);
    if (!extractedName(file.name))
        return refuse("the name \"" + file.name + "\" does not lie inside the target directory", &header);

    os2::File currentFile;
    FILESTATUS source{};
    if (!wasRead(currentFile.open(file.sourcePath), file.sourcePath, &header) ||
        !wasRead(DosQueryFileInfo(currentFile.handle(), &source), file.sourcePath, &header))
        return false;
    // Keeps the package's sum within a LONG: at 2,000,000,000 bytes so far, a file of up to
    // 147,483,647 is taken. The cast of the size below depends on this.
    if (source.size > static_cast<std::uint64_t>(INT32_MAX - pack.origSize))
        return refuse(TooLarge, &header);
    // The date must survive the cast to 32 bits. The creation date is merely clamped to that
    // range.
    if (source.lastWrite != static_cast<LONG>(source.lastWrite))
        return refuse("the date of " + file.sourcePath + " lies outside the years 1902 to 2037", &header);
    header.origSize = static_cast<LONG>(source.size);
    header.lastWrite = static_cast<LONG>(source.lastWrite);
    header.creation = static_cast<LONG>(std::clamp<std::time_t>(source.creation, INT32_MIN, INT32_MAX));

    const std::uint64_t headerPosition = writePosition;
    const std::uint64_t dataPosition = headerPosition + sizeof header;
    if (!moveTo(dataPosition, &header) || !Compress(&header, currentFile, file.sourcePath))
        return false;
    // A stream larger than the source is overwritten from the same position. If 100 bytes became
    // 140, the position ends 40 bytes before the old end; later files overwrite that rest or
    // Update() cuts it off.
    if (writePosition - dataPosition > source.size)
        if (!moveTo(dataPosition, &header) || !Store(&header, currentFile, file.sourcePath))
            return false;
    notify(ARCCB_FILEADDED, CalcPercentage(header.compSize, header.origSize), &header);

    // count() checks writePosition, and the next file starts there, so it must be back at the end
    // of the data first.
    const std::uint64_t end = writePosition;
    return moveTo(headerPosition, &header) && put(os2::bytesOf(header), &header) && moveTo(end, &header) &&
           count(header, pack);
}

bool DVArchive::carryOver(const DVFile& file, DVPackHeader& pack)
{
    // Copies header and data as they are, without unpacking. file.position leads to the header,
    // whose compSize tells how many bytes follow.
    DVFileHeader header{};
    archiveStream.seek(file.position);
    if (!wasRead(archiveStream.readExactly(&header, sizeof header), archiveName, nullptr) ||
        !put(os2::bytesOf(header), &header))
        return false;

    char buffer[BlockSize];
    for (ULONG rest = header.compSize, size; (size = std::min(rest, BlockSize)) > 0; rest -= size)
        if (!wasRead(archiveStream.readExactly(buffer, size), archiveName, &header) || !put({buffer, size}, &header))
            return false;
    return count(header, pack);
}

bool DVArchive::Compress(DVFileHeader* header, os2::File& currentFile, const std::string& sourcePath)
{
    header->method = ARCMETHOD_BZIP2;
    header->crc = InitialCheckValue;

    Compressor stream(FileBlockSize, FileWorkFactor);
    const std::uint64_t start = writePosition;
    int state = BZ_RUN_OK;
    const auto step = [&](int action) {
        state = stream.step(action);
        return state < 0 ? written(ERROR_NOT_ENOUGH_MEMORY, header) : put(stream.output(), header);
    };

    char input[BlockSize];
    // A block is read only after the stream has used up the one before, so leaving the loop
    // normally means that the whole source has been taken in. The check value covers the
    // uncompressed bytes.
    for (LONG done = 0;;) {
        notify(ARCCB_PROGRESS, CalcPercentage(done, header->origSize), header);
        if (!stream.hasInput()) {
            const ULONG size = std::min<ULONG>(header->origSize - done, BlockSize);
            if (size == 0)
                break;
            if (!wasRead(currentFile.readExactly(input, size), sourcePath, header))
                return false;
            done += static_cast<LONG>(size);
            header->crc = updateCheckValue(header->crc, {input, size});
            stream.feed({input, size});
        }
        if (!step(BZ_RUN))
            return false;
    }
    // An empty file has no stream at all.
    while (header->origSize > 0 && state != BZ_STREAM_END)
        if (!step(BZ_FINISH))
            return false;

    header->compSize = static_cast<LONG>(writePosition - start);
    return true;
}

bool DVArchive::Store(DVFileHeader* header, os2::File& currentFile, const std::string& sourcePath)
{
    // Replaces what Compress() put into the header; stored files carry a check value of 0.
    // Compress() has read the source to its end, hence the seek to its start.
    header->method = ARCMETHOD_STORED;
    header->compSize = header->origSize;
    header->crc = 0;

    currentFile.seek(0);
    char buffer[BlockSize];
    for (LONG done = 0; done < header->origSize;) {
        const ULONG size = std::min<ULONG>(header->origSize - done, BlockSize);
        if (!wasRead(currentFile.readExactly(buffer, size), sourcePath, header))
            return false;
        done += static_cast<LONG>(size);
        notify(ARCCB_PROGRESS, CalcPercentage(done, header->origSize), header);
        if (!put({buffer, size}, header))
            return false;
    }
    return true;
}

/// Adds a file that has been written to its package's sums.
bool DVArchive::count(DVFileHeader& header, DVPackHeader& pack)
{
    // Runs after the file is written, for added and carried-over files alike. The limits are
    // tested before the sums change, so that the fields do not overflow.
    if (pack.fileCount == INT16_MAX)
        return refuse(os2::format("package %d has more than %d files", pack.number, INT16_MAX), &header);
    if (writePosition > INT32_MAX || header.origSize > INT32_MAX - pack.origSize)
        return refuse(TooLarge, &header);
    ++pack.fileCount;
    pack.origSize += header.origSize;
    pack.compSize += header.compSize;
    return true;
}

bool DVArchive::put(std::string_view data, DVFileHeader* header)
{
    // writePosition is the class's own record of the stream's place, from which offsets and sizes
    // are computed. Writing or seeking without put() and moveTo() would falsify them.
    writePosition += data.size();
    return written(tempStream.write(data), header);
}

bool DVArchive::moveTo(std::uint64_t position, DVFileHeader* header)
{
    writePosition = position;
    return written(tempStream.seek(position), header);
}

// Also reports an error code chosen by the caller, such as the lack of memory in Compress().
// Success passes silently, so calls can be chained with &&.
bool DVArchive::written(APIRET rc, DVFileHeader* header)
{
    if (rc != NO_ERROR) {
        noteFailure(archiveName, "cannot be written", rc);
        notify(ARCCB_WRITEERROR, ARCASK_CANCEL, header);
    }
    return rc == NO_ERROR;
}

bool DVArchive::wasRead(APIRET rc, const std::string& path, DVFileHeader* header)
{
    if (rc != NO_ERROR) {
        noteFailure(path, "cannot be read", rc);
        notify(ARCCB_READERROR, ARCASK_CANCEL, header);
    }
    return rc == NO_ERROR;
}

// For problems without a system error code. The result is false in every case, so that callers can
// return it directly.
bool DVArchive::refuse(std::string_view problem, DVFileHeader* header)
{
    noteFailure(archiveName, "cannot be written: " + std::string(problem));
    notify(ARCCB_WRITEERROR, ARCASK_CANCEL, header);
    return false;
}
