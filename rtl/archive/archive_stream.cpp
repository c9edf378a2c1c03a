/*
 * Reads a file through one buffer, which holds the bytes from m_bufferStart on. Seeking just moves
 * m_position; readExactly() then refills from there unless the buffer covers the whole request.
 */
#include "rtl/archive/archive_stream.h"

APIRET ArchiveStream::open(const std::string& path, ULONG sharing)
{
    close();
    return m_file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | sharing);
}

void ArchiveStream::close()
{
    m_file.close();
    m_buffer.clear();
    m_position = 0;
}

APIRET ArchiveStream::readExactly(void* target, ULONG size)
{
    if (m_position < m_bufferStart || m_position + size > m_bufferStart + m_buffer.size())
        if (const APIRET rc = fill(size))
            return rc;
    const std::size_t count = m_buffer.copy(static_cast<char*>(target), size, m_position - m_bufferStart);
    m_position += count;
    return count == size ? NO_ERROR : ERROR_HANDLE_EOF;
}

APIRET ArchiveStream::fill(ULONG size)
{
    constexpr ULONG LeastRead = 32768;

    m_bufferStart = m_position;
    m_buffer.resize(std::max(size, LeastRead));
    ULONG count = 0;
    APIRET rc = m_file.seek(m_position);
    if (rc == NO_ERROR)
        rc = DosRead(m_file.handle(), m_buffer.data(), m_buffer.size(), &count);
    // Reaching the end of the file is no error to DosRead. Cutting the buffer to what arrived is
    // what lets readExactly() see a short count.
    m_buffer.resize(count);
    return rc;
}
