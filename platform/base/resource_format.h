#pragma once
/// How resources are stored. They are one block at the end of a file: their bytes, an index, and a trailer.

#include <os2/errors.h>
#include <os2/templates.h>

#include <array>

namespace os2::host {

/// The index is sorted by type and id.
struct ResourceEntry {
    ULONG type;
    ULONG id;
    std::uint64_t offset; ///< from the start of the block
    std::uint64_t size;
};
static_assert(sizeof(ResourceEntry) == 24);

struct ResourceTrailer {
    std::uint64_t blockSize;
    std::uint64_t count;
    std::array<char, 8> signature = {'D', 'V', 'K', 'R', 'S', 'R', 'C', 1};
};
static_assert(sizeof(ResourceTrailer) == 24);

struct ResourceBlock {
    /// Empty for a file without resources.
    std::string_view bytes;
    std::vector<ResourceEntry> index;
};

/// Finds the block at the end of a file's content; nothing when it is damaged.
std::optional<ResourceBlock> findResourceBlock(std::string_view file);

/// A file's content, read only as it is used.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    ~MappedFile();

    APIRET open(const std::string& hostPath);
    std::string_view bytes() const { return m_bytes; }
    /// Gives back the memory that holds a part of the file; false when these bytes are not the file's.
    bool release(std::string_view part) const;

private:
    std::string_view m_bytes;
};

/// How deep submenus may nest.
constexpr int MaxMenuDepth = 16;

/// The stored form of a DialogTemplate, MenuTemplate, IconTemplate or HelpTable, and the way back.
template <class Template>
std::string encodeTemplate(const Template& value);
template <class Template>
std::optional<Template> decodeTemplate(std::string_view bytes);

} // namespace os2::host
