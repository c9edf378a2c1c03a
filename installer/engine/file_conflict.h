#pragma once
/// What the install thread asks the user about.

#include "installer/base/bs_string.h"
#include "rtl/archive/format.h"

#include <os2/files.h>

/// A file on disk that is in the way of one in the archive.
struct FILECONFLICTINFO {
    /// A full path.
    BSString path;
    FILESTATUS status{};
    const DVFileHeader* header = nullptr;
    FDATE archiveDate{};
    FTIME archiveTime{};
    /// Above 0 when the archive's file is newer, below 0 when it is older.
    LONG comparison = 0;
};

enum class ExistingFileAnswer : LONG { Cancel = 1, Overwrite = 4, Skip = 5 };
enum class LockedFileAnswer : LONG { Skip = 1, Retry, Unlock, Defer, Cancel };

/// The comments name the text that comes with each.
enum class FileErrorType : ULONG {
    Write = 1,      ///< the file; the code is the system's
    Read = 2,       ///< the archive's account of it
    Directory = 3,  ///< the directory; the code is the system's
    Text = 5,       ///< the whole message
    Decompress = 6, ///< the file, or the archive, or an unsafe name as stored; the code is libbzip2's or an ARCVAL_*
    Unknown = 7,
};
