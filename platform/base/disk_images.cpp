#include <os2/disks.h>

#include "platform/base/handle_table.h"
#include "platform/base/host.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace os2;
using namespace os2::host;
namespace fs = std::filesystem;

namespace {

struct Disk {
    Descriptor image;
};

HandleTable<Disk>& disks()
{
    return processWide<HandleTable<Disk>>();
}

std::vector<fs::path> images()
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(systemDirectory() + "/disks", error), end; entry != end; entry.increment(error))
        if (entry->is_regular_file(error))
            files.push_back(entry->path());
    std::ranges::sort(files);
    return files;
}

} // namespace

USHORT DosQueryPhysicalDiskCount()
{
    return static_cast<USHORT>(images().size());
}

APIRET DosOpenPhysicalDisk(std::string_view name, HDISK* disk)
{
    std::size_t number = 0;
    if (std::string_view(std::from_chars(name.begin(), name.end(), number).ptr, name.end()) != ":")
        return ERROR_INVALID_PARAMETER;
    const auto files = images();
    if (number < 1 || number > files.size())
        return ERROR_INVALID_DRIVE;

    Descriptor image(open(files[number - 1].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!image)
        return errorFrom(errno);
    // The name may lead elsewhere by now.
    if (struct stat status; fstat(image.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return ERROR_INVALID_DRIVE;
    *disk = disks().add(std::make_shared<Disk>(Disk{std::move(image)}));
    return NO_ERROR;
}

APIRET DosClosePhysicalDisk(HDISK disk)
{
    return disks().remove(disk) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosReadTrack(HDISK disk, const TRACKLAYOUT& layout, void* buffer)
{
    const auto opened = disks().find(disk);
    if (!opened)
        return ERROR_INVALID_HANDLE;
    if (layout.command != 0 || layout.firstEntry != 0 || layout.entryCount != 1 || layout.sectorSize != SectorSize)
        return ERROR_INVALID_PARAMETER;
    if (layout.head >= DiskHeads || layout.sector < 1 || layout.sector > SectorsPerTrack)
        return ERROR_SECTOR_NOT_FOUND;

    const off_t track = off_t{layout.cylinder} * DiskHeads + layout.head;
    char sector[SectorSize];
    const auto done =
        pread(opened->image.get(), sector, SectorSize, (track * SectorsPerTrack + layout.sector - 1) * SectorSize);
    if (done != SectorSize)
        return done < 0 ? errorFrom(errno) : ERROR_SECTOR_NOT_FOUND;
    std::memcpy(buffer, sector, SectorSize);
    return NO_ERROR;
}
