#pragma once
/// Files and directories. Names match without regard to case; sharing modes hold across processes.

#include <os2/errors.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr ULONG FILE_NORMAL = 0x00;
constexpr ULONG FILE_READONLY = 0x01;
constexpr ULONG FILE_HIDDEN = 0x02;
constexpr ULONG FILE_SYSTEM = 0x04;
constexpr ULONG FILE_DIRECTORY = 0x10;
constexpr ULONG FILE_ARCHIVED = 0x20;

constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x00; ///< also fails on a link that leads nowhere
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x01;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x02;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x00;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x10;

constexpr ULONG OPEN_ACCESS_READONLY = 0x00;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x01;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x02;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x10;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x20;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x40;

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_END = 2;

constexpr ULONG DCPY_EXISTING = 0x01;

/// Times are seconds since 1970-01-01 00:00 UTC.
struct FILESTATUS {
    std::time_t creation;
    std::time_t lastAccess;
    std::time_t lastWrite;
    std::uint64_t size;
    ULONG attributes;
};

constexpr int FirstFileYear = 1980;

/// A file's date and time as the system packs them: local time, in steps of two seconds.
struct FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7; ///< from FirstFileYear
};
struct FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
};

/// A file that is missing or, with OPEN_ACTION_FAIL_IF_EXISTS, in the way gives ERROR_OPEN_FAILED; a read-only one
/// gives a writer ERROR_ACCESS_DENIED, and a running program ERROR_SHARING_VIOLATION.
APIRET DosOpen(PCSZ path, HFILE* file, ULONG action, ULONG mode);
APIRET DosClose(HFILE file);
/// Reads less than `size` only at the end of the file.
APIRET DosRead(HFILE file, void* buffer, ULONG size, ULONG* done);
/// Writes everything or fails; `done` may be null.
APIRET DosWrite(HFILE file, const void* data, ULONG size, ULONG* done);
APIRET DosSetFilePtr(HFILE file, std::int64_t distance, ULONG origin, std::uint64_t* position);
APIRET DosSetFileSize(HFILE file, std::uint64_t size);
APIRET DosQueryFileInfo(HFILE file, FILESTATUS* status);

APIRET DosQueryPathInfo(PCSZ path, FILESTATUS* status);
/// Sets the attributes, and each of the access and write times that is not what DosQueryPathInfo gives.
APIRET DosSetPathInfo(PCSZ path, const FILESTATUS* status);

APIRET DosDelete(PCSZ path);
/// Renames a file or directory; ERROR_ACCESS_DENIED when the new name is taken.
APIRET DosMove(PCSZ from, PCSZ to);
/// Copies a file with its times and attributes; the copy appears only when it is whole.
APIRET DosCopy(PCSZ from, PCSZ to, ULONG options);
/// Frees the file of a running program, which goes on with what it has loaded.
APIRET DosReplaceModule(PCSZ path);

APIRET DosCreateDir(PCSZ path);
/// ERROR_ACCESS_DENIED when it is not empty, ERROR_CURRENT_DIRECTORY when it is its drive's current one.
APIRET DosDeleteDir(PCSZ path);

namespace os2 {

struct PackedTime {
    FDATE date;
    FTIME time;
};
/// Times outside 1980 to 2107 become the nearest that can be packed.
PackedTime packTime(std::time_t time);

struct DirectoryEntry {
    /// Has '?' for what a drive path cannot express; using such a name gives ERROR_INVALID_NAME.
    std::string name;
    FILESTATUS status;
    /// A link of the host; `status` is that of its target. A walk through a tree does not descend into one.
    bool isLink;
};

/// Lists a directory in the order of its names, without "." and "..".
APIRET listDirectory(std::string_view path, std::vector<DirectoryEntry>& entries);
/// Whether a name fits a mask with '*' and '?'. "*.*" also fits names without a dot.
bool matchesMask(std::string_view name, std::string_view mask);

/// Whether two paths lead to one existing file, by whatever drive or link.
bool isSameFile(std::string_view first, std::string_view second);

/// An open file that closes itself.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    APIRET open(const std::string& path, ULONG action = OPEN_ACTION_OPEN_IF_EXISTS,
                ULONG mode = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE);
    APIRET close();

    HFILE handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != NULLHANDLE; }

    /// ERROR_HANDLE_EOF when the file ends first.
    APIRET readExactly(void* buffer, ULONG size);
    APIRET write(std::string_view data);
    APIRET seek(std::uint64_t position);
    /// 0 on an error.
    std::uint64_t size() const;

protected:
    HFILE m_handle = NULLHANDLE;
};

enum class Durability {
    Atomic, ///< a reader sees the old file or the new one
    Synced, ///< and so it is after a power failure
};

/// A directory that is looked up once, for a caller that writes many files into it.
class Directory {
public:
    /// The prefix is what stands before a file's name: a path with a final separator, or nothing.
    explicit Directory(std::string prefix);

    const std::string& prefix() const { return m_prefix; }
    bool wasFound() const { return m_opened != nullptr; }

private:
    friend class FileReplacement;
    struct Opened;

    std::string m_prefix;
    std::shared_ptr<const Opened> m_opened; ///< null when it was not found
};

/// New content for a file, written beside it and put in its place by commit(). Until then the old file is intact,
/// and without commit() nothing is left behind.
class FileReplacement : private File {
public:
    ~FileReplacement() { abandon(); }

    /// Fails as opening the file for writing would. The new content has no name unless `temporaryName` gives it one.
    APIRET begin(const std::string& path, std::string_view temporaryName = {});
    /// The same, and quicker for a file that is new.
    APIRET begin(const Directory& directory, std::string_view name);
    /// Sets the access and write times; call it after the last write.
    APIRET setTime(std::time_t time);
    APIRET commit(Durability durability = Durability::Atomic);
    void abandon();

    using File::handle;
    using File::seek;
    using File::write;
    using File::operator bool;

private:
    std::string m_target;                                 ///< a host path
    std::string m_temporary;                              ///< a host path, or empty while the new content has no name
    bool m_targetExists = false;                          ///< whether begin() found a file to replace
    std::shared_ptr<const Directory::Opened> m_directory; ///< where a new file goes, if that is known
};

/// A file that a run makes and that is of no use when the run is cut short, such as an intermediate file or a program
/// that is not finished yet: while this lives, an end signal that ends the process deletes it, as it deletes the hidden
/// copies of the files that are being written. The file need not exist yet, and it stays when this goes. A
/// FileReplacement that puts it in place meanwhile is done before the deletion or not at all.
class PendingFile {
public:
    explicit PendingFile(const std::string& path);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

private:
    std::string m_hostPath; ///< empty when the path names no file that could be made
};

/// Reads a whole file, denying others nothing.
APIRET readFile(const std::string& path, std::string& content);
/// Creates or replaces a file in one step.
APIRET replaceFile(const std::string& path, std::string_view content, Durability durability = Durability::Atomic);

/// fopen for a drive path, with the modes "r", "w" and "a"; null on failure. A writer denies other writers.
std::FILE* openStream(PCSZ path, PCSZ mode);

} // namespace os2
