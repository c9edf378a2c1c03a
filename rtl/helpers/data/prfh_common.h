#pragma once
/// What the two ways of rewriting the profiles share.

#include "rtl/helpers/data/prfh.h"

#include <array>

namespace prfh {

/// Reads a key for copying: 0, ERROR_NOT_ENOUGH_MEMORY, PRFERR_DATASIZE or PRFERR_READ.
APIRET readKey(HINI profile, PCSZ application, PCSZ key, std::string& data);

constexpr PCSZ CopyExtension = ".XFL";
constexpr PCSZ BackupExtension = ".BAK";

/// The path up to its first ".INI", with another extension; empty when it has none.
std::string withExtension(const std::string& path, PCSZ extension);

/// False when the file is still there, so that its entries would get into the new copy.
bool removeOldCopy(PCSZ path);

/// Each profile is one step of the progress.
constexpr ULONG UnitsPerStep = 1000;

constexpr ULONG progressAt(ULONG step, std::size_t offset = 0, std::size_t listSize = 1)
{
    return step * UnitsPerStep + static_cast<ULONG>(offset * UnitsPerStep / listSize);
}

/// One of the system's two profiles while its copy is put in its place. It knows which moves were made, so that
/// undoing them never brings back an older backup.
struct LiveProfile {
    HINI handle;
    PCSZ kind;
    std::string path;

    std::string copyPath() const { return withExtension(path, CopyExtension); }
    std::string backupPath() const { return withExtension(path, BackupExtension); }

    APIRET clearAttributes();
    APIRET moveToBackup();
    APIRET moveCopyIn();
    void undo();

    std::optional<ULONG> oldAttributes;
    bool backedUp = false;
    bool replaced = false;
};

/// The system profile, then the user profile.
using LiveProfiles = std::array<LiveProfile, 2>;
constexpr ULONG LastStep = 1;

enum class NamesError { None, Sizes, Memory, Names };
NamesError queryLiveProfiles(LiveProfiles& profiles);

/// Whether each profile has a copy and a backup of its own.
bool haveOwnNames(const LiveProfiles& profiles);

} // namespace prfh
