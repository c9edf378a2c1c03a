#include "rtl/helpers/system/dosh_partitions.h"

#include "tests/rtl/system/reader_fixtures.h"

#include <os2/format.h>

#include <gtest/gtest.h>

using namespace fixture;

namespace {

using Lines = std::vector<std::string>;

Lines partitions()
{
    DOSHPARTITION* list = nullptr;
    USHORT count = 0, context = 0;
    if (const APIRET error = doshListPartitions(&list, &count, &context)) {
        EXPECT_EQ(list, nullptr);
        return {os2::format("error %u in stage %u", error, context)};
    }
    Lines lines;
    for (const DOSHPARTITION* p = list; p; p = p->next)
        lines.push_back(os2::format("%u %c %02X %s %s %u %c%s", p->disk, p->driveLetter, p->type, p->typeName,
                                    p->primary ? "primary" : "logical", p->megabytes, p->onBootMenu ? '+' : '-',
                                    p->bootName));
    EXPECT_EQ(lines.size(), count);
    doshFreePartitions(list);
    return lines;
}

TEST(Partitions, ABootManagerGivesNamesAndLogicalDrives)
{
    writeDisk(1, managedDisk(257));
    writeDisk(2, {{0, bootRecord(partitionEntry(0x0C, 10) + partitionEntry(0x13, 20) + partitionEntry(0x05, 0, 0, 1))},
                  {Track, bootRecord(partitionEntry(0x04, 30))}});
    EXPECT_EQ(partitions(), (Lines{
                                "1 C 07 HPFS    primary 500 +OS/2 4.5",
                                "2 C 0C WIN95   primary 10 -",
                                "2 C 13         primary 20 +Second  ",
                                "1 D 06 BIGDOS  logical 100 +Tools   ",
                                "1   83 LINUX   logical 200 -",
                                "1 E 07 HPFS    logical 300 +Data    ",
                                "2 F 04 FAT-16  logical 30 -",
                            }));
}

TEST(Partitions, WithoutABootManagerOnlyPrimariesOfEightDisksAreListed)
{
    EXPECT_EQ(partitions(), Lines());
    Disk disk = managedDisk(0);
    disk[0] = patched(disk[0], 0x1BE, zeros(16));
    for (int number = 1; number <= 9; ++number)
        writeDisk(number, disk);
    const Lines lines = partitions();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), "8 C 07 HPFS    primary 500 -");
}

TEST(Partitions, LettersEndAtZ)
{
    Disk disk = managedDisk(0);
    for (BYTE sector = 10; sector < 40; ++sector)
        disk[sector == 10 ? 2 : sector - 1] =
            bootRecord(partitionEntry(0x07, 1) + partitionEntry(0x05, 0, 0, 0, sector + 1));
    disk[39] = bootRecord("");
    writeDisk(1, disk);
    std::string letters;
    for (const std::string& line : partitions())
        letters += line[2];
    EXPECT_EQ(letters, "CDEFGHIJKLMNOPQRSTUVWXYZ       ");
}

TEST(Partitions, ADamagedDiskGivesTheErrorAndItsStage)
{
    const auto linkTo = [](USHORT cylinder, BYTE sector) {
        return bootRecord(partitionEntry(0x07, 1) + partitionEntry(0x05, 0, cylinder, 0, sector));
    };
    const struct {
        std::size_t sector;
        std::string content;
        PCSZ expected;
    } cases[] = {
        {0, bootRecord(partitionEntry(0x0A, 1, 9)), "error 27 in stage 2"},
        {3, linkTo(9, 1), "error 27 in stage 3"},
        {3, linkTo(0, 0), "error 27 in stage 3"},
        {3, linkTo(0, 3), "error 13 in stage 3"},
        {3, linkTo(0, 1), "error 13 in stage 3"},
    };
    for (const auto& c : cases) {
        Disk disk = managedDisk(0);
        disk[c.sector] = c.content;
        writeDisk(1, disk);
        EXPECT_EQ(partitions(), Lines{c.expected});
    }
    writeDisk(1, {{0, zeros(511)}});
    EXPECT_EQ(partitions(), Lines{"error 27 in stage 1"});
}

TEST(Partitions, ADeviceOfTheHostIsNoDisk)
{
    std::filesystem::create_symlink("/dev/zero", diskImage(1));
    char sector[os2::SectorSize];
    EXPECT_EQ(doshCountDisks(), 0);
    EXPECT_EQ(doshReadSector(1, sector, 0, 0, 1), ERROR_INVALID_DRIVE);
}

} // namespace
