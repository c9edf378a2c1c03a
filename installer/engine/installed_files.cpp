#include "installer/engine/installed_files.h"

#include "installer/engine/dvk_helpers.h"
#include "rtl/archive/archive.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/paths.h>

#include <set>

namespace {

constexpr PCSZ Separators = "\\/";

/// The same for all ways to write one path, with a backslash at its end. Empty for what is no path.
std::string comparable(std::string_view path)
{
    std::string full;
    if (os2::fullPath(path, full) != NO_ERROR)
        return {};
    return os2::upperCase(full.ends_with('\\') ? full : full + '\\');
}

/// A drive's current directory cannot be removed, and the installation may well have made the target that.
void leave(const std::string& directory)
{
    const std::string root = directory.substr(0, 2) + '\\';
    char current[CCHMAXPATH];
    ULONG size = sizeof current;
    if (DosQueryCurrentDir(os2::driveNumber(root[0]), current, &size) == NO_ERROR &&
        isWithin(root + current, directory))
        DosSetCurrentDir(root.c_str());
}

void countContent(const std::string& directory, ULONG& directories, ULONG& files)
{
    std::vector<os2::DirectoryEntry> entries;
    os2::listDirectory(directory, entries);
    for (const os2::DirectoryEntry& entry : entries) {
        if (entry.isLink || !(entry.status.attributes & FILE_DIRECTORY)) {
            ++files;
        } else {
            ++directories;
            countContent(directory + '\\' + entry.name, directories, files);
        }
    }
}

} // namespace

std::optional<std::string> installedPath(const FEDBPackage& package, std::string_view name)
{
    const auto inside = DVArchive::extractedName(name);
    if (!inside || !dvkIsBelowRoot(package.targetPath))
        return std::nullopt;
    return (package.targetPath + '\\').append(*inside);
}

bool isWithin(std::string_view path, std::string_view directory)
{
    const std::string prefix = comparable(directory);
    return !prefix.empty() && comparable(path).starts_with(prefix);
}

void removeEmptiedDirectories(const FEDBPackage& package, const std::vector<BSString>& files)
{
    // A directory comes after all that it holds.
    std::set<std::string, std::greater<>> directories;
    for (const BSString& name : files)
        for (auto end = name.find_first_of(Separators); end != name.npos; end = name.find_first_of(Separators, end + 1))
            if (const auto path = installedPath(package, name.substr(0, end)))
                directories.insert(comparable(*path));

    for (const std::string& directory : directories)
        if (DosDeleteDir(directory.c_str()) == ERROR_CURRENT_DIRECTORY) {
            leave(directory);
            DosDeleteDir(directory.c_str());
        }
}

APIRET removeTreeWithoutFiles(const BSString& directory, ULONG& directoriesLeft, ULONG& filesLeft)
{
    directoriesLeft = filesLeft = 0;
    if (!dvkIsBelowRoot(directory))
        return ERROR_INVALID_NAME;
    countContent(directory, directoriesLeft, filesLeft);
    if (filesLeft > 0)
        return ERROR_ACCESS_DENIED;

    directoriesLeft = 0;
    leave(directory);
    return doshDeleteDir(directory.c_str(), DOSHDELDIR_RECURSE, &directoriesLeft, &filesLeft);
}
