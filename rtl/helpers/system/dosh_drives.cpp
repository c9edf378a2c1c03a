#include "rtl/helpers/system/dosh.h"

#include <os2/files.h>
#include <os2/paths.h>

#include <cstring>

namespace {

bool isFixedOrRemote(ULONG drive)
{
    bool removable;
    const APIRET error = DosQueryRemovable(drive, &removable);
    return error == NO_ERROR ? !removable : error == ERROR_NOT_SUPPORTED;
}

/// Hands out the text that a query gives, if it is wanted.
APIRET queryText(APIRET (*query)(ULONG, std::string&), ULONG drive, PSZ buffer)
{
    std::string text;
    const APIRET error = query(drive, text);
    if (error == NO_ERROR && buffer)
        std::strcpy(buffer, text.c_str());
    return error;
}

} // namespace

PSZ doshEnumDrives(PSZ buffer, PCSZ fileSystem, BOOL skipAB)
{
    PSZ end = buffer;
    for (ULONG drive = os2::driveNumber(skipAB ? 'C' : 'A'); drive <= os2::LastDrive; ++drive) {
        std::string name;
        if (isFixedOrRemote(drive) && DosQueryFSAttach(drive, name) == NO_ERROR && (!fileSystem || name == fileSystem))
            *end++ = os2::driveLetter(drive);
    }
    *end = '\0';
    return buffer;
}

APIRET doshCheckDrive(ULONG drive)
{
    HFILE device;
    switch (const APIRET error = DosOpenDrive(drive, &device)) {
    case NO_ERROR: DosClose(device); return NO_ERROR;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_SUPPORTED:
    case ERROR_NETWORK_ACCESS_DENIED: {
        // A drive may refuse direct access and still work.
        FSALLOCATE allocation;
        return DosQueryFSInfo(drive, &allocation);
    }
    default: return error;
    }
}

APIRET doshSetLogicalMap(ULONG drive)
{
    HFILE device;
    if (const APIRET error = DosOpenDrive(os2::BootDrive, &device))
        return error;
    const APIRET error = DosSetLogicalMap(device, drive);
    DosClose(device);
    return error;
}

APIRET doshQueryDriveFS(ULONG drive, PSZ name)
{
    return queryText(DosQueryFSAttach, drive, name);
}

APIRET doshQueryRemovable(ULONG drive, ULONG* fixed)
{
    bool removable;
    const APIRET error = DosQueryRemovable(drive, &removable);
    if (error == NO_ERROR)
        *fixed = !removable;
    return error;
}

APIRET doshQueryDeviceParams(ULONG drive, DEVICEPARAMETERS* parameters)
{
    return DosQueryDeviceParameters(drive, parameters);
}

double doshQueryDiskFree(ULONG drive)
{
    FSALLOCATE allocation;
    if (DosQueryFSInfo(drive, &allocation) != NO_ERROR)
        return -1;
    return static_cast<double>(allocation.availableUnits) * allocation.sectorsPerUnit * allocation.bytesPerSector;
}

APIRET doshQueryLabel(ULONG drive, PSZ label)
{
    return queryText(DosQueryVolumeLabel, drive, label);
}

APIRET doshSetLabel(ULONG drive, PCSZ label)
{
    return label ? DosSetVolumeLabel(drive, label) : ERROR_INVALID_PARAMETER;
}

BOOL doshIsFATDrive(PCSZ path)
{
    std::string name;
    return path && DosQueryFSAttach(os2::driveNumber(*path), name) == NO_ERROR && name.starts_with("FAT");
}
