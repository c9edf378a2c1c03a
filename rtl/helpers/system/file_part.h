#pragma once

#include <os2/files.h>

/// Reads `size` bytes from a position of an open file, or fewer when the file ends first.
inline APIRET readFilePart(HFILE file, std::uint32_t position, ULONG size, std::string& bytes)
{
    bytes.resize(size);
    std::uint64_t reached = 0;
    ULONG done = 0;
    APIRET error = DosSetFilePtr(file, position, FILE_BEGIN, &reached);
    if (error == NO_ERROR)
        error = DosRead(file, bytes.data(), size, &done);
    bytes.resize(done);
    return error;
}
