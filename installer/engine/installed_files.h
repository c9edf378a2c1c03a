#pragma once
/// Where a recorded package's files are, and the clearing away of their directories.

#include "installer/engine/fe_package_db.h"

/// A recorded file's full path; nothing when a damaged entry would lead out of the target, or has none.
std::optional<std::string> installedPath(const FEDBPackage& package, std::string_view name);

/// Whether a path is the directory or lies below it.
bool isWithin(std::string_view path, std::string_view directory);

/// Removes those directories below the target that are on the files' paths and have become empty.
void removeEmptiedDirectories(const FEDBPackage& package, const std::vector<BSString>& files);

/// Removes a directory with all below it, unless it holds a file anywhere; then nothing is removed, and the counters
/// tell what is there.
APIRET removeTreeWithoutFiles(const BSString& directory, ULONG& directoriesLeft, ULONG& filesLeft);
