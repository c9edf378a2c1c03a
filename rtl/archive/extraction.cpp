// Unpacking. A file gets its name only when it is complete, so whatever goes wrong, the old one is intact.

#include "rtl/archive/archive.h"
#include "rtl/archive/bzip2.h"

#include <os2/format.h>

namespace {

/// An attempt gives this, a negative libbzip2 code for damaged data, or the system's positive code.
constexpr short Extracted = 0;

bool isKnown(SHORT method)
{
    return method == ARCMETHOD_STORED || method == ARCMETHOD_BZIP2;
}

/// What stands before the file's own name.
std::string prefixOf(const std::string& path)
{
    // Without a separator, npos + 1 wraps to 0 and the prefix is empty. "C:\App\a.txt" gives
    // "C:\App\".
    return path.substr(0, path.find_last_of("\\/") + 1);
}

// Looks first and creates directories only when that fails. The second result may still be a
// directory that was not found; that shows as a write error when a file is begun in it.
os2::Directory prepareDirectory(const std::string& path)
{
    if (os2::Directory existing(prefixOf(path)); existing.wasFound())
        return existing;
    DVArchive::MakeDirectories(path.c_str());
    return os2::Directory(prefixOf(path));
}

} // namespace

short DVArchive::unpack(short package)
{
    const DVPackHeader* pack = findPackage(package);
    if (!pack) {
        noteFailure(archiveName, os2::format("has no package %d", package));
        return 0;
    }

    std::optional<os2::Directory> directory;
    std::uint64_t position = pack->offset;
    for (int i = 0; i < pack->fileCount; ++i) {
        DVFileHeader header{};
        // The size in a header is the only way to the next one, so a refused header ends the whole
        // package, not just one file.
        if (const short refused = readFileHeader(position, header)) {
            notify(ARCCB_DECOMPRESSERROR, refused, &header);
            return 0;
        }
        const std::uint64_t dataPosition = position + sizeof header;
        // Set before anything is extracted, so a skipped or failed file does not lose the place. A
        // header at 1000 with 200 bytes of data has them at 1285, and the next header is at 1485.
        position = dataPosition + header.compSize;

        const std::string path = outputPath(header);
        // Neighbouring files mostly share a directory, so the open one is kept until the prefix
        // changes.
        if (!directory || directory->prefix() != prefixOf(path))
            directory = prepareDirectory(path);
        if (notify(ARCCB_BEFOREEXTRACT, 0, &header) == ARCREPLY_EXTRACT &&
            !extractFile(header, dataPosition, *directory))
            return 0;
    }
    return 1;
}

std::string DVArchive::outputPath(const DVFileHeader& header) const
{
    return std::string(arcHeader.basePath) + header.name;
}

void DVArchive::MakeDirectories(const char* text)
{
    constexpr std::size_t RootLength = std::string_view("C:\\").size();

    const std::string path = text;
    // The search starts behind the root, so "C:\App\bin\a.txt" creates "C:\App" and "C:\App\bin".
    // What follows the last separator is the file and is not created. Errors for directories that
    // exist already are ignored too.
    const std::size_t start = path.size() >= RootLength && path[1] == ':' ? RootLength : 0;
    // A directory that cannot be made shows when its file cannot be written.
    for (auto end = path.find_first_of("\\/", start); end != path.npos; end = path.find_first_of("\\/", end + 1))
        DosCreateDir(path.substr(0, end).c_str());
}

/// Tries a file until it works or is given up. False for an unknown method.
bool DVArchive::extractFile(DVFileHeader& header, std::uint64_t dataPosition, os2::Directory& directory)
{
    const std::string path = outputPath(header);
    if (!isKnown(header.method)) {
        noteFailure(path, os2::format("is packed with the unknown method %d", header.method));
        return false;
    }

    for (;;) {
        os2::FileReplacement currentFile;
        // An earlier attempt has moved the stream, so each one has to go back to the start of the
        // data.
        archiveStream.seek(dataPosition);
        short result = outputResult(header, currentFile.begin(directory, path.substr(directory.prefix().size())));
        if (result == Extracted)
            result = header.method == ARCMETHOD_STORED ? Extract(&header, currentFile) : Expand(&header, currentFile);
        if (result == Extracted) {
            // Some file systems cannot set a time; the content matters more.
            currentFile.setTime(header.lastWrite);
            result = outputResult(header, currentFile.commit());
        }
        if (result == Extracted)
            return true;

        currentFile.abandon();
        if (result < 0)
            notify(ARCCB_DECOMPRESSERROR, result, &header);
        // Asked after any failed attempt, including damaged data and read errors, which have had
        // their own report by then. Any reply but ARCREPLY_RETRY gives the file up, yet returns
        // true so that unpack() goes on with the next.
        if (notify(ARCCB_WRITEERROR, ARCASK_ABORTRETRYIGNORE, &header) != ARCREPLY_RETRY)
            return true;
        // The directory may have been missing or may have changed since. The reference hands the
        // new one back to unpack() for the files that follow.
        directory = prepareDirectory(path);
    }
}

short DVArchive::Expand(DVFileHeader* header, os2::FileReplacement& currentFile)
{
    Decompressor stream;
    char input[BlockSize];
    LONG unread = header->compSize;
    LONG missing = header->origSize;
    // No compressed data counts as a finished stream, which is right only for an empty file: if
    // origSize is above 0, the check behind the loop reports it as cut off.
    int state = unread == 0 ? BZ_STREAM_END : BZ_OK;

    do {
        const LONG size = std::min<LONG>(unread, BlockSize);
        if (const short result = readData(header, input, size))
            return result;
        unread -= size;
        stream.feed({input, static_cast<std::size_t>(size)});
        notify(ARCCB_PROGRESS, CalcPercentage(header->origSize - missing, header->origSize), header);

        // Steps on while the output buffer comes back full, since more output may be waiting even
        // when all input is used up.
        for (bool starved = false; state == BZ_OK && !starved; starved = stream.isStarved()) {
            state = stream.step();
            missing -= static_cast<LONG>(stream.output().size());
            // Checked before writing, so the file never grows beyond origSize. With 1696 bytes
            // missing, an output of 2000 gives -304 and counts as damage.
            if (state < 0 || missing < 0)
                return damagedData(*header, state < 0 ? state : BZ_DATA_ERROR);
            if (const short result = outputResult(*header, currentFile.write(stream.output())))
                return result;
        }
    } while (state == BZ_OK && unread > 0);

    // The input ran out before the stream's end, or the stream ended with fewer bytes than the
    // header promised.
    if (state != BZ_STREAM_END || missing > 0)
        return damagedData(*header, BZ_UNEXPECTED_EOF);
    // Data left behind the stream's end means that the sizes in the header do not fit the data.
    return unread > 0 || stream.hasInput() ? damagedData(*header, BZ_SEQUENCE_ERROR) : Extracted;
}

short DVArchive::Extract(DVFileHeader* header, os2::FileReplacement& currentFile)
{
    // Stored data is a plain copy, so both sizes must agree; the code chosen decides between "cut
    // off" and "damaged" in the message.
    if (header->compSize != header->origSize)
        return damagedData(*header, header->compSize < header->origSize ? BZ_UNEXPECTED_EOF : BZ_DATA_ERROR);

    char buffer[BlockSize];
    for (LONG done = 0;;) {
        // Reporting before the size is tested gives a last report at the full size. A file of
        // 50000 bytes reports 0, 49, 98 and 100.
        notify(ARCCB_PROGRESS, CalcPercentage(done, header->origSize), header);
        const ULONG size = std::min<ULONG>(header->compSize - done, BlockSize);
        if (size == 0)
            return Extracted;
        if (const short result = readData(header, buffer, size))
            return result;
        if (const short result = outputResult(*header, currentFile.write({buffer, size})))
            return result;
        done += static_cast<LONG>(size);
    }
}

short DVArchive::readData(DVFileHeader* header, char* buffer, ULONG size)
{
    const APIRET rc = archiveStream.readExactly(buffer, size);
    // An archive that ends too early is damage, not a read error: it becomes a negative code, and
    // extractFile() reports it. Other errors are reported here and stay positive.
    if (rc == ERROR_HANDLE_EOF)
        return damagedData(*header, BZ_UNEXPECTED_EOF);
    if (rc != NO_ERROR) {
        noteFailure(archiveName, "cannot be read", rc);
        notify(ARCCB_READERROR, ARCASK_CANCEL, header);
    }
    return static_cast<short>(rc);
}

short DVArchive::damagedData(const DVFileHeader& header, int code)
{
    noteFailure(outputPath(header),
                code == BZ_UNEXPECTED_EOF ? "is cut off in the archive" : "is damaged in the archive");
    return static_cast<short>(code);
}

// NO_ERROR passes through as 0, which is Extracted, so callers can test the result directly.
short DVArchive::outputResult(const DVFileHeader& header, APIRET rc)
{
    if (rc != NO_ERROR)
        noteFailure(outputPath(header), "cannot be written", rc);
    return static_cast<short>(rc);
}
