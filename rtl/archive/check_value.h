#pragma once
/// The check value of a compressed file: a CRC with the format's own polynomial and no final inversion.

#include <os2/types.h>

#include <array>
#include <string_view>

constexpr ULONG InitialCheckValue = 0xFFFFFFFF;

inline constexpr auto crcTable = [] {
    constexpr ULONG Polynomial = 0xEBD88320; // not CRC-32's 0xEDB88320
    std::array<ULONG, 256> table{};
    for (ULONG i = 0; i < table.size(); ++i) {
        table[i] = i;
        for (int bit = 0; bit < 8; ++bit)
            table[i] = table[i] >> 1 ^ (table[i] & 1 ? Polynomial : 0);
    }
    return table;
}();

constexpr ULONG updateCheckValue(ULONG value, std::string_view data)
{
    for (const BYTE byte : data)
        value = crcTable[(value ^ byte) & 0xFF] ^ value >> 8;
    return value;
}
