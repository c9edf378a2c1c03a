#pragma once
/// The keys of a database entry, for its reader and its writer.

#include "installer/engine/fe_package.h"

namespace db {

constexpr PCSZ FilesKey = "Files";
constexpr PCSZ TargetPathKey = "TargetPath";
constexpr PCSZ ConfigSysDoneKey = "ConfigSysDone";
constexpr PCSZ PackHeaderKey = "DVPackHeader";
constexpr PCSZ InstallDateTimeKey = "InstallDateTime";
constexpr PCSZ CodePageKey = "Codepage";
constexpr PCSZ DescriptionKey = "Description";

/// A key that holds a list of texts.
struct ListKey {
    enum Kind { Attributes, Log };

    PCSZ name;
    BSDataBlock FEPackageBase::*block;
    Kind kind = Attributes;
    /// Makes the items for a de-installation, if the key has any.
    ULONG (*parse)(BSConfigList&, const BSDataBlock&) = nullptr;
};

constexpr ListKey ListKeys[] = {
    {"Requires", &FEPackageBase::requirements},
    {"ConfigSysAttrs", &FEPackageBase::configSysAttrs},
    {ConfigSysDoneKey, &FEPackageBase::configSysDone, ListKey::Log, parseConfigSysDone},
    {"RegisterAttrs", &FEPackageBase::registerAttrs},
    {"RegisterDone", &FEPackageBase::registerDone, ListKey::Log, parseRegisterDone},
    {"ReplaceAttrs", &FEPackageBase::replaceAttrs},
    {"ReplaceDone", &FEPackageBase::replaceDone, ListKey::Log, parseReplaceDone},
    {"WPSObjectAttrs", &FEPackageBase::wpsObjectAttrs},
    {"WPSObjectDone", &FEPackageBase::wpsObjectDone, ListKey::Log, parseWPSObjectDone},
    {"ClearPrfAttrs", &FEPackageBase::clearPrfAttrs, ListKey::Attributes, parseProfileEntries},
    {"WritePrfAttrs", &FEPackageBase::writePrfAttrs},
    {"WritePrfDone", &FEPackageBase::writePrfDone, ListKey::Log, parseProfileEntries},
    {"ExecuteAttrs", &FEPackageBase::executeAttrs},
    {"ExecuteDone", &FEPackageBase::executeDone, ListKey::Log},
    {"KillProcessAttrs", &FEPackageBase::killProcessAttrs, ListKey::Attributes, parseKillProcessAttrs},
};

/// An entry without its Files key counts as damaged, so an empty list is stored as a single zero byte.
inline bool writeFiles(HINI profile, PCSZ application, const BSDataBlock& files)
{
    return files.hasData() ? files.writeKey(profile, application, FilesKey)
                           : PrfWriteProfileString(profile, application, FilesKey, "");
}

} // namespace db
