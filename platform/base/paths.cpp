#include <os2/paths.h>

#include "platform/base/drive_path.h"
#include "platform/base/handle_table.h"
#include "platform/base/host.h"
#include "platform/base/name_index.h"

#include <os2/codepages.h>
#include <os2/drives.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os2::host {
namespace {

using Components = std::vector<std::string>;

bool isInvalidInName(char c)
{
    return c < ' ' || std::strchr("\\/:*?\"<>|", c);
}

bool hasValidNames(const DrivePath& path)
{
    return std::ranges::all_of(path.components, isValidName);
}

bool hasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':';
}

std::string rootOf(char drive)
{
    return systemDirectory() + '/' + drive;
}

Status statusOf(const std::string& hostPath)
{
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 ? Status(status) : std::nullopt;
}

bool isDirectory(const std::string& hostPath)
{
    const Status status = statusOf(hostPath);
    return status && S_ISDIR(status->st_mode);
}

bool driveExists(ULONG drive)
{
    return drive >= 1 && drive <= LastDrive && isDirectory(rootOf(driveLetter(drive)));
}

/// Where a host path lies on the drive that holds it most closely.
std::optional<DrivePath> locate(const fs::path& hostPath)
{
    std::optional<DrivePath> closest;
    for (ULONG drive = 1; drive <= LastDrive; ++drive) {
        if (!driveExists(drive))
            continue;
        const fs::path root = realPath(rootOf(driveLetter(drive)));
        auto [rootRest, rest] = std::ranges::mismatch(root, hostPath);
        if (rootRest != root.end())
            continue;
        DrivePath path{driveLetter(drive)};
        for (; rest != hostPath.end(); ++rest)
            if (!rest->empty())
                path.components.push_back(driveName(rest->native()));
        if (!closest || path.components.size() < closest->components.size())
            closest = path;
    }
    return closest;
}

struct CurrentDirectories {
    CurrentDirectories()
    {
        if (const auto start = locate(realPath("."))) {
            drive = start->drive;
            of(drive) = start->components;
        }
    }

    Components& of(char letter) { return directories[letter - 'A']; }

    std::mutex mutex;
    char drive = driveLetter(BootDrive);
    std::array<Components, LastDrive> directories;
};

CurrentDirectories& current()
{
    return processWide<CurrentDirectories>();
}

/// Gives the host path and, when that exists, its status. The exact spelling is tried first, for as much of the path
/// as it will do: that is one call in most cases.
APIRET resolve(char drive, std::span<const std::string> names, std::string& hostPath, Status& status)
{
    hostPath = rootOf(drive);
    for (const auto& name : names)
        hostPath.append("/").append(name);
    status = statusOf(hostPath);
    if (names.empty())
        return status && S_ISDIR(status->st_mode) ? NO_ERROR : ERROR_INVALID_DRIVE;
    if (status)
        return NO_ERROR;
    if (errno == ENAMETOOLONG || errno == EACCES)
        return errorFrom(errno);

    Status directory;
    if (const APIRET rc = resolve(drive, names.first(names.size() - 1), hostPath, directory))
        return rc;
    if (!directory || !S_ISDIR(directory->st_mode))
        return ERROR_PATH_NOT_FOUND;
    const auto stored = findStoredName(hostPath, *directory, names.back());
    hostPath += '/' + stored.value_or(names.back());
    if (stored)
        status = statusOf(hostPath);
    return NO_ERROR;
}

APIRET translate(DrivePath path, std::string& hostPath, Status& status)
{
    for (auto& name : path.components)
        name = CodePage::system().toUtf8(name);
    return resolve(path.drive, path.components, hostPath, status);
}

/// The host's current directory follows ours, since the programs that we start begin there.
APIRET followOnHost()
{
    std::string hostPath;
    const APIRET rc = host::translate(".", hostPath);
    return rc != NO_ERROR ? rc : resultOf(::chdir(hostPath.c_str()));
}

} // namespace

std::string DrivePath::text() const
{
    std::string result{drive, ':'};
    for (const auto& name : components)
        result.append("\\").append(name);
    return components.empty() ? result + '\\' : result;
}

std::string driveName(std::string_view hostName)
{
    std::string name = CodePage::system().fromUtf8Lossy(hostName);
    std::ranges::replace_if(name, isInvalidInName, '?');
    return name;
}

bool isValidName(std::string_view name)
{
    return !name.empty() && std::ranges::none_of(name, isInvalidInName);
}

APIRET parsePath(std::string_view text, DrivePath& path)
{
    if (text.empty())
        return ERROR_PATH_NOT_FOUND;

    {
        const std::lock_guard lock(current().mutex);
        path = {current().drive};
        if (hasDrive(text)) {
            path.drive = upperCase(text.substr(0, 1))[0];
            if (path.drive < 'A' || path.drive > 'Z')
                return ERROR_INVALID_DRIVE;
            text.remove_prefix(2);
        }
        if (!text.starts_with('\\') && !text.starts_with('/'))
            path.components = current().of(path.drive);
    }

    while (!text.empty()) {
        const std::string_view name = text.substr(0, text.find_first_of("\\/"));
        text.remove_prefix(std::min(name.size() + 1, text.size()));
        if (name == ".." && !path.components.empty())
            path.components.pop_back();
        else if (!name.empty() && name != "." && name != "..")
            path.components.emplace_back(name);
    }
    return hasValidNames(path) ? NO_ERROR : ERROR_INVALID_NAME;
}

bool isCurrentDirectory(const DrivePath& path)
{
    const std::lock_guard lock(current().mutex);
    return std::ranges::equal(path.components, current().of(path.drive), equalIgnoringCase);
}

APIRET translate(std::string_view drivePath, std::string& hostPath, Status& status)
{
    DrivePath path;
    const APIRET rc = parsePath(drivePath, path);
    return rc != NO_ERROR ? rc : translate(std::move(path), hostPath, status);
}

APIRET translate(std::string_view drivePath, std::string& hostPath)
{
    Status unused;
    return translate(drivePath, hostPath, unused);
}

} // namespace os2::host

using namespace os2;
using namespace os2::host;

APIRET DosQueryCurrentDisk(ULONG* currentDrive, ULONG* drives)
{
    if (currentDrive) {
        const std::lock_guard lock(current().mutex);
        *currentDrive = current().drive - 'A' + 1;
    }
    if (drives) {
        *drives = 0;
        for (ULONG drive = 1; drive <= LastDrive; ++drive)
            *drives |= ULONG{driveExists(drive)} << (drive - 1);
    }
    return NO_ERROR;
}

APIRET DosSetDefaultDisk(ULONG drive)
{
    if (!driveExists(drive))
        return ERROR_INVALID_DRIVE;
    {
        const std::lock_guard lock(current().mutex);
        current().drive = driveLetter(drive);
    }
    // The drive is selected even if its current directory has gone since.
    followOnHost();
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG drive, PSZ buffer, ULONG* size)
{
    if (drive != 0 && !driveExists(drive))
        return ERROR_INVALID_DRIVE;

    const std::lock_guard lock(current().mutex);
    const char letter = drive == 0 ? current().drive : driveLetter(drive);
    const std::string directory = DrivePath{letter, current().of(letter)}.text().substr(std::strlen("C:\\"));
    if (directory.size() >= *size) {
        *size = directory.size() + 1;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::strcpy(buffer, directory.c_str());
    return NO_ERROR;
}

APIRET DosSetCurrentDir(PCSZ text)
{
    DrivePath path;
    std::string hostPath;
    if (const APIRET rc = parsePath(text, path))
        return rc;
    if (const APIRET rc = translate(text, hostPath))
        return rc;
    if (!isDirectory(hostPath))
        return ERROR_PATH_NOT_FOUND;

    const std::lock_guard lock(current().mutex);
    if (path.drive == current().drive && ::chdir(hostPath.c_str()) != 0)
        return errorFrom(errno);
    current().of(path.drive) = path.components;
    return NO_ERROR;
}

namespace os2 {

APIRET fullPath(std::string_view path, std::string& result)
{
    DrivePath parsed;
    const APIRET rc = parsePath(path, parsed);
    if (rc == NO_ERROR)
        result = parsed.text();
    return rc;
}

APIRET drivePath(std::string_view hostPath, std::string& result)
{
    // The last name stays as it is given, also when it is a link.
    std::error_code error;
    const fs::path absolute = fs::absolute(hostPath, error);
    const fs::path directory = fs::weakly_canonical(absolute.parent_path(), error);
    const auto path = locate((error ? absolute : directory / absolute.filename()).lexically_normal());
    if (!path)
        return ERROR_PATH_NOT_FOUND;
    result = path->text();
    return hasValidNames(*path) ? NO_ERROR : ERROR_INVALID_NAME;
}

APIRET pathFromUser(std::string_view utf8, std::string& result)
{
    // On the host, ".." goes on beyond the root of a drive.
    const bool onDrive = hasDrive(utf8) || utf8.find('\\') != utf8.npos;
    if (!onDrive && (utf8.starts_with('/') || utf8.starts_with("../") || utf8 == ".."))
        return drivePath(utf8, result);

    const auto converted = CodePage::system().fromUtf8(utf8);
    result = converted.value_or("");
    return converted ? NO_ERROR : ERROR_INVALID_NAME;
}

std::string programPath()
{
    // Read once: the file may be replaced while the program runs.
    static const auto* const path = new std::string(locate(realPath("/proc/self/exe")).value_or(DrivePath{}).text());
    return *path;
}

std::vector<std::string> programArguments(int argc, char** argv, Arguments kind)
{
    const auto refuse = [](const std::string& name) {
        std::fprintf(stderr,
                     "%s cannot be expressed on this system: names must be in code page %u, without any of "
                     "\\ : * ? \" < > |. Rename or move it.\n",
                     name.c_str(), SystemCodePage);
        return std::vector<std::string>();
    };
    const auto hasName = [](const std::string& hostPath) {
        std::string path;
        return drivePath(hostPath, path) != ERROR_INVALID_NAME;
    };
    const bool takesPaths = kind == Arguments::HostPaths;
    if (const std::string program = realPath("/proc/self/exe"); takesPaths && !hasName(program))
        return refuse(program);

    std::vector<std::string> arguments{programPath()};
    for (int i = 1; i < argc; ++i) {
        auto argument = CodePage::system().fromUtf8(argv[i]);
        if (!argument || (takesPaths && pathFromUser(argv[i], *argument) != NO_ERROR))
            return refuse(argv[i]);
        // A relative path would be looked for in another directory than the user's.
        if (takesPaths && argument->find(':') == std::string::npos && !hasName(realPath(".")))
            return refuse(realPath("."));
        arguments.push_back(*argument);
    }
    return arguments;
}

} // namespace os2
