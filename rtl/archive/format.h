#pragma once
/// The records of a .DVK archive, exactly as they are stored. docs/archive-format.md describes the whole file.

#include <os2/types.h>

#include <algorithm>
#include <array>
#include <string_view>

constexpr std::string_view ARC_SIGNATURE = "\x77\x04\x02\xBE";
constexpr SHORT ARC_REVISION = 3;
/// The archive header starts below this offset.
constexpr ULONG ARC_PREFIX_LIMIT = 200000;
constexpr USHORT ARC_FILE_SIGNATURE = 0xF012;

constexpr SHORT ARCMETHOD_STORED = 0;
constexpr SHORT ARCMETHOD_BZIP2 = 1;

#pragma pack(push, 1)

struct DVArcHeader {
    ~DVArcHeader() { std::fill_n(reinterpret_cast<volatile char*>(this), sizeof *this, 0); }

    char magic[4];
    SHORT formatRevision;
    char basePath[256]; ///< put in front of every name on extraction; empty, or ending in a backslash
    char appName[64];
    char developerName[64];
    char internetAddress[128];
    SHORT appRevision;
    SHORT reserved;
    SHORT packCount;
    SHORT scriptLength; ///< with the NUL
    SHORT scriptCompLength;
    LONG extendedLength;
};
static_assert(sizeof(DVArcHeader) == 532);

struct DVPackHeader {
    SHORT number;
    SHORT fileCount;
    LONG offset; ///< of the first file header, from the start of the file
    LONG origSize;
    LONG compSize;
    char name[32];
};
static_assert(sizeof(DVPackHeader) == 48);

struct DVFileHeader {
    USHORT magic;
    BYTE reserved1[2];
    SHORT method;
    SHORT package;
    LONG origSize;
    LONG compSize;
    ULONG crc; ///< never verified: bzip2 has a check of its own
    char name[256];
    LONG lastWrite; ///< seconds since 1970-01-01 00:00 UTC
    LONG creation;
    BYTE reserved2;
};
static_assert(sizeof(DVFileHeader) == 285);

#pragma pack(pop)

/// Whether a text field holds its NUL.
template <std::size_t Size>
bool isTerminated(const char (&field)[Size])
{
    return std::ranges::find(field, '\0') != std::end(field);
}

/// Fills a text field, with zeros behind the text. False when the text had to be cut.
template <std::size_t Size>
bool setField(char (&field)[Size], std::string_view text)
{
    std::fill(field + text.copy(field, Size - 1), std::end(field), '\0');
    return text.size() < Size;
}
