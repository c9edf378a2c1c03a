/*
 * Finds the resource block by working back from the trailer at the end of a file's content, and
 * maps files so that this content can be read. The block's bytes are a view into the content
 * passed in, so they last only as long as its mapping. The index is copied out.
 */
#include "platform/base/resource_format.h"

#include "platform/base/host.h"

#include <os2/bytes.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os2::host {

std::optional<ResourceBlock> findResourceBlock(std::string_view file)
{
    const auto trailer = ByteReader(file).seek(file.size() - sizeof(ResourceTrailer)).read<ResourceTrailer>();
    if (file.size() < sizeof trailer || trailer.signature != ResourceTrailer{}.signature)
        return ResourceBlock{};
    // Dividing avoids an overflow in count times entry size: a blockSize of 100 leaves 76 bytes
    // after the trailer, so count may be at most 3.
    if (trailer.blockSize > file.size() || trailer.blockSize < sizeof trailer ||
        trailer.count > (trailer.blockSize - sizeof trailer) / sizeof(ResourceEntry))
        return std::nullopt;

    ResourceBlock block{file.substr(file.size() - trailer.blockSize)};
    const std::uint64_t dataSize = trailer.blockSize - sizeof trailer - trailer.count * sizeof(ResourceEntry);
    ByteReader index(block.bytes.substr(dataSize));
    while (block.index.size() < trailer.count) {
        const auto& entry = block.index.emplace_back(index.read<ResourceEntry>());
        if (entry.offset > dataSize || entry.size > dataSize - entry.offset)
            return std::nullopt;
    }
    return block;
}

MappedFile::~MappedFile()
{
    if (!m_bytes.empty())
        munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
}

APIRET MappedFile::open(const std::string& hostPath)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO, which the type check then refuses.
    const Descriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!file || fstat(file.get(), &status) != 0)
        return errorFrom(errno);
    if (!S_ISREG(status.st_mode))
        return ERROR_ACCESS_DENIED;
    if (status.st_size == 0)
        return NO_ERROR;

    const void* address = mmap(nullptr, status.st_size, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (address == MAP_FAILED)
        return errorFrom(errno);
    m_bytes = {static_cast<const char*>(address), static_cast<std::size_t>(status.st_size)};
    return NO_ERROR;
}

bool MappedFile::release(std::string_view part) const
{
    // A part before the mapping wraps to a huge offset, so one comparison rejects both sides.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(part.data()) - reinterpret_cast<std::uintptr_t>(m_bytes.data());
    if (offset > m_bytes.size() || part.size() > m_bytes.size() - offset)
        return false;
    // madvise needs a page-aligned start: with 4096-byte pages, offset 5000 gives 904, and the
    // range begins at 4096. Dropped pages are read from the file again on the next access.
    const std::size_t inPage = offset % sysconf(_SC_PAGESIZE);
    return madvise(const_cast<char*>(part.data()) - inPage, part.size() + inPage, MADV_DONTNEED) == 0;
}

} // namespace os2::host
