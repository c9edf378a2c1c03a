/*
 * Reads, writes, builds and decodes OS/2 extended attributes as plain records and chains on the C
 * heap. The functions for paths and those for handles share templates, which read the attributes
 * through attributesOf() and copy them with makeRecord(), or hand a record's name, value and flags
 * to writeExtendedAttribute(). The decoding functions work on a view of a record's value, from
 * which they read type, length and data in turn. Records, chains and texts that are returned
 * belong to the caller, who frees records with eaFreeRecord() and chains with eaFreeChain().
 */
#include "rtl/helpers/data/ea.h"

#include "rtl/helpers/heap.h"

#include <os2/bytes.h>
#include <os2/codepages.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

using namespace os2;

namespace {

// The view is good only while the record keeps its value. It is empty if there is no record or no
// value.
std::string_view valueOf(const EARECORD* record)
{
    if (!record || !record->value)
        return {};
    return {reinterpret_cast<const char*>(record->value), record->valueLength};
}

EARECORD* makeRecord(const ExtendedAttribute& attribute)
{
    const auto& [name, value, flags] = attribute;
    // Checked before the lengths are narrowed to a BYTE and a USHORT below.
    if (name.size() > MaxAttributeName || value.size() > MaxAttributeValue)
        return nullptr;
    auto* const record = static_cast<EARECORD*>(std::malloc(sizeof(EARECORD)));
    if (!record)
        return nullptr;
    *record = {flags, static_cast<BYTE>(name.size()), static_cast<USHORT>(value.size()), heap::copy(name),
               value.empty() ? nullptr : reinterpret_cast<BYTE*>(heap::copy(value))};
    // A null value is a failed copy only if there was something to copy.
    if (record->name && (record->value || value.empty()))
        return record;
    eaFreeRecord(record);
    return nullptr;
}

// A Place is a path or a file handle.

template <class Place>
std::vector<ExtendedAttribute> attributesOf(Place place)
{
    ExtendedAttributeList list;
    // An error looks the same as a file without attributes: readAll(), readIndex() and readNamed()
    // return null for both.
    return readExtendedAttributes(place, list) == NO_ERROR ? list.entries : std::vector<ExtendedAttribute>();
}

template <class Place>
EACHAIN* readAll(Place place)
{
    EACHAIN* chain = nullptr;
    // The link to fill next. calloc() leaves each new next null, so the chain can be freed at any
    // point, even with its last record missing.
    EACHAIN** end = &chain;
    for (const auto& attribute : attributesOf(place)) {
        *end = static_cast<EACHAIN*>(std::calloc(1, sizeof(EACHAIN)));
        if (*end)
            (*end)->record = makeRecord(attribute);
        if (!*end || !(*end)->record) {
            eaFreeChain(chain);
            return nullptr;
        }
        end = &(*end)->next;
    }
    return chain;
}

template <class Place>
EARECORD* readIndex(Place place, ULONG index)
{
    const auto attributes = attributesOf(place);
    // Counts from 1, so 0 finds nothing.
    return index >= 1 && index <= attributes.size() ? makeRecord(attributes[index - 1]) : nullptr;
}

template <class Place>
EARECORD* readNamed(Place place, PCSZ name)
{
    // The case of the name has to match, unlike in eaReadTextByPath().
    for (const auto& attribute : attributesOf(place))
        if (name && attribute.name == name)
            return makeRecord(attribute);
    return nullptr;
}

template <class Place>
APIRET writeOne(Place place, const EARECORD* record)
{
    if (!record || !record->name)
        return ERROR_INVALID_PARAMETER;
    // A record without a value writes an empty one, which deletes the attribute, as in
    // eaDeleteByPath().
    return writeExtendedAttribute(place, {record->name, std::string(valueOf(record)), record->flags});
}

template <class Place>
APIRET writeAll(Place place, const EACHAIN* chain)
{
    // Stops at the first failure, and what was written before it stays. An empty chain succeeds.
    for (; chain; chain = chain->next)
        if (const APIRET rc = writeOne(place, chain->record))
            return rc;
    return NO_ERROR;
}

bool isMulti(USHORT type)
{
    return type == EAT_MVMT || type == EAT_MVST;
}

/// The start of an EAT_MVMT or EAT_MVST value.
struct MultiHeader {
    USHORT type;
    USHORT codePage;
    USHORT count;
};
// The struct is copied to and from a value as raw bytes, so it must have no padding.
static_assert(sizeof(MultiHeader) == 6);

struct Item {
    USHORT type;
    std::string_view data;
};

std::optional<Item> readItem(ByteReader& reader, USHORT type)
{
    const Item item{type, reader.bytes(reader.read<USHORT>())};
    return reader.ok() ? std::optional(item) : std::nullopt;
}

/// The entries of a multi-valued value, up to the first that is cut off or, having no length, multi-valued itself.
std::vector<Item> itemsOf(std::string_view value)
{
    ByteReader reader(value);
    const auto header = reader.read<MultiHeader>();
    const bool singleType = header.type == EAT_MVST;
    const USHORT commonType = singleType ? reader.read<USHORT>() : 0;
    std::vector<Item> items;
    // The count is only what the header claims; the items may be fewer.
    while (isMulti(header.type) && items.size() < header.count) {
        // An EAT_MVST entry begins with its length, as the common type stands once behind the
        // header. An EAT_MVMT entry has its own type, read here before readItem() reads the
        // length.
        const auto item = readItem(reader, singleType ? commonType : reader.read<USHORT>());
        if (item)
            items.push_back(*item);
        if (!item || isMulti(item->type))
            break;
    }
    return items;
}

/// The text of an EAT_ASCII value, or of the first entry of an EAT_MVMT value.
std::optional<std::string_view> firstText(std::string_view value)
{
    ByteReader reader(value);
    // A second reader looks at the header, so that the first still stands at the start if there is
    // none to skip.
    if (const auto header = ByteReader(value).read<MultiHeader>(); header.type == EAT_MVMT && header.count > 0)
        reader.skip(sizeof header);
    const auto item = readItem(reader, reader.read<USHORT>());
    return item && item->type == EAT_ASCII ? std::optional(item->data) : std::nullopt;
}

// A length or count that does not fit its 16 bits makes the whole value too long, and that is refused.

std::string asciiValue(std::string_view text)
{
    // Type, length and text: "ab" takes 2 + 2 + 2 = 6 bytes.
    return (bytesOf(EAT_ASCII) + bytesOf(static_cast<USHORT>(text.size()))).append(text);
}

std::string multiValue(const std::vector<std::string_view>& texts, USHORT codePage)
{
    std::string value = bytesOf(MultiHeader{EAT_MVMT, codePage, static_cast<USHORT>(texts.size())});
    for (const auto text : texts)
        value += asciiValue(text);
    return value;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    // "a,,b" split at "," gives "a", "" and "b". An empty separator, which find() would match
    // without end, leaves the text whole.
    for (std::size_t end = 0; !separator.empty() && (end = text.find(separator)) != text.npos;) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

void give(USHORT* result, std::size_t value)
{
    if (result)
        *result = static_cast<USHORT>(value);
}

} // namespace

BOOL eaFreeRecord(EARECORD* record)
{
    if (!record)
        return FALSE;
    std::free(record->name);
    std::free(record->value);
    std::free(record);
    return TRUE;
}

void eaFreeChain(EACHAIN* chain)
{
    while (chain) {
        eaFreeRecord(chain->record);
        // The next link is read before this one is freed.
        std::free(std::exchange(chain, chain->next));
    }
}

EACHAIN* eaReadAllByPath(PCSZ path)
{
    return readAll(path);
}

EACHAIN* eaReadAllByHandle(HFILE file)
{
    return readAll(file);
}

EARECORD* eaReadIndexByPath(PCSZ path, ULONG index)
{
    return readIndex(path, index);
}

EARECORD* eaReadIndexByHandle(HFILE file, ULONG index)
{
    return readIndex(file, index);
}

EARECORD* eaReadNamedByPath(PCSZ path, PCSZ name)
{
    return readNamed(path, name);
}

EARECORD* eaReadNamedByHandle(HFILE file, PCSZ name)
{
    return readNamed(file, name);
}

APIRET eaWriteAllByPath(PCSZ path, const EACHAIN* chain)
{
    return writeAll(path, chain);
}

APIRET eaWriteAllByHandle(HFILE file, const EACHAIN* chain)
{
    return writeAll(file, chain);
}

APIRET eaWriteByPath(PCSZ path, const EARECORD* record)
{
    return writeOne(path, record);
}

APIRET eaWriteByHandle(HFILE file, const EARECORD* record)
{
    return writeOne(file, record);
}

APIRET eaDeleteByPath(PCSZ path, PCSZ name)
{
    return name ? writeExtendedAttribute(path, {name}) : ERROR_INVALID_PARAMETER;
}

ULONG eaSizeAll(PCSZ path)
{
    // The offset of the next entry, the flags, both lengths and the name's NUL.
    constexpr std::size_t EntryOverhead = 9;
    std::size_t size = 0;
    for (const auto& attribute : attributesOf(path))
        size += EntryOverhead + attribute.name.size() + attribute.value.size();
    return static_cast<ULONG>(size);
}

USHORT eaValueType(const EARECORD* record)
{
    return ByteReader(valueOf(record)).read<USHORT>();
}

PSZ eaAsciiText(const EARECORD* record)
{
    // firstText() alone would accept an EAT_MVMT value too.
    const auto text = eaValueType(record) == EAT_ASCII ? firstText(valueOf(record)) : std::nullopt;
    return text && !text->empty() ? heap::copy(*text) : nullptr;
}

EARECORD* eaMakeAscii(PCSZ name, PCSZ text)
{
    // Without text the value has no type or length either, so that writing the record deletes the
    // attribute.
    return name ? makeRecord({name, text && *text ? asciiValue(text) : ""}) : nullptr;
}

USHORT eaMultiCount(const EARECORD* record, USHORT* codePage, USHORT* type)
{
    // The type is given for other values as well, the code page only for multi-valued ones.
    give(type, eaValueType(record));
    const auto header = ByteReader(valueOf(record)).read<MultiHeader>();
    if (!isMulti(header.type))
        return 0;
    give(codePage, header.codePage);
    return header.count;
}

const BYTE* eaMultiItem(const EARECORD* record, ULONG index, USHORT* codePage, USHORT* type, USHORT* length)
{
    const auto items = itemsOf(valueOf(record));
    // Unlike in readIndex(), the index counts from 0. The code page is given even if the index is
    // out of range. The check against the size keeps the iterator below within the items.
    if (index >= eaMultiCount(record, codePage, nullptr) || index >= items.size())
        return nullptr;
    const auto canBeSkipped = [](const Item& item) { return item.type == EAT_ASCII || item.type == EAT_BINARY; };
    if (!std::all_of(items.begin(), items.begin() + index, canBeSkipped))
        return nullptr;
    give(type, items[index].type);
    give(length, items[index].data.size());
    // Points into the record's value, where no NUL ends the data; the length does.
    return reinterpret_cast<const BYTE*>(items[index].data.data());
}

PSZ eaMultiJoin(const EARECORD* record, PCSZ separator)
{
    if (eaValueType(record) != EAT_MVMT)
        return nullptr;
    std::string joined;
    // Empty entries leave no separator behind: "a", "" and "b" join to "a,b".
    for (const auto& [type, data] : itemsOf(valueOf(record)))
        if (type == EAT_ASCII && !data.empty())
            joined.append(separator && !joined.empty() ? separator : "").append(data);
    return joined.empty() ? nullptr : heap::copy(joined);
}

EARECORD* eaMakeMultiAscii(PCSZ name, PCSZ text, PCSZ separator, USHORT codePage)
{
    // Without a separator the whole text is one entry.
    return name && text ? makeRecord({name, multiValue(split(text, separator ? separator : ""), codePage)}) : nullptr;
}

APIRET eaWriteTextByHandle(HFILE file, PCSZ name, PCSZ text)
{
    if (file == NULLHANDLE || !name || !*name || !text)
        return ERROR_INVALID_PARAMETER;
    // "ab" becomes a header with a count of 1, one entry and two zero bytes: 6 + 6 + 2 = 14. The
    // count does not include the zero bytes, so itemsOf() stops before them. An empty text deletes
    // the attribute.
    return writeExtendedAttribute(file, {name, *text ? multiValue({text}, 0) + bytesOf(USHORT{0}) : ""});
}

APIRET eaReadTextByPath(PCSZ path, PCSZ name, PSZ buffer, ULONG* size)
{
    // Leaves an empty text if the call fails, and provides the NUL if it succeeds, as copy() below
    // writes none.
    if (buffer && size)
        std::memset(buffer, 0, *size);
    if (!path || !name || !*name || !size)
        return ERROR_INVALID_PARAMETER;

    ExtendedAttributeList list;
    // If list.exists is false, the call succeeds with the cleared buffer and leaves *size as it
    // was.
    if (const APIRET rc = readExtendedAttributes(path, list); rc || !list.exists)
        return rc;
    const auto attribute = std::ranges::find_if(
        list.entries, [name](const ExtendedAttribute& entry) { return equalIgnoringCase(entry.name, name); });
    if (attribute == list.entries.end())
        return ERROR_INVALID_EA_NAME;
    const auto text = firstText(attribute->value);
    if (!text)
        return ERROR_INVALID_DATA;

    // From here on *size is the room needed, NUL included, even on failure, so a call without a
    // buffer can ask for it. "abc" needs 4, and a buffer of 3 gives ERROR_BUFFER_OVERFLOW.
    const ULONG room = std::exchange(*size, static_cast<ULONG>(text->size() + 1));
    if (!buffer || room < *size)
        return ERROR_BUFFER_OVERFLOW;
    text->copy(buffer, text->size());
    return NO_ERROR;
}
