#pragma once
/// Read by the C++ compiler and by rc.exe, which must agree on the numbers and pass over the rest.

#include <os2/windows.h>

#include <string>

#define SAMPLE_BASE 0x100

namespace sample {

constexpr ULONG First = SAMPLE_BASE + 2 * 3;
constexpr char Title[] = "Semi;colon // \"quoted\"";
constexpr ULONG Unreadable = sizeof(std::string);

struct Decoy {
    static constexpr ULONG First = 1;
    char brace = '}';
};

constexpr ULONG twice(ULONG number)
{
    constexpr ULONG First = 2;
    return number * First;
}

namespace id {
constexpr USHORT Dialog = First | 1 << 12; // found in the enclosing namespace
inline constexpr USHORT Name = 1'000u - -010;
} // namespace id

} // namespace sample
