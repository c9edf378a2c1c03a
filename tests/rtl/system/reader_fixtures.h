#pragma once
/// A handle table, a level file, executable headers and disks.

#include "tests/support/bytes.h"
#include "tests/support/system.h"

#include <fstream>
#include <map>

namespace fixture {

inline std::string driveRecord(const std::string& name)
{
    return "DRIV" + zeros(16) + name + '\0';
}

inline std::string nodeRecord(USHORT handle, USHORT parent, const std::string& name)
{
    return "NODE" + zeros(2) + u16(handle) + u16(parent) + zeros(20) + u16(name.size()) + name + '\0';
}

/// C:\DATA\LATE stands apart from its parent.
inline std::string handleTable()
{
    return "lead" + driveRecord("C:") + nodeRecord(1, 0, "C:") + nodeRecord(5, 1, "DATA") + nodeRecord(6, 5, "SUB") +
           nodeRecord(7, 6, "A.TXT") + nodeRecord(8, 5, "B.TXT") + nodeRecord(9, 1, "SUB") + nodeRecord(10, 5, "LATE");
}

inline std::string levelHeader(ULONG recordOffset)
{
    return "\xFF\xFFSYSLEVEL" + zeros(23) + u32(recordOffset);
}

/// Version 2.45, revision 3. The record does not follow the header at once.
inline std::string levelFile(const std::string& component = "123456789")
{
    return levelHeader(40) + "gap" + zeros(2) + u8(2) + u8(0x24) + u8(5) + zeros(2) + "XR00002_XR00001_" +
           padded("A long title", 80) + padded(component, 9) + u8(3) + padded("0C", 6);
}

/// An NE program, or one with an LX header under any other signature.
inline std::string executable(const std::string& signature, BYTE target, const std::string& description = "text",
                              ULONG headerAt = 64)
{
    const std::string header = signature == "NE"
                                   ? signature + zeros(42) + u32(headerAt + 64) + zeros(6) + u8(target) + zeros(9)
                                   : signature + zeros(8) + u8(target) + zeros(125) + u32(headerAt + 176) + zeros(36);
    return padded("MZ" + zeros(22) + u16(64) + zeros(34) + u32(headerAt), headerAt) + header + counted(description);
}

/// Begins at a cylinder, head and sector.
inline std::string partitionEntry(BYTE type, ULONG megabytes, USHORT cylinder = 0, BYTE head = 0, BYTE sector = 1)
{
    return u8(0) + u8(head) + u8(sector | cylinder >> 8 << 6) + u8(cylinder) + u8(type) + zeros(7) +
           u32(megabytes * 2048);
}

inline std::string bootRecord(const std::string& entries, const std::string& menu = "")
{
    return zeros(0x18A) + padded(menu, 0x1BE - 0x18A) + padded(entries, 64) + u16(0xAA55);
}

/// The sectors that are not empty, by their number.
using Disk = std::map<std::size_t, std::string>;
constexpr std::size_t Track = 63;
constexpr std::size_t Cylinder = 255 * Track;

/// A boot manager in the second sector, one primary partition, and a chain that leads on to the given cylinder.
inline Disk managedDisk(USHORT farCylinder)
{
    const auto menuOfDisk = [](const std::string& entries) { return padded(entries, 64); };
    return {
        {0,
         bootRecord(partitionEntry(0x0A, 1, 0, 0, 2) + partitionEntry(0x07, 500) + partitionEntry(0x05, 0, 0, 0, 3))},
        {2, bootRecord(partitionEntry(0x06, 100) + partitionEntry(0x05, 0, farCylinder, 0, 4), "\1Tools   ")},
        {4, padded(zeros(4) + menuOfDisk(zeros(16) + "\1OS/2 4.5") + menuOfDisk("\2Off menu" + zeros(7) + "\3Second  "),
                   512)},
        {farCylinder * Cylinder + 3,
         bootRecord(partitionEntry(0x83, 200) + partitionEntry(0x07, 300), "\2Off menu\1Data    ")},
    };
}

inline std::filesystem::path diskImage(int number)
{
    std::filesystem::create_directories(test::systemDirectory() / "disks");
    return test::systemDirectory() / "disks" / ("disk" + std::to_string(number) + ".img");
}

/// The image is sparse.
inline void writeDisk(int number, const Disk& disk)
{
    std::ofstream image(diskImage(number), std::ios::binary);
    for (const auto& [sector, content] : disk)
        image.seekp(static_cast<std::streamoff>(sector * 512)) << content;
}

} // namespace fixture
