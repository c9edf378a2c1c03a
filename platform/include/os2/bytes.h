#pragma once
/// Little-endian binary data: the one bounds-checked reader, and its counterpart for writing.

#include <os2/types.h>

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace os2 {

static_assert(std::endian::native == std::endian::little, "stored records are copied as they are");

/// Reads untrusted bytes. A read outside them gives zeros and makes ok() false for good, so that a parser can read
/// a whole record and check once.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : m_data(data) {}

    bool ok() const { return m_ok; }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_ok ? m_data.size() - m_position : 0; }

    ByteReader& seek(std::uint64_t position)
    {
        m_ok = m_ok && position <= m_data.size();
        if (m_ok)
            m_position = position;
        return *this;
    }

    ByteReader& skip(std::uint64_t count)
    {
        bytes(count);
        return *this;
    }

    std::string_view bytes(std::uint64_t count)
    {
        m_ok = m_ok && count <= remaining();
        if (!m_ok)
            return {};
        m_position += count;
        return m_data.substr(m_position - count, count);
    }

    /// Reads a number or a packed record.
    template <class T>
    requires std::is_trivially_copyable_v<T> T read()
    {
        T value{};
        if (const auto source = bytes(sizeof value); m_ok)
            std::memcpy(&value, source.data(), sizeof value);
        return value;
    }

    /// Reads a text and passes over its NUL.
    std::string_view text()
    {
        const auto result = bytes(m_data.substr(m_position).find('\0'));
        skip(1);
        return result;
    }

private:
    std::string_view m_data;
    std::size_t m_position = 0;
    bool m_ok = true;
};

/// The stored form of a number or a packed record.
template <class T>
requires std::is_standard_layout_v<T> std::string bytesOf(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

} // namespace os2
