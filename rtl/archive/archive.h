#pragma once
/// Reading, unpacking, writing and updating .DVK archives.

#include "rtl/archive/archive_stream.h"
#include "rtl/archive/format.h"

#include <os2/files.h>

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

// Modes of open().
constexpr int ARCMODE_READ = 0;
constexpr int ARCMODE_WRITE = 1;

// Values of lastError.
constexpr int ARCERR_REVISION = 1;
constexpr int ARCERR_NOSIGNATURE = 2;
constexpr int ARCERR_SCRIPT = 3;
constexpr int ARCERR_OPEN = 4;
constexpr int ARCERR_DAMAGED = 5; ///< the archive header or a package header is cut off or impossible

// Actions of the callback, with the value that each carries.
constexpr short ARCCB_PROGRESS = 1;        ///< percent of the current file
constexpr short ARCCB_FILEADDED = 2;       ///< stored size in percent of the original
constexpr short ARCCB_BEFOREEXTRACT = 3;   ///< 0; the reply is ARCREPLY_EXTRACT or ARCREPLY_SKIP
constexpr short ARCCB_WRITEERROR = 5;      ///< ARCASK_*; ARCREPLY_RETRY to ARCASK_ABORTRETRYIGNORE tries again
constexpr short ARCCB_READERROR = 6;       ///< ARCASK_CANCEL
constexpr short ARCCB_DECOMPRESSERROR = 7; ///< a negative libbzip2 code, or an ARCVAL_*

constexpr short ARCASK_CANCEL = 1;
constexpr short ARCASK_RETRYCANCEL = 2;
constexpr short ARCASK_ABORTRETRYIGNORE = 3;
constexpr short ARCVAL_BADFILEHEADER = -99;
/// The header that comes with it holds the name as stored, which would lead outside the target directory.
constexpr short ARCVAL_UNSAFENAME = -98;

constexpr int ARCREPLY_ABORT = 1;
constexpr int ARCREPLY_RETRY = 2;
constexpr int ARCREPLY_IGNORE = 3;
constexpr int ARCREPLY_EXTRACT = 4;
constexpr int ARCREPLY_SKIP = 5;

/// The header is null where no file is concerned, and must not be kept. No reply stops an operation for good; a
/// callback that wants that ends its thread, which leaves no partial file.
using DVCallbackFunc = int (*)(short action, short value, DVFileHeader* header);

struct DVFile {
    std::string name;
    std::string sourcePath; ///< empty for a file that is in the archive already
    short package;
    std::uint64_t position = 0; ///< of its header, for a file that is in the archive already
};

using DVFileList = std::vector<DVFile>;
using DVPackList = std::list<DVPackHeader>;

/// One archive: construct, open once, use, close. It belongs to one thread at a time and throws nothing.
class DVArchive {
public:
    /// Data moves in blocks of this size, with one progress report each.
    static constexpr ULONG BlockSize = 24576;

    /// ARCMODE_WRITE creates an archive or updates an existing one. Returns 1, or 0 with lastError set.
    int open(const char* path, int mode);
    /// In ARCMODE_WRITE, writes the archive and returns whether that worked; if not, nothing on disk has changed.
    bool close();
    /// Closes without writing.
    void closeAbort();

    DVArcHeader* getArcHeader() { return &arcHeader; }
    DVFileList* getFileList() { return &archiveFiles; }
    DVPackList* getPackList() { return &packList; }
    /// Null when there is no script.
    const char* getScript() const { return scriptText ? scriptText->c_str() : nullptr; }
    void setCallbackFunc(DVCallbackFunc function) { callback = function; }

    /// The latest failure as a sentence for a person, naming the file and the cause. A callback may ask for it.
    const std::string& lastFailure() const { return failure; }

    /// Calls `visit` for each file header of a package. Returns their number, or -1 at a damaged one.
    int forAllFiles(const DVPackHeader* pack, int (*visit)(DVFileHeader*, USERVALUE), USERVALUE user);

    /// Extracts a package. Returns 1 when each file was extracted, skipped or given up (the callback hears which);
    /// 0 for an unknown package, a damaged file header or an unknown method.
    short unpack(short package);
    /// Where unpack() writes a file.
    std::string outputPath(const DVFileHeader& header) const;

    /// Takes over the texts and the application's revision.
    void setArcHeader(const DVArcHeader& header);
    void setPackage(short number, const char* name);
    /// Queues a file; it replaces one of that name in the package. Nothing is read before close().
    void add(const char* sourcePath, const char* name, short package);
    void remove(const char* name, short package);
    void setScript(const char* text);

    /// Whether a path stays below the directory that it is relative to: no drive, leading separator or "..".
    static bool staysInside(std::string_view path);
    /// A stored name as it is extracted, without leading separators; nothing when it would leave its directory.
    static std::optional<std::string_view> extractedName(std::string_view name);
    /// A stored name as plain text for a person, with each control character as its code in angle brackets.
    static std::string shownName(std::string_view name);
    static short CalcPercentage(LONG part, LONG total);
    /// Creates the directories that a file's path needs.
    static void MakeDirectories(const char* path);

    int lastError = 0;

private:
    int notify(short action, short value, DVFileHeader* header) const;
    DVPackHeader* findPackage(short number);
    void noteFailure(std::string_view subject, std::string_view problem, APIRET cause = NO_ERROR);

    // reading.cpp
    int failToOpen(int error, std::string_view problem, APIRET cause = NO_ERROR);
    int ReadArcHeader(ArchiveStream& stream);
    int readScript(ArchiveStream& stream);
    int ReadPackHeaders(ArchiveStream& stream);
    int ReadFilenames(ArchiveStream& stream);
    short readFileHeader(std::uint64_t position, DVFileHeader& header);
    bool walkFiles(const DVPackHeader& pack, const std::function<void(DVFileHeader&, std::uint64_t)>& visit);

    // extraction.cpp
    bool extractFile(DVFileHeader& header, std::uint64_t dataPosition, os2::Directory& directory);
    short Expand(DVFileHeader* header, os2::FileReplacement& currentFile);
    short Extract(DVFileHeader* header, os2::FileReplacement& currentFile);
    short readData(DVFileHeader* header, char* buffer, ULONG size);
    short damagedData(const DVFileHeader& header, int code);
    short outputResult(const DVFileHeader& header, APIRET rc);

    // writing.cpp
    int OpenTemp(bool updating);
    bool Update();
    bool choosePackages(std::vector<DVPackHeader*>& chosen);
    bool WriteArcHeader(const std::string& scriptBlock);
    bool WritePackHeaders(const std::vector<DVPackHeader*>& packs);
    bool writePackage(DVPackHeader& pack);
    bool addFile(const DVFile& file, DVPackHeader& pack);
    bool carryOver(const DVFile& file, DVPackHeader& pack);
    bool Compress(DVFileHeader* header, os2::File& currentFile, const std::string& sourcePath);
    bool Store(DVFileHeader* header, os2::File& currentFile, const std::string& sourcePath);
    bool count(DVFileHeader& header, DVPackHeader& pack);
    bool put(std::string_view data, DVFileHeader* header);
    bool moveTo(std::uint64_t position, DVFileHeader* header);
    bool written(APIRET rc, DVFileHeader* header);
    bool wasRead(APIRET rc, const std::string& path, DVFileHeader* header);
    bool refuse(std::string_view problem, DVFileHeader* header = nullptr);

    DVArcHeader arcHeader{};
    DVFileList archiveFiles;
    DVFileList filesToAdd;
    DVPackList packList;
    ArchiveStream archiveStream;     ///< the archive as it is
    os2::FileReplacement tempStream; ///< the archive as it will be
    std::uint64_t writePosition = 0;
    bool readOnly = false;
    std::optional<std::string> scriptText;
    std::string extendedData;
    std::string archiveName;
    DVCallbackFunc callback = nullptr;
    std::string failure;
    std::string obstacle; ///< why close() must not write, when that is known beforehand
};
