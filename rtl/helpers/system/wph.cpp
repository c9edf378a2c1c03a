/*
 * Reads, searches, edits and writes back a table of drive and node records that a profile stores
 * as numbered blocks. Reading joins the blocks into one string, and parsing yields records whose
 * offsets and names refer to those same bytes, which must therefore outlive the records. Looking
 * up a path walks down the nodes in table order, while building one climbs from a node through its
 * parents. Removal closes the gap inside the caller's buffer. Writing cuts the table into blocks,
 * clears what a longer old table left behind, and commits last.
 */
#include "rtl/helpers/system/wph.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/bytes.h>
#include <os2/codepages.h>
#include <os2/files.h>
#include <os2/paths.h>

#include <charconv>
#include <cstring>
#include <map>
#include <set>

using os2::ByteReader;

namespace {

constexpr PCSZ Locations = "PM_Workplace:Location";
constexpr std::string_view BlockPrefix = "BLOCK";
constexpr ULONG LastBlock = 99;
constexpr ULONG LastClearedBlock = 19;
constexpr std::size_t MaxBlockSize = 0xFFFF;
constexpr ULONG NodeBits = 0xFFFF;

constexpr std::size_t LeadSize = 4;
constexpr std::string_view DriveTag = "DRIV";
constexpr std::string_view NodeTag = "NODE";
constexpr std::size_t DriveNameAt = 20;
// The parent's handle follows directly, at offset 8.
constexpr std::size_t NodeHandleAt = 6;
// The name itself starts right behind this 16-bit length, at offset 32.
constexpr std::size_t NodeNameLengthAt = 30;

struct Record {
    bool isNode = false;
    std::size_t start = 0;
    std::size_t end = 0;
    // Stays 0 in a drive record, as does the parent.
    USHORT handle = 0;
    USHORT parent = 0;
    std::string_view name;
};
using Records = std::vector<Record>;

std::string_view viewOf(const BYTE* table, ULONG size)
{
    return table ? std::string_view(reinterpret_cast<const char*>(table), size) : std::string_view();
}

/// The records before the first one of an unknown kind; nothing when the table is cut short.
std::optional<Records> parse(std::string_view table)
{
    Records records;
    ByteReader reader(table);
    for (reader.skip(LeadSize); reader.remaining() > 0;) {
        Record record;
        record.start = reader.position();
        const std::string_view tag = table.substr(record.start, NodeTag.size());
        // The tag is tested as a prefix of the known one because the table may end inside it: a
        // final "NO" still counts as a node, so the reads below run past the end and the whole
        // table is refused instead of being quietly shortened.
        if (NodeTag.starts_with(tag)) {
            record.isNode = true;
            record.handle = reader.seek(record.start + NodeHandleAt).read<USHORT>();
            record.parent = reader.read<USHORT>();
            // With a name of 5 characters the record takes 32 + 5 + 1 = 38 bytes, the last one
            // being skipped below.
            record.name = reader.bytes(reader.seek(record.start + NodeNameLengthAt).read<USHORT>());
            reader.skip(1);
        } else if (DriveTag.starts_with(tag)) {
            record.name = reader.seek(record.start + DriveNameAt).text();
        } else {
            break;
        }
        record.end = reader.position();
        records.push_back(record);
    }
    return reader.ok() ? std::optional(std::move(records)) : std::nullopt;
}

/// A damaged table has none.
Records recordsOf(const BYTE* table, ULONG size)
{
    return parse(viewOf(table, size)).value_or(Records());
}

// Resolves the path in a single pass. For "C:\OS2" it looks for "C:" under the given parent, then
// for "OS2" under the handle just found, going on from the next record. A child is therefore found
// only behind its parent in the table, and of two equal names under one parent the first is taken.
USHORT findNode(const Records& records, USHORT parent, std::string_view path)
{
    // A path of nothing but backslashes becomes empty, since the position npos is limited to the
    // size. An empty path matches no node and gives 0.
    const auto skipBackslashes = [&] { path.remove_prefix(std::min(path.find_first_not_of('\\'), path.size())); };
    skipBackslashes();
    for (const Record& record : records) {
        const std::string_view name = path.substr(0, path.find('\\'));
        if (!record.isNode || record.parent != parent || name.empty() || !os2::equalIgnoringCase(record.name, name))
            continue;
        path.remove_prefix(name.size());
        skipBackslashes();
        if (path.empty())
            return record.handle;
        parent = record.handle;
    }
    return 0;
}

std::string blockKey(ULONG number)
{
    return std::string(BlockPrefix) + std::to_string(number);
}

std::string activeApplication(HINI profile)
{
    return os2::profileString(profile, "PM_Workplace:ActiveHandles", "HandlesAppName", "PM_Workplace:Handles");
}

// An application without a first block gives an empty table. Nothing is returned when the keys, or
// a block that they list, cannot be read, so that a table with a hole is never passed on.
std::optional<std::string> readTable(HINI profile, PCSZ application)
{
    const auto keys = os2::profileData(profile, application, nullptr);
    if (!keys)
        return std::nullopt;
    std::set<ULONG> numbers;
    for (const std::string& key : os2::splitNames(*keys))
        if (ULONG number = 0; ascii::startsWithIgnoringCase(key, BlockPrefix)) {
            // A key without digits behind the prefix leaves the number at 0, which the loop below
            // does not ask for.
            std::from_chars(key.data() + BlockPrefix.size(), key.data() + key.size(), number);
            numbers.insert(number);
        }

    std::string table;
    // With blocks 1, 2 and 4 present, only 1 and 2 are joined.
    for (ULONG number = 1; number <= LastBlock && numbers.contains(number); ++number) {
        const auto block = os2::profileData(profile, application, blockKey(number).c_str());
        if (!block)
            return std::nullopt;
        table += *block;
    }
    return table;
}

/// Nothing when the table is damaged, or could not be read back.
std::optional<std::vector<std::string_view>> cutIntoBlocks(std::string_view table)
{
    const auto records = parse(table);
    if (!records)
        return std::nullopt;
    std::vector<std::string_view> blocks;
    std::size_t start = 0;
    const auto cutAt = [&](std::size_t end) {
        blocks.push_back(table.substr(start, end - start));
        start = end;
    };
    for (const Record& record : *records) {
        // Known records are not split between blocks, so one that exceeds a block by itself cannot
        // be stored.
        if (record.end - record.start > MaxBlockSize)
            return std::nullopt;
        // If one record ends at 65000 and the next at 65600, the second would overfill the first
        // block. The cut is made at 65000, and that record opens the second block.
        if (record.end - start > MaxBlockSize)
            cutAt(record.start);
    }
    // What follows the known records is kept, though only its beginning is known to be a boundary.
    if (table.size() - start > MaxBlockSize)
        cutAt(records->empty() ? LeadSize : records->back().end);
    // The rest has no known boundaries, so it is cut by size alone. A rest that fits becomes the
    // last block in one piece.
    while (start < table.size())
        cutAt(std::min(table.size(), start + MaxBlockSize));
    return blocks.size() <= LastBlock ? std::optional(std::move(blocks)) : std::nullopt;
}

/// Goes past LastClearedBlock only while an old block would otherwise be read as more of the new table.
bool deleteBlocksFrom(HINI profile, PCSZ application, ULONG number)
{
    // The limit drops once a number is known to be missing, because reading stops there. After a
    // table of 25 blocks, block 26 is deleted and the loop ends; after one of 3 blocks, it goes on
    // through block 19.
    for (bool tableEnded = false; number <= (tableEnded ? LastClearedBlock : LastBlock); ++number) {
        const std::string key = blockKey(number);
        const auto block = os2::profileData(profile, application, key.c_str());
        // An empty block adds nothing to the table, but its key does not stop the reader either.
        // The search for the end has to go on behind it.
        if (block && block->empty())
            continue;
        if (block && !PrfWriteProfileData(profile, application, key.c_str(), nullptr, 0))
            return false;
        tableEnded = true;
    }
    return true;
}

// Only the exact start of a parsed record matches. An address inside a record, or outside the
// table, gives the end iterator.
Records::const_iterator recordAt(const Records& records, const BYTE* table, const BYTE* address)
{
    return std::ranges::find_if(records, [&](const Record& record) { return table + record.start == address; });
}

// The ranges can overlap, hence memmove. Removing 20 to 50 from 100 bytes moves the last 50 down
// to offset 20 and returns 70; the bytes behind the new size are left as they are.
ULONG removeBytes(BYTE* table, ULONG size, std::size_t start, std::size_t end)
{
    std::memmove(table + start, table + end, size - end);
    return static_cast<ULONG>(size - (end - start));
}

// The size is 0 whenever null is returned, whether the data was missing or could not be copied.
PSZ handOut(const std::optional<std::string>& data, ULONG* size)
{
    const PSZ copy = data ? heap::copy(*data) : nullptr;
    if (size)
        *size = copy ? static_cast<ULONG>(data->size()) : 0;
    return copy;
}

/// `size` is not 0.
void copyCut(std::string_view text, PSZ buffer, std::size_t size)
{
    buffer[text.copy(buffer, size - 1)] = '\0';
}

} // namespace

PSZ wphGetKeyData(HINI profile, PCSZ application, PCSZ key, ULONG* size)
{
    return handOut(os2::profileData(profile, application, key), size);
}

PSZ wphGetKeyList(HINI profile, PCSZ application, ULONG* size)
{
    return wphGetKeyData(profile, application, nullptr, size);
}

// Reports TRUE even when there is no buffer to fill.
BOOL wphActiveHandlesApp(HINI profile, PSZ buffer, ULONG size)
{
    if (buffer && size > 0)
        copyCut(activeApplication(profile), buffer, size);
    return TRUE;
}

BOOL wphReadBlocks(HINI profile, PCSZ application, BYTE** table, ULONG* size)
{
    if (!application || !table)
        return FALSE;
    *table = reinterpret_cast<BYTE*>(handOut(readTable(profile, application), size));
    return *table != nullptr;
}

BOOL wphWriteBlocks(HINI profile, PCSZ application, const BYTE* table, ULONG size)
{
    // The whole table is checked and cut before the profile is touched, so a damaged one leaves
    // the stored blocks alone.
    const auto blocks = cutIntoBlocks(viewOf(table, size));
    if (!blocks || !application)
        return FALSE;
    // Each early return below leaves this update uncommitted. The commit comes only after all
    // blocks are written and the old ones cleared.
    os2::ProfileUpdate update(profile);
    ULONG number = 1;
    for (const std::string_view block : *blocks)
        if (!PrfWriteProfileData(profile, application, blockKey(number++).c_str(), block.data(),
                                 static_cast<ULONG>(block.size())))
            return FALSE;
    return deleteBlocksFrom(profile, application, number) && update.commit() == NO_ERROR;
}

USHORT wphFindNode(const BYTE* table, ULONG size, USHORT parent, PCSZ path)
{
    return path ? findNode(recordsOf(table, size), parent, path) : 0;
}

LONG wphHandleOfPath(HINI locations, HINI handles, PCSZ path)
{
    if (!path)
        return WPH_NO_SUCH_PATH;
    // Data too short for a handle is ignored, and the text is then treated as a file's path.
    if (const auto data = os2::profileData(locations, Locations, path); data && data->size() >= sizeof(LONG))
        return ByteReader(*data).read<LONG>();

    FILESTATUS status;
    std::string fullPath;
    // The file has to exist, and its path is completed first because the search below starts at
    // the top of the tree.
    if (DosQueryPathInfo(path, &status) != NO_ERROR || os2::fullPath(path, fullPath) != NO_ERROR)
        return WPH_NO_SUCH_PATH;
    const auto table = readTable(handles, activeApplication(handles).c_str());
    const auto records = table ? parse(*table) : std::nullopt;
    if (!records)
        return WPH_NO_TABLE;
    const USHORT node = findNode(*records, 0, fullPath);
    // Node 0x1234 gives the handle 0x31234.
    return node != 0 ? static_cast<LONG>(WPH_FILE_SYSTEM_KIND + node) : WPH_NO_HANDLE;
}

const BYTE* wphBuildPath(const BYTE* table, ULONG size, USHORT node, PSZ buffer, ULONG bufferSize)
{
    // Taking each node out of the map as it is visited ends the climb when a node turns up among
    // its own ancestors: the second lookup fails just as for a missing node. Of records with the
    // same handle the first is kept.
    std::map<USHORT, Record> unvisited;
    for (const Record& record : recordsOf(table, size))
        if (record.isNode)
            unvisited.emplace(record.handle, record);

    Records upwards;
    do {
        const auto entry = unvisited.extract(node);
        if (!entry)
            return nullptr;
        node = upwards.emplace_back(entry.mapped()).parent;
    } while (node != 0);

    if (buffer && bufferSize > 0) {
        // The text already in the buffer is copied first, as the result is written over it. It
        // need not be terminated within the buffer.
        std::string path(buffer, std::find(buffer, buffer + bufferSize, '\0'));
        // The climb collected the nodes from the bottom up, so they are joined in reverse. Only a
        // node with a parent gets a backslash: "C:" and "OS2" become "C:\OS2".
        for (auto record = upwards.rbegin(); record != upwards.rend(); ++record)
            path.append(record->parent != 0 ? "\\" : "").append(record->name);
        copyCut(path, buffer, bufferSize);
    }
    return table + upwards.front().start;
}

BOOL wphPathOfHandle(HINI profile, ULONG handle, PSZ buffer, ULONG size)
{
    if (!buffer || size == 0)
        return FALSE;
    // The path is appended to the buffer's text, so it must start out empty. This also leaves an
    // empty string when the handle is refused or not found.
    std::memset(buffer, 0, size);
    // 0x31234 passes and stands for node 0x1234, while 0x21234 is refused.
    if ((handle & ~NodeBits) != WPH_FILE_SYSTEM_KIND)
        return FALSE;
    const auto table = readTable(profile, activeApplication(profile).c_str());
    return table && wphBuildPath(reinterpret_cast<const BYTE*>(table->data()), static_cast<ULONG>(table->size()),
                                 static_cast<USHORT>(handle), buffer, size);
}

ULONG wphRemoveNode(BYTE* table, BYTE* node, ULONG size)
{
    const Records records = recordsOf(table, size);
    const auto first = recordAt(records, table, node);
    if (first == records.end() || !first->isNode)
        return size;

    auto last = first;
    // The handles from the removed node down to the latest record. Each record drops entries until
    // its parent is on top; when none remains, it lies outside the subtree and the run ends. With
    // 1, 2 under 1, 3 under 2 and 4 under 1, removing 2 also takes 3, but stops at 4.
    std::vector<USHORT> ancestors{first->handle};
    for (auto next = first + 1; next != records.end() && next->isNode; last = next++) {
        while (!ancestors.empty() && ancestors.back() != next->parent)
            ancestors.pop_back();
        if (ancestors.empty())
            break;
        ancestors.push_back(next->handle);
    }
    return removeBytes(table, size, first->start, last->end);
}

// A node's address is refused here, and the size comes back unchanged.
ULONG wphRemoveDrive(BYTE* table, BYTE* drive, ULONG size)
{
    const Records records = recordsOf(table, size);
    const auto record = recordAt(records, table, drive);
    return record == records.end() || record->isNode ? size : removeBytes(table, size, record->start, record->end);
}
