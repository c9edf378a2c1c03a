// The calls that work on names: status, removing, renaming and listing.

#include <os2/files.h>

#include "platform/base/drive_path.h"
#include "platform/base/file_state.h"
#include "platform/base/host.h"
#include "platform/base/name_index.h"
#include "platform/base/sharing.h"

#include <os2/codepages.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace os2::host;

namespace {

/// Translates the path of an entry that must exist; a link is not followed.
APIRET findEntry(PCSZ path, std::string& hostPath, struct stat& status)
{
    const APIRET rc = translate(path, hostPath);
    return rc != NO_ERROR ? rc : resultOf(::lstat(hostPath.c_str(), &status));
}

APIRET removeEntry(const std::string& hostPath, int flags)
{
    const DoomedState state(hostPath);
    const APIRET rc = resultOf(::unlinkat(AT_FDCWD, hostPath.c_str(), flags));
    if (rc == NO_ERROR)
        state.discard();
    return rc;
}

} // namespace

APIRET DosQueryPathInfo(PCSZ path, FILESTATUS* status)
{
    std::string hostPath;
    const APIRET rc = translate(path, hostPath);
    return rc != NO_ERROR ? rc : queryStatus(AT_FDCWD, hostPath, *status);
}

APIRET DosSetPathInfo(PCSZ path, const FILESTATUS* status)
{
    std::string hostPath;
    FILESTATUS present{};
    if (const APIRET rc = translate(path, hostPath))
        return rc;
    if (const APIRET rc = queryStatus(AT_FDCWD, hostPath, present))
        return rc;

    const timespec times[] = {{status->lastAccess, status->lastAccess == present.lastAccess ? UTIME_OMIT : 0},
                              {status->lastWrite, status->lastWrite == present.lastWrite ? UTIME_OMIT : 0}};
    const APIRET rc = resultOf(::utimensat(AT_FDCWD, hostPath.c_str(), times, 0));
    return rc != NO_ERROR ? rc : setAttributes(hostPath, status->attributes);
}

APIRET DosDelete(PCSZ path)
{
    std::string hostPath;
    struct stat status {};
    if (const APIRET rc = findEntry(path, hostPath, status))
        return rc;
    if (S_ISDIR(status.st_mode) || isReadOnly(status.st_mode))
        return ERROR_ACCESS_DENIED;
    const APIRET rc = S_ISREG(status.st_mode) ? checkSharing(hostPath, Exclusive) : NO_ERROR;
    return rc != NO_ERROR ? rc : removeEntry(hostPath, 0);
}

APIRET DosMove(PCSZ from, PCSZ to)
{
    std::string source, target;
    struct stat status {};
    if (const APIRET rc = findEntry(from, source, status))
        return rc;
    if (const APIRET rc = S_ISREG(status.st_mode) ? checkSharing(source, Exclusive) : NO_ERROR)
        return rc;

    const APIRET found = findEntry(to, target, status);
    if (DrivePath path; found == NO_ERROR && target == source && parsePath(to, path) == NO_ERROR &&
                        !path.components.empty()) // only the case changes
        target = directoryOf(target) + '/' + os2::CodePage::system().toUtf8(path.components.back());
    else if (found != ERROR_FILE_NOT_FOUND)
        return found == NO_ERROR ? ERROR_ACCESS_DENIED : found;
    return resultOf(::rename(source.c_str(), target.c_str()));
}

APIRET DosCreateDir(PCSZ path)
{
    std::string hostPath;
    const APIRET rc = translate(path, hostPath);
    return rc != NO_ERROR ? rc : resultOf(::mkdir(hostPath.c_str(), ACCESSPERMS));
}

APIRET DosDeleteDir(PCSZ text)
{
    DrivePath path;
    std::string hostPath;
    struct stat status {};
    if (const APIRET rc = findEntry(text, hostPath, status))
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
    if (parsePath(text, path) == NO_ERROR && isCurrentDirectory(path))
        return ERROR_CURRENT_DIRECTORY;
    if (path.components.empty() || !S_ISDIR(status.st_mode))
        return ERROR_ACCESS_DENIED;
    return removeEntry(hostPath, AT_REMOVEDIR);
}

namespace os2 {

PackedTime packTime(std::time_t time)
{
    constexpr int LastYear = 2107;

    std::tm local{};
    const int year = ::localtime_r(&time, &local) ? local.tm_year + 1900 : time < 0 ? 0 : LastYear + 1;
    if (year < FirstFileYear)
        return {{1, 1, 0}, {0, 0, 0}};
    if (year > LastYear)
        return {{31, 12, LastYear - FirstFileYear}, {29, 59, 23}};

    PackedTime packed{};
    packed.date.day = local.tm_mday;
    packed.date.month = local.tm_mon + 1;
    packed.date.year = year - FirstFileYear;
    packed.time.twosecs = local.tm_sec / 2;
    packed.time.minutes = local.tm_min;
    packed.time.hours = local.tm_hour;
    return packed;
}

APIRET listDirectory(std::string_view path, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    std::string directory;
    std::vector<std::string> names;
    if (const APIRET rc = translate(path, directory))
        return rc;
    if (const APIRET rc = readNames(directory, names))
        return rc;

    for (const auto& name : names) {
        const std::string hostPath = directory + '/' + name;
        struct stat status {};
        if (::lstat(hostPath.c_str(), &status) != 0 && errno == ENOENT)
            continue;
        // A link that leads nowhere is listed as an empty file, since it keeps its directory from being removed.
        DirectoryEntry entry{driveName(name), {}, S_ISLNK(status.st_mode)};
        queryStatus(AT_FDCWD, hostPath, entry.status);
        entries.push_back(std::move(entry));
    }
    std::ranges::sort(entries, {}, [](const auto& entry) { return std::pair(upperCase(entry.name), entry.name); });
    return NO_ERROR;
}

bool isSameFile(std::string_view first, std::string_view second)
{
    std::string hostPath;
    Status a, b;
    return translate(first, hostPath, a) == NO_ERROR && translate(second, hostPath, b) == NO_ERROR && a && b &&
           a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

bool matchesMask(std::string_view givenName, std::string_view givenMask)
{
    const std::string name = upperCase(givenName);
    const std::string mask = givenMask == "*.*" ? "*" : upperCase(givenMask);

    // On a mismatch the latest '*' takes one more character.
    std::size_t n = 0, m = 0, star = mask.npos, starEnd = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            starEnd = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (star != mask.npos) {
            m = star + 1;
            n = ++starEnd;
        } else {
            return false;
        }
    }
    return mask.find_first_not_of('*', m) == mask.npos;
}

} // namespace os2
