#pragma once
/// What the database thread tells guiDatabaseCallback.

#include <os2/types.h>

class FEDBPackage;
struct DVFileHeader;

/// The thread leaves it alone while the callback runs.
struct FEDBProgress {
    LONG filesTotal = 0;
    LONG filesDone = 0;
    FEDBPackage* package = nullptr;
    const DVFileHeader* file = nullptr; ///< null between packages
    // What has kept a target directory from being removed.
    ULONG directoriesLeft = 0;
    ULONG filesLeft = 0;
};

namespace db {

/// The comments name the value that comes with each; a record comes as its address.
enum Event : ULONG {
    NextPackage = 1, ///< without a progress record it is the end, which always comes, and comes last
    NextFile = 2,
    FileError = 3,           ///< APIRET
    FileNewer = 4,           ///< FILESTATUS
    FileOlder = 5,           ///< FILESTATUS
    FileNotDeleted = 6,      ///< APIRET
    DirectoryNotRemoved = 7, ///< APIRET; only ever because of the files left in it
    PackageRemoved = 8,      ///< FEDBPackage; from any thread, without a progress record and a window
    TargetMissing = 9,       ///< its files are reported one by one
    ClassDeregistered = 10,  ///< from here on the BSConfigBase
    ClassNotDeregistered = 11,
    ClassUnreplaced = 12,
    ClassNotUnreplaced = 13,
    ObjectDestroyed = 14,
    ObjectNotDestroyed = 15,
    ConfigSysUndone = 16,
    ConfigSysNotUndone = 17,
    ProfileCleared = 18,
    ProfileNotCleared = 19,
    FileLocked = 20, ///< no value; the answer is Unlock or 0
    Failure = 21,    ///< PCSZ: an error line, ready to show; there may be no current package
};

constexpr ULONG Unlock = 1;

/// Whether the event's line marks the report as one with errors.
constexpr bool isError(Event event)
{
    switch (event) {
    case FileError:
    case FileNotDeleted:
    case DirectoryNotRemoved:
    case ClassNotDeregistered:
    case ClassNotUnreplaced:
    case ObjectNotDestroyed:
    case ConfigSysNotUndone:
    case ProfileNotCleared:
    case Failure: return true;
    default: return false;
    }
}

} // namespace db
