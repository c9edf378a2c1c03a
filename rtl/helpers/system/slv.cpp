#include "rtl/helpers/system/slv.h"

#include "rtl/helpers/system/file_part.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/bytes.h>
#include <os2/drives.h>
#include <os2/paths.h>

#include <cstring>

namespace {

constexpr PCSZ NameStart = "syslevel.";
constexpr PCSZ AnyExtension = "???";
constexpr ULONG FirstSearchedDrive = os2::driveNumber('C');
constexpr ULONG ReadWrite = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE;
constexpr BYTE NewKind = 15;

#pragma pack(push, 1)
struct Header {
    BYTE marks[2] = {0xFF, 0xFF};
    CHAR signature[9] = "SYSLEVEL";
    BYTE reserved[22] = {};
    ULONG recordOffset = sizeof(Header);
};

struct Record {
    BYTE reserved[2];
    CHAR kind;
    BYTE version; ///< the major digit above the first minor one
    BYTE secondMinor;
    BYTE reservedToo[2];
    CHAR currentLevel[7];
    CHAR currentMark;
    CHAR previousLevel[7];
    CHAR previousMark;
    CHAR title[80];
    CHAR component[9];
    BYTE revision;
    CHAR type[6];
};
#pragma pack(pop)
static_assert(sizeof(Header) == 37 && sizeof(Record) == 119);

constexpr int DigitBits = 4;
constexpr BYTE DigitMask = 0x0F;

template <std::size_t Size>
std::string whole(const CHAR (&field)[Size])
{
    return {field, Size};
}

template <std::size_t Size>
std::string text(const CHAR (&field)[Size])
{
    return {field, std::find(field, field + Size, '\0')};
}

template <std::size_t Size>
void store(CHAR (&field)[Size], std::string_view value)
{
    std::fill(field + value.copy(field, Size), field + Size, '\0');
}

bool hasSignature(std::string_view start)
{
    return start.starts_with(os2::bytesOf(Header()).substr(0, offsetof(Header, reserved)));
}

APIRET readRecord(HFILE file, Record& record, ULONG& offset)
{
    std::string bytes;
    if (const APIRET error = readFilePart(file, 0, sizeof(Header), bytes))
        return error;
    offset = os2::ByteReader(bytes).seek(offsetof(Header, recordOffset)).read<ULONG>();
    // Writing a record that overlaps the header would destroy the file.
    if (!hasSignature(bytes) || offset < sizeof(Header))
        return ERROR_INVALID_DATA;
    if (const APIRET error = readFilePart(file, offset, sizeof record, bytes))
        return error;
    os2::ByteReader reader(bytes);
    record = reader.read<Record>();
    return reader.ok() ? NO_ERROR : ERROR_INVALID_DATA;
}

APIRET writeAt(HFILE file, ULONG offset, std::string_view bytes)
{
    std::uint64_t reached = 0;
    if (const APIRET error = DosSetFilePtr(file, offset, FILE_BEGIN, &reached))
        return error;
    return DosWrite(file, bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
}

std::string digit(int value)
{
    return {static_cast<char>('0' + (value & DigitMask))};
}

/// `field` is a known one.
std::string valueOf(const Record& record, ULONG field)
{
    switch (field) {
    case SLV_MAJOR: return digit(record.version >> DigitBits);
    case SLV_MINOR: return digit(record.version) + digit(record.secondMinor);
    case SLV_REVISION: return digit(record.revision);
    case SLV_KIND: return {record.kind};
    case SLV_CURRENT_LEVEL: return whole(record.currentLevel);
    case SLV_PREVIOUS_LEVEL: return whole(record.previousLevel);
    case SLV_TITLE: return whole(record.title);
    case SLV_COMPONENT: return whole(record.component);
    default: return text(record.type);
    }
}

/// `value` has the size of the field, or for the title at most that.
void change(Record& record, ULONG field, std::string_view value)
{
    const auto number = [&](std::size_t index) { return static_cast<BYTE>(value[index] - '0'); };
    switch (field) {
    case SLV_MAJOR: record.version = static_cast<BYTE>(number(0) << DigitBits | (record.version & DigitMask)); break;
    case SLV_MINOR:
        record.version = static_cast<BYTE>((record.version & ~DigitMask) | number(0));
        record.secondMinor = number(1);
        break;
    case SLV_REVISION: record.revision = number(0); break;
    case SLV_KIND: record.kind = value[0]; break;
    case SLV_CURRENT_LEVEL:
        store(record.previousLevel, whole(record.currentLevel));
        store(record.currentLevel, value);
        break;
    case SLV_TITLE: store(record.title, value); break;
    case SLV_COMPONENT: store(record.component, value); break;
    }
}

/// The record of a file, and one field of it.
struct FieldAccess {
    Record record;
    ULONG offset;
    std::string value;

    APIRET read(HFILE file, ULONG field, ULONG* length)
    {
        if (field < SLV_MAJOR || field > SLV_TYPE)
            return ERROR_INVALID_PARAMETER;
        if (const APIRET error = readRecord(file, record, offset))
            return error;
        value = valueOf(record, field);
        if (length)
            *length = static_cast<ULONG>(value.size());
        return NO_ERROR;
    }
};

APIRET create(const std::string& name, PCSZ componentId, HFILE& file)
{
    Record record{};
    record.kind = NewKind;
    record.currentMark = record.previousMark = '_';
    store(record.component, componentId ? componentId : "");

    if (const APIRET error = DosOpen(name.c_str(), &file, OPEN_ACTION_CREATE_IF_NEW, ReadWrite))
        return error;
    const APIRET error = writeAt(file, 0, os2::bytesOf(Header()) + os2::bytesOf(record));
    if (error != NO_ERROR) {
        DosClose(file);
        file = NULLHANDLE;
        DosDelete(name.c_str());
    }
    return error;
}

std::string nameFor(PCSZ extension)
{
    return std::string(NameStart) + (extension ? extension : AnyExtension);
}

/// Collects level files: those of a directory, then those below each of its subdirectories.
class Search {
public:
    enum Extent { First, All };

    Search(PCSZ extension, PCSZ componentId, Extent extent)
        : m_mask(nameFor(extension)), m_componentId(componentId), m_extent(extent)
    {}

    const std::vector<std::string>& found() const { return m_found; }

    void inDirectory(std::string directory)
    {
        if (!directory.ends_with('\\'))
            directory += '\\';
        std::vector<os2::DirectoryEntry> entries;
        os2::listDirectory(directory, entries);
        const auto isDirectory = [](const auto& entry) { return entry.status.attributes & FILE_DIRECTORY; };
        for (const auto& entry : entries)
            if (!done() && !isDirectory(entry) && fitsMask(entry.name) && isWanted(directory + entry.name))
                m_found.push_back(directory + entry.name);
        for (const auto& entry : entries)
            if (!done() && isDirectory(entry) && !entry.isLink)
                inDirectory(directory + entry.name);
    }

    void onDrives()
    {
        for (ULONG drive = FirstSearchedDrive; drive <= os2::LastDrive && !done(); ++drive)
            if (const std::string root{os2::driveLetter(drive), ':', '\\'}; DosSetCurrentDir(root.c_str()) == NO_ERROR)
                inDirectory(root);
    }

private:
    bool done() const { return m_extent == First && !m_found.empty(); }

    /// A '?' at the end of the mask also stands for no character.
    bool fitsMask(std::string_view name) const
    {
        std::string_view mask = m_mask;
        while (mask.size() > name.size() && mask.ends_with('?'))
            mask.remove_suffix(1);
        return os2::matchesMask(name, mask);
    }

    bool isWanted(const std::string& path) const
    {
        os2::File file;
        std::string start;
        if (file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE) != NO_ERROR)
            return false;
        if (!m_componentId)
            return readFilePart(file.handle(), 0, sizeof(Header), start) == NO_ERROR && hasSignature(start);
        Record record;
        ULONG offset = 0;
        return readRecord(file.handle(), record, offset) == NO_ERROR &&
               std::strncmp(record.component, m_componentId, sizeof record.component) == 0;
    }

    std::string m_mask;
    PCSZ m_componentId;
    Extent m_extent;
    std::vector<std::string> m_found;
};

} // namespace

APIRET slvOpen(PCSZ extension, HFILE* file, ULONG mode, PCSZ componentId)
{
    if (!file)
        return ERROR_INVALID_PARAMETER;
    *file = NULLHANDLE;
    if (mode == SLV_CREATE)
        return create(nameFor(extension), componentId, *file);
    if (mode > SLV_CREATE || !(mode & (SLV_SEARCH_DIRECTORY | SLV_SEARCH_DRIVES)) || (!extension && !componentId))
        return ERROR_INVALID_PARAMETER;

    Search search(extension, componentId, Search::First);
    if (mode & SLV_SEARCH_DRIVES)
        search.onDrives();
    else if (std::string current; os2::fullPath(".", current) == NO_ERROR)
        search.inDirectory(current);
    if (search.found().empty())
        return ERROR_FILE_NOT_FOUND;
    return DosOpen(search.found().front().c_str(), file, OPEN_ACTION_OPEN_IF_EXISTS, ReadWrite);
}

APIRET slvFindAll(PCSZ extension, PCSZ componentId, PSZ buffer, ULONG* size)
{
    if (!size || (!buffer && *size > 0))
        return ERROR_INVALID_PARAMETER;
    Search search(extension, componentId, Search::All);
    search.onDrives();

    const ULONG room = *size;
    *size = 0;
    for (const std::string& name : search.found()) {
        const auto bytes = static_cast<ULONG>(name.size() + 1);
        if (*size + bytes <= room)
            std::memcpy(buffer + *size, name.c_str(), bytes);
        *size += bytes;
    }
    return *size <= room ? NO_ERROR : ERROR_INSUFFICIENT_BUFFER;
}

APIRET slvQueryField(HFILE file, ULONG field, PSZ buffer, ULONG size, ULONG* length)
{
    FieldAccess access;
    if (const APIRET error = buffer ? access.read(file, field, length) : ERROR_INVALID_PARAMETER)
        return error;
    if (size < access.value.size())
        return ERROR_INSUFFICIENT_BUFFER;
    access.value.copy(buffer, size);
    return NO_ERROR;
}

APIRET slvSetField(HFILE file, ULONG field, PCSZ value, ULONG size, ULONG* length)
{
    if (!value || field == SLV_PREVIOUS_LEVEL)
        return ERROR_INVALID_PARAMETER;
    FieldAccess access;
    if (const APIRET error = access.read(file, field, length); error != NO_ERROR || field == SLV_TYPE)
        return error;
    if (size < access.value.size() && field != SLV_TITLE)
        return ERROR_INSUFFICIENT_BUFFER;

    const std::string_view given(value, std::min<std::size_t>(size, access.value.size()));
    if (field <= SLV_REVISION && !std::ranges::all_of(given, ascii::isDigit))
        return ERROR_INVALID_PARAMETER;
    change(access.record, field, given);
    return writeAt(file, access.offset, os2::bytesOf(access.record));
}
