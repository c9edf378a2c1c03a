#include "rtl/helpers/system/dosh.h"

#include <os2/files.h>
#include <os2/paths.h>

#include <cstring>

namespace {

constexpr PCSZ Separators = "\\/";
/// The length of "C:\".
constexpr ULONG RootLength = 3;

bool hasDrive(PCSZ path)
{
    return path[0] != '\0' && path[1] == ':';
}

APIRET ensureDirectory(PCSZ path, bool hidden)
{
    if (doshQueryDirExist(path))
        return NO_ERROR;
    if (const APIRET error = DosCreateDir(path))
        return error;
    if (hidden)
        doshSetPathAttr(path, FILE_HIDDEN);
    return NO_ERROR;
}

bool isGone(APIRET error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void count(ULONG* counter)
{
    if (counter)
        ++*counter;
}

} // namespace

BOOL doshQueryDirExist(PCSZ path)
{
    ULONG attributes;
    return doshQueryPathAttr(path, &attributes) == NO_ERROR && (attributes & FILE_DIRECTORY);
}

APIRET doshQueryCurrentDir(PSZ buffer)
{
    ULONG drive;
    if (const APIRET error = DosQueryCurrentDisk(&drive, nullptr))
        return error;
    buffer[0] = os2::driveLetter(drive);
    std::strcpy(buffer + 1, ":\\");
    ULONG room = CCHMAXPATH - RootLength;
    return DosQueryCurrentDir(drive, buffer + RootLength, &room);
}

APIRET doshSetCurrentDir(PCSZ path)
{
    if (!path)
        return ERROR_INVALID_PARAMETER;
    if (const APIRET error = hasDrive(path) ? DosSetDefaultDisk(os2::driveNumber(path[0])) : NO_ERROR)
        return error;
    return DosSetCurrentDir(path);
}

APIRET doshCreatePath(PCSZ path, BOOL hidden)
{
    if (!path || !*path)
        return ERROR_INVALID_PARAMETER;
    const std::string whole = std::string(path) + '\\';
    // A separator in the first place is the root, which needs no creating.
    for (auto end = whole.find_first_of(Separators, hasDrive(path) ? RootLength : 1); end != whole.npos;
         end = whole.find_first_of(Separators, end + 1)) {
        if (std::strchr(Separators, whole[end - 1]))
            continue;
        if (const APIRET error = ensureDirectory(whole.substr(0, end).c_str(), hidden))
            return error;
    }
    return NO_ERROR;
}

APIRET doshDeleteDir(PCSZ directory, ULONG flags, ULONG* directoriesLeft, ULONG* filesLeft)
{
    if (!directory || !*directory)
        return ERROR_INVALID_PARAMETER;
    std::vector<os2::DirectoryEntry> entries;
    if (isGone(os2::listDirectory(directory, entries)))
        return NO_ERROR;

    bool emptied = true;
    for (const auto& entry : entries) {
        const bool isFile = entry.isLink || !(entry.status.attributes & FILE_DIRECTORY);
        if (isFile || !(flags & DOSHDELDIR_RECURSE)) {
            count(isFile ? filesLeft : directoriesLeft);
            emptied = false;
        } else if (doshDeleteDir((directory + ('\\' + entry.name)).c_str(), flags, directoriesLeft, filesLeft)) {
            emptied = false;
        }
    }
    if (!emptied)
        return ERROR_ACCESS_DENIED;

    const APIRET error = DosDeleteDir(directory);
    if (error != NO_ERROR)
        count(directoriesLeft);
    return error;
}
