/*
 * Converts between the bytes of a profile file and its list of applications and keys. Parsing
 * follows the chain of application records and, within each, the chain of key records; one failed
 * check clears a flag that ends the loops and discards the whole result. Writing lays the records
 * out one after another, each followed by its name and then its keys or value. Sizes are worked
 * out beforehand, so that a record can point to its successor before that is written.
 */
#include <os2/bytes.h>
#include <os2/profile_image.h>

#include <algorithm>
#include <limits>

namespace os2 {
namespace {

constexpr ULONG Signature = 0xFFFFFFFF;

// Offsets count from the start of the file; 0 ends a chain.

struct Header {
    ULONG signature;
    ULONG firstApplication;
    ULONG fileSize;
    ULONG reserved[2];
};
static_assert(sizeof(Header) == 20);

/// Where a name or a value is.
struct Extent {
    // For a name, the length includes the closing zero.
    USHORT length;
    USHORT lengthAgain;
    ULONG offset;
};

struct ApplicationRecord {
    ULONG next;
    ULONG firstKey;
    ULONG reserved;
    Extent name;
};
static_assert(sizeof(ApplicationRecord) == 20);

struct KeyRecord {
    ULONG next;
    ULONG longLength; ///< the length of a long value, whose two 16-bit lengths are at their maximum; else 0
    Extent name;
    Extent data;

    bool isLong() const
    {
        // A value of exactly MaxProfileLength bytes has both short lengths at the maximum too, but
        // is written with longLength 0 and so reads as an ordinary one.
        return longLength != 0 && data.length == MaxProfileLength && data.lengthAgain == MaxProfileLength;
    }
};
static_assert(sizeof(KeyRecord) == 24);

// Good for one parse: the count of unread bytes and the flag are not set back.
class Parser {
public:
    Parser(std::string_view image, LongValues longValues)
        : m_reader(image), m_unread(image.size()), m_longValues(longValues)
    {}

    std::optional<ProfileContent> parse()
    {
        const auto header = record<Header>(0);
        require(header.signature == Signature);
        ProfileContent content;
        for (ULONG offset = header.firstApplication; offset != 0 && m_sound;) {
            const auto application = record<ApplicationRecord>(offset);
            readKeys(application.firstKey, content.append(name(application.name)));
            offset = application.next;
        }
        return m_sound ? std::optional(std::move(content)) : std::nullopt;
    }

private:
    void readKeys(ULONG offset, ProfileKeys& keys)
    {
        while (offset != 0 && m_sound) {
            const auto key = record<KeyRecord>(offset);
            // Refuses a long value that the caller does not want, and also one whose long length
            // would have fitted the short fields.
            if (key.isLong())
                require(m_longValues == LongValues::Accept && key.longLength > MaxProfileLength);
            keys.append(name(key.name)) = bytes(key.data.offset, key.isLong() ? key.longLength : key.data.length);
            offset = key.next;
        }
    }

    template <class T>
    T record(ULONG offset)
    {
        return ByteReader(bytes(offset, sizeof(T))).read<T>();
    }

    std::string_view name(const Extent& extent)
    {
        ByteReader field(bytes(extent.offset, extent.length));
        const auto text = field.text();
        require(field.ok());
        return text;
    }

    // No byte of a sound file is used twice, so reading more than it holds means a cycle or overlapping records.
    // That bounds both the time and the memory that a hostile file can take.
    std::string_view bytes(ULONG offset, std::size_t length)
    {
        const auto result = m_reader.seek(offset).bytes(length);
        // The length is compared before it is subtracted, so m_unread cannot wrap. In an image of
        // 100 bytes, the header leaves 80 and the first application record 60.
        require(m_reader.ok() && length <= m_unread);
        if (!m_sound)
            return {};
        m_unread -= length;
        return result;
    }

    // Once false, the flag stays false, so a later check that succeeds cannot hide an earlier
    // failure.
    void require(bool condition) { m_sound = m_sound && condition; }

    ByteReader m_reader;
    std::size_t m_unread;
    LongValues m_longValues;
    bool m_sound = true;
};

Extent extentOf(std::size_t offset, std::size_t length)
{
    // Caps what does not fit the short fields; for a value, appendKey puts the full length in
    // longLength.
    const auto stored = static_cast<USHORT>(std::min(length, MaxProfileLength));
    return {stored, stored, static_cast<ULONG>(offset)};
}

std::size_t storedSize(const ProfileKeys::Entry& key)
{
    // Must match what appendKey writes, since offsets are computed from it. The name "Color" with
    // 3 bytes of data takes 24 + 6 + 3 = 33.
    return sizeof(KeyRecord) + key.first.size() + 1 + key.second.size();
}

std::size_t storedSize(const ProfileContent::Entry& application)
{
    // The name "Fonts" with that one key of 33 bytes takes 20 + 6 + 33 = 59.
    std::size_t size = sizeof(ApplicationRecord) + application.first.size() + 1;
    for (const auto& key : application.second)
        size += storedSize(key);
    return size;
}

/// The offset of the record that follows one which is about to be appended.
template <class List>
ULONG nextOffset(const std::string& image, const List& list, const typename List::Entry& entry)
{
    // Compares addresses, so the entry must be the list's own element and not a copy. If the entry
    // of 59 bytes starts at 20, right behind the header, its successor is at 79; the last entry
    // gets 0.
    return &entry == &*std::prev(list.end()) ? 0 : static_cast<ULONG>(image.size() + storedSize(entry));
}

void appendKey(std::string& image, const ProfileKeys::Entry& key, ULONG next)
{
    const auto& [name, data] = key;
    // The name follows the record directly and the value follows the name: for a record at 46, the
    // name "Color" is at 70 and its data at 76.
    const Extent nameExtent = extentOf(image.size() + sizeof(KeyRecord), name.size() + 1);
    image += bytesOf(KeyRecord{.next = next,
                               .longLength = data.size() > MaxProfileLength ? static_cast<ULONG>(data.size()) : 0,
                               .name = nameExtent,
                               .data = extentOf(nameExtent.offset + nameExtent.length, data.size())});
    // The length counts the zero that c_str() supplies, so the terminator is copied along.
    image.append(name.c_str(), nameExtent.length).append(data);
}

void appendApplication(std::string& image, const ProfileContent::Entry& application, ULONG next)
{
    const auto& [name, keys] = application;
    const Extent nameExtent = extentOf(image.size() + sizeof(ApplicationRecord), name.size() + 1);
    image += bytesOf(ApplicationRecord{
        .next = next, .firstKey = keys.empty() ? 0 : nameExtent.offset + nameExtent.length, .name = nameExtent});
    image.append(name.c_str(), nameExtent.length);
    for (const auto& key : keys)
        appendKey(image, key, nextOffset(image, keys, key));
}

} // namespace

std::optional<ProfileContent> parseProfile(std::string_view image, LongValues longValues)
{
    return Parser(image, longValues).parse();
}

std::optional<std::string> profileImage(const ProfileContent& content)
{
    std::size_t size = sizeof(Header);
    for (const auto& application : content)
        size += storedSize(application);
    // Checked before anything is written: the file's size and all offsets are cast to ULONG, and
    // none of them exceeds this sum.
    if (size > std::numeric_limits<ULONG>::max())
        return std::nullopt;

    std::string image = bytesOf(Header{.signature = Signature,
                                       .firstApplication = content.empty() ? 0 : ULONG{sizeof(Header)},
                                       .fileSize = static_cast<ULONG>(size)});
    image.reserve(size);
    for (const auto& application : content)
        appendApplication(image, application, nextOffset(image, content, application));
    return image;
}

} // namespace os2
