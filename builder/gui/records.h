#pragma once
/// What the main window knows of the packages besides the script: their files, and the texts that it lists.

#include "builder/script/document.h"

#include <list>
#include <string>

struct FILERECORD {
    std::string name;
    /// With drive and final backslash.
    std::string sourceDirectory;
    /// Empty for the package's target directory; else relative to it, with a final backslash.
    std::string installPath;
    /// When the file was added.
    ULONG size = 0;
};

/// Rows of the containers point into these lists, so their entries must stay in place.
using FileList = std::list<FILERECORD>;

struct PACKAGERECORD {
    /// The key by which records, rows and the document's packages find each other.
    USHORT index = 0;
    std::string name;
    std::string application;
    std::string vendor;
    std::string version;
    std::string target;
    /// Of all files.
    ULONG size = 0;
    FileList files;

    /// Takes over all but the files.
    void describe(const SCPckTag& package);
};

using PackageList = std::list<PACKAGERECORD>;

PACKAGERECORD* findPackageRecord(PackageList& packages, USHORT index);
/// The number of packages plus one, or the first free INDEX above that.
USHORT freePackageIndex(PackageList& packages);

/// Searches the group and then its sub-groups. `holder`, if given, receives the group in which the package lies.
SCPckTag* findPck(SCGroupTag& group, USHORT index, SCGroupTag** holder = nullptr);
