#pragma once
/// The pieces of which tests build binary files.

#include <os2/bytes.h>

namespace fixture {

inline std::string u8(std::size_t value)
{
    return std::string(1, static_cast<char>(value));
}
inline std::string u16(std::size_t value)
{
    return os2::bytesOf(static_cast<USHORT>(value));
}
inline std::string u32(std::size_t value)
{
    return os2::bytesOf(static_cast<ULONG>(value));
}
inline std::string zeros(std::size_t count)
{
    return std::string(count, '\0');
}
inline std::string counted(const std::string& text)
{
    return u8(text.size()) + text;
}

/// The bytes, filled with NULs to a field's size.
inline std::string padded(const std::string& bytes, std::size_t size)
{
    return bytes + zeros(size - bytes.size());
}
/// The bytes with some of them replaced.
inline std::string patched(std::string bytes, std::size_t at, const std::string& replacement)
{
    return bytes.replace(at, replacement.size(), replacement);
}

} // namespace fixture
