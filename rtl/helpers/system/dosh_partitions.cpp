#include "rtl/helpers/system/dosh_partitions.h"

#include <os2/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr USHORT MaxDisks = 8;
constexpr std::size_t TableEntries = 4;
constexpr ULONG SectorsPerMegabyte = 2048;

constexpr BYTE TypeUnused = 0x00;
constexpr BYTE TypeExtended = 0x05;
constexpr BYTE TypeBootManager = 0x0A;
/// Logical drives of this type and above belong to other systems, and get no letter.
constexpr BYTE FirstForeignType = 0x75;

constexpr BYTE OnBootMenu = 0x01;
// The boot manager's menu of primary partitions: in which of its sectors it is, and where in that.
constexpr USHORT MenuSectorDistance = 3;
constexpr std::size_t MenuOffset = 4;
constexpr std::size_t MenuEntrySize = 16;

#pragma pack(push, 1)
struct MenuEntry {
    BYTE flags;
    CHAR name[8];
};

struct TableEntry {
    BYTE bootFlag;
    BYTE head;
    USHORT sectorAndCylinder;
    BYTE type;
    BYTE endAndStart[7];
    ULONG sectorCount;
};

/// A disk's first sector, or an extended boot record. Only the latter has a menu.
struct BootRecord {
    BYTE code[0x18A];
    MenuEntry menu[TableEntries];
    BYTE reserved[16];
    TableEntry table[TableEntries];
    USHORT signature;
};
#pragma pack(pop)
static_assert(sizeof(BootRecord) == os2::SectorSize && offsetof(BootRecord, table) == 0x1BE);

constexpr USHORT SectorBits = 0x3F;
constexpr USHORT HighCylinderBits = 0xC0;

USHORT doshSectorOf(USHORT sectorAndCylinder)
{
    return sectorAndCylinder & SectorBits;
}

USHORT doshCylinderOf(USHORT sectorAndCylinder)
{
    return static_cast<USHORT>(sectorAndCylinder >> 8 | (sectorAndCylinder & HighCylinderBits) << 2);
}

struct Place {
    USHORT disk;
    USHORT head = 0;
    USHORT cylinder = 0;
    USHORT sector = 1;

    auto operator<=>(const Place&) const = default;
    APIRET read(PVOID buffer) const { return doshReadSector(disk, buffer, head, cylinder, sector); }
};

Place startOf(USHORT disk, const TableEntry& entry)
{
    return {disk, entry.head, doshCylinderOf(entry.sectorAndCylinder), doshSectorOf(entry.sectorAndCylinder)};
}

bool holdsData(const TableEntry& entry)
{
    return entry.type != TypeUnused && entry.type != TypeBootManager && entry.type != TypeExtended;
}

/// What has been found so far.
struct Survey {
    std::optional<Place> bootManager;
    CHAR letter = 'C';
    std::vector<DOSHPARTITION> partitions;
};

APIRET doshAddPartition(Survey& survey, USHORT disk, CHAR letter, bool primary, const TableEntry& entry,
                        const MenuEntry& menu)
{
    if (survey.partitions.size() == std::numeric_limits<USHORT>::max())
        return ERROR_INVALID_DATA;
    DOSHPARTITION& partition = survey.partitions.emplace_back();
    partition.disk = static_cast<BYTE>(disk);
    partition.driveLetter = letter;
    partition.type = entry.type;
    std::strcpy(partition.typeName, doshPartitionTypeName(entry.type));
    partition.primary = primary;
    partition.onBootMenu = menu.flags & OnBootMenu;
    if (partition.onBootMenu)
        std::ranges::copy(menu.name, partition.bootName);
    partition.megabytes = entry.sectorCount / SectorsPerMegabyte;
    return NO_ERROR;
}

APIRET doshFindBootManager(Survey& survey, USHORT disk)
{
    if (survey.bootManager)
        return NO_ERROR;
    BootRecord record;
    if (const APIRET error = Place{disk}.read(&record))
        return error;
    for (const TableEntry& entry : record.table)
        if (entry.type == TypeBootManager && !survey.bootManager)
            survey.bootManager = startOf(disk, entry);
    return NO_ERROR;
}

APIRET doshListPrimaries(Survey& survey, USHORT disk)
{
    static_assert(MenuOffset + (MaxDisks * TableEntries - 1) * MenuEntrySize + sizeof(MenuEntry) <= os2::SectorSize);
    BYTE menuSector[os2::SectorSize] = {};
    if (auto place = survey.bootManager) {
        place->sector += MenuSectorDistance;
        if (const APIRET error = place->read(menuSector))
            return error;
    }

    BootRecord record;
    APIRET error = Place{disk}.read(&record);
    for (std::size_t index = 0; index < TableEntries && error == NO_ERROR; ++index) {
        MenuEntry menu;
        std::memcpy(&menu, menuSector + MenuOffset + ((disk - 1) * TableEntries + index) * MenuEntrySize, sizeof menu);
        if (holdsData(record.table[index]))
            error = doshAddPartition(survey, disk, survey.letter, true, record.table[index], menu);
    }
    return error;
}

CHAR assignLetter(Survey& survey, BYTE type)
{
    return type < FirstForeignType && survey.letter < 'Z' ? ++survey.letter : ' ';
}

/// Follows the chain that an entry begins. The entries still to come are on a stack of ours, as a chain has no limit.
APIRET doshListLogicals(Survey& survey, USHORT disk, const TableEntry& extended, std::set<Place>& visited)
{
    std::vector<std::pair<TableEntry, MenuEntry>> pending{{extended, {}}};
    while (!pending.empty()) {
        const auto [entry, menu] = pending.back();
        pending.pop_back();
        if (holdsData(entry)) {
            if (const APIRET error =
                    doshAddPartition(survey, disk, assignLetter(survey, entry.type), false, entry, menu))
                return error;
        } else if (entry.type == TypeExtended) {
            const Place place = startOf(disk, entry);
            BootRecord record;
            if (const APIRET error = visited.insert(place).second ? place.read(&record) : ERROR_INVALID_DATA)
                return error;
            for (std::size_t index = TableEntries; index-- > 0;)
                pending.emplace_back(record.table[index], record.menu[index]);
        }
    }
    return NO_ERROR;
}

APIRET doshListExtended(Survey& survey, USHORT disk)
{
    if (!survey.bootManager)
        return NO_ERROR;
    std::set<Place> visited{Place{disk}};
    BootRecord record;
    APIRET error = Place{disk}.read(&record);
    for (const TableEntry& entry : record.table)
        if (error == NO_ERROR && entry.type == TypeExtended)
            error = doshListLogicals(survey, disk, entry, visited);
    return error;
}

APIRET handOut(const std::vector<DOSHPARTITION>& partitions, DOSHPARTITION*& list, USHORT& count)
{
    DOSHPARTITION** link = &list;
    for (const DOSHPARTITION& partition : partitions) {
        if (!(*link = new (std::nothrow) DOSHPARTITION(partition))) {
            doshFreePartitions(std::exchange(list, nullptr));
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        link = &(*link)->next;
    }
    count = static_cast<USHORT>(partitions.size());
    return NO_ERROR;
}

} // namespace

USHORT doshCountDisks()
{
    return DosQueryPhysicalDiskCount();
}

APIRET doshReadSector(USHORT disk, PVOID buffer, USHORT head, USHORT cylinder, USHORT sector)
{
    HDISK handle = NULLHANDLE;
    if (const APIRET error = buffer ? DosOpenPhysicalDisk(os2::format("%u:", disk), &handle) : ERROR_INVALID_PARAMETER)
        return error;
    const APIRET error = DosReadTrack(handle, {.head = head, .cylinder = cylinder, .sector = sector}, buffer);
    DosClosePhysicalDisk(handle);
    return error;
}

APIRET doshListPartitions(DOSHPARTITION** list, USHORT* count, USHORT* context)
{
    constexpr struct {
        USHORT number;
        APIRET (*run)(Survey&, USHORT disk);
    } Stages[] = {{DOSHPART_BOOT_MANAGER, doshFindBootManager},
                  {DOSHPART_PRIMARIES, doshListPrimaries},
                  {DOSHPART_EXTENDED, doshListExtended}};

    if (!list || !count)
        return ERROR_INVALID_PARAMETER;
    *list = nullptr;
    *count = 0;
    const USHORT disks = std::min(doshCountDisks(), MaxDisks);
    Survey survey;
    for (const auto& stage : Stages)
        for (USHORT disk = 1; disk <= disks; ++disk)
            if (const APIRET error = stage.run(survey, disk)) {
                if (context)
                    *context = stage.number;
                return error;
            }
    return handOut(survey.partitions, *list, *count);
}

void doshFreePartitions(DOSHPARTITION* list)
{
    while (list)
        delete std::exchange(list, list->next);
}

PCSZ doshPartitionTypeName(BYTE type)
{
    static constexpr std::pair<BYTE, PCSZ> Names[] = {
        {0, "UNUSED "},   {1, "FAT-12 "},   {2, "XENIX  "},   {3, "XENIX  "},   {4, "FAT-16 "},   {5, "EXTEND "},
        {6, "BIGDOS "},   {7, "HPFS   "},   {8, "AIX    "},   {9, "AIX    "},   {10, "BOOTMNG"},  {11, "WIN95  "},
        {12, "WIN95  "},  {14, "VFAT   "},  {15, "VFAT   "},  {16, "OPUS   "},  {17, "FAT-12*"},  {18, "COMPAQ "},
        {20, "FAT-16*"},  {22, "BIGDOS*"},  {23, "HPFS*  "},  {24, "WINSWAP"},  {36, "NECDOS "},  {56, "THEOS  "},
        {64, "VENIX  "},  {65, "RISC   "},  {66, "SFS    "},  {80, "ONTRACK"},  {81, "ONTRACK"},  {82, "CP/M   "},
        {99, "UNIX   "},  {100, "NOVELL "}, {101, "NOVELL "}, {103, "NOVELL "}, {104, "NOVELL "}, {105, "NOVELL "},
        {117, "PCIX   "}, {128, "MINIX  "}, {129, "LINUX  "}, {130, "LNXSWP "}, {131, "LINUX  "}, {165, "FREEBSD"},
        {255, "BBT    "},
    };
    for (const auto& [known, name] : Names)
        if (known == type)
            return name;
    return "       ";
}
