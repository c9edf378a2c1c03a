#pragma once
/// The headers of executable files, as far as the helpers read them.

#include <os2/types.h>

#include <cstddef>
#include <string_view>

namespace exe {

constexpr std::string_view DosSignature = "MZ";
constexpr std::string_view NeSignature = "NE";
constexpr std::string_view LxSignature = "LX";
constexpr std::string_view LeSignature = "LE";
constexpr std::string_view PeSignature = "PE";

/// Where a file has the 32-bit offset of the header that follows the DOS one.
constexpr std::size_t NewHeaderOffsetAt = 60;
/// A program whose relocations begin before this has no room for that offset.
constexpr USHORT FullDosHeaderSize = 64;
constexpr std::size_t NeSegmentSize = 8;

#pragma pack(push, 1)
struct DosHeader {
    CHAR signature[2];
    BYTE loadFields[22];
    USHORT relocationTable;
    BYTE reserved[34];
    USHORT newHeaderLow; ///< the first half of the offset
};

struct NeHeader {
    CHAR signature[2];
    BYTE loadFields[26];
    USHORT segmentCount;
    BYTE tableSizes[4];
    USHORT segmentTable; ///< from the start of this header
    BYTE otherTables[8];
    ULONG nonResidentNames; ///< from the start of the file
    BYTE counts[6];
    BYTE targetSystem;
    BYTE rest[9];
};

/// LE files have it too.
struct LxHeader {
    CHAR signature[2];
    BYTE formatFields[8];
    BYTE targetSystem;
    BYTE loadFields[125];
    ULONG nonResidentNames; ///< from the start of the file
    BYTE rest[36];
};
#pragma pack(pop)

static_assert(sizeof(DosHeader) == 62 && offsetof(DosHeader, newHeaderLow) == NewHeaderOffsetAt);
static_assert(sizeof(NeHeader) == 64 && sizeof(LxHeader) == 176);

} // namespace exe
