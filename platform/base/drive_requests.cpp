#include <os2/drives.h>

#include "platform/base/open_file.h"

#include <os2/disks.h>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

using namespace os2;
using namespace os2::host;

namespace {

constexpr std::size_t MaxLabelLength = 11;

constexpr BYTE FixedMedium = 0xF8;
constexpr BYTE RemovableMedium = 0xF0;

// What the host cannot tell about a drive is kept in one small file each.
constexpr PCSZ FileSystemProperty = "filesystem";
constexpr PCSZ MediumProperty = "medium";
constexpr PCSZ LabelProperty = "label";
constexpr PCSZ Removable = "removable";

std::string propertyPath(ULONG drive, PCSZ property)
{
    return stateDirectory("drives") + '/' + driveLetter(drive) + '.' + property;
}

std::string readProperty(ULONG drive, PCSZ property, const std::string& unset = {})
{
    std::string value;
    return readFile(propertyPath(drive, property), value) == NO_ERROR ? value : unset;
}

std::string rootOf(ULONG drive)
{
    return systemDirectory() + '/' + driveLetter(drive);
}

APIRET checkDrive(ULONG drive)
{
    struct stat status;
    const bool exists = drive >= 1 && drive <= LastDrive && lstat(rootOf(drive).c_str(), &status) == 0 &&
                        (S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode));
    return exists ? NO_ERROR : ERROR_INVALID_DRIVE;
}

APIRET checkMedium(ULONG drive)
{
    if (const APIRET error = checkDrive(drive))
        return error;
    struct stat status;
    return stat(rootOf(drive).c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? NO_ERROR : ERROR_NOT_READY;
}

template <class T>
T atMostMaximum(std::uint64_t value)
{
    return static_cast<T>(std::min<std::uint64_t>(value, std::numeric_limits<T>::max()));
}

} // namespace

APIRET DosQueryFSAttach(ULONG drive, std::string& fileSystem)
{
    if (const APIRET error = checkMedium(drive))
        return error;
    fileSystem = readProperty(drive, FileSystemProperty, DriveKind().fileSystem);
    return NO_ERROR;
}

APIRET DosQueryFSInfo(ULONG drive, FSALLOCATE* allocation)
{
    if (const APIRET error = checkMedium(drive))
        return error;
    struct statvfs host;
    if (statvfs(rootOf(drive).c_str(), &host) != 0)
        return errorFrom(errno);

    const ULONG sectorsPerUnit = std::max<ULONG>(host.f_frsize / SectorSize, 1);
    const auto units = [&](std::uint64_t blocks) { return blocks * host.f_frsize / SectorSize / sectorsPerUnit; };
    *allocation = {sectorsPerUnit, units(host.f_blocks), units(host.f_bavail), SectorSize};
    return NO_ERROR;
}

APIRET DosQueryVolumeLabel(ULONG drive, std::string& label)
{
    if (const APIRET error = checkMedium(drive))
        return error;
    label = readProperty(drive, LabelProperty).substr(0, MaxLabelLength);
    return NO_ERROR;
}

APIRET DosSetVolumeLabel(ULONG drive, std::string_view label)
{
    if (label.size() > MaxLabelLength)
        return ERROR_LABEL_TOO_LONG;
    if (const APIRET error = checkMedium(drive))
        return error;
    return writeStateFile(propertyPath(drive, LabelProperty), label);
}

APIRET DosOpenDrive(ULONG drive, HFILE* device)
{
    if (const APIRET error = checkMedium(drive))
        return error;
    Descriptor root(open(rootOf(drive).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return errorFrom(errno);
    *device = addFile({.descriptor = std::move(root), .readable = false, .writable = false});
    return NO_ERROR;
}

APIRET DosSetLogicalMap(HFILE device, ULONG drive)
{
    // No two letters take turns on one device here, so a letter that exists is the one in use.
    return findFile(device) ? checkDrive(drive) : ERROR_INVALID_HANDLE;
}

APIRET DosQueryRemovable(ULONG drive, bool* removable)
{
    if (const APIRET error = checkDrive(drive))
        return error;
    *removable = readProperty(drive, MediumProperty) == Removable;
    return NO_ERROR;
}

APIRET DosQueryDeviceParameters(ULONG drive, DEVICEPARAMETERS* parameters)
{
    FSALLOCATE allocation;
    if (const APIRET error = DosQueryFSInfo(drive, &allocation))
        return error;
    const bool removable = readProperty(drive, MediumProperty) == Removable;
    const std::uint64_t sectors = allocation.units * allocation.sectorsPerUnit;
    *parameters = {.bytesPerSector = SectorSize,
                   .sectorsPerCluster = atMostMaximum<BYTE>(allocation.sectorsPerUnit),
                   .mediaDescriptor = removable ? RemovableMedium : FixedMedium,
                   .sectorsPerTrack = SectorsPerTrack,
                   .heads = DiskHeads,
                   .sectorCount = atMostMaximum<ULONG>(sectors),
                   .cylinders = atMostMaximum<USHORT>(sectors / SectorsPerTrack / DiskHeads),
                   .deviceType = removable ? DEVTYPE_UNKNOWN : DEVTYPE_FIXED,
                   .attributes = removable ? USHORT{} : DEVATTR_FIXED};
    return NO_ERROR;
}

APIRET os2::declareDrive(ULONG drive, const DriveKind& kind)
{
    if (const APIRET error = checkDrive(drive))
        return error;
    if (const APIRET error = writeStateFile(propertyPath(drive, FileSystemProperty), kind.fileSystem))
        return error;
    return writeStateFile(propertyPath(drive, MediumProperty), kind.removable ? Removable : "fixed");
}
