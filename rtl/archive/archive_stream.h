#pragma once

#include <os2/files.h>

/// An archive that is being read. Small reads come from a buffer, since most files are small.
class ArchiveStream {
public:
    APIRET open(const std::string& path, ULONG sharing);
    void close();
    explicit operator bool() const { return static_cast<bool>(m_file); }

    std::uint64_t size() const { return m_file.size(); }
    void seek(std::uint64_t position) { m_position = position; }
    /// ERROR_HANDLE_EOF when the archive ends first; the target then has what there was.
    APIRET readExactly(void* target, ULONG size);

private:
    APIRET fill(ULONG size);

    os2::File m_file;
    std::uint64_t m_position = 0;
    std::uint64_t m_bufferStart = 0;
    std::string m_buffer;
};
