/*
 * Finds a named message in a text file and copies it into the caller's buffer, with parameters put
 * in. The path is resolved first, then an index of names, offsets and lengths is loaded, and only
 * the message's own bytes are read from the file. The index comes from the file's extended
 * attributes when the stamp stored there matches the last-write time; otherwise the whole file is
 * scanned and the attributes are written again. Errors come back as APIRET codes from the step
 * that failed, except those of the cache, which merely cost a new scan.
 */
#include "rtl/helpers/text/tmf.h"

#include "rtl/helpers/data/ea.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/codepages.h>
#include <os2/format.h>
#include <os2/paths.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <span>

namespace {

constexpr auto npos = std::string_view::npos;

// The line break belongs to the marker, so the same characters in the middle of a line are plain
// text.
constexpr std::string_view MessageStart = "\r\n<--";
constexpr std::string_view NameEnd = "-->:";
constexpr std::string_view CommentStart = "\r\n;";

constexpr PCSZ StampAttribute = "TMF.FILEINFO";
constexpr PCSZ IndexAttribute = "TMF.MSGTABLE";
// The 14 digits and their NUL need 15 bytes.
constexpr ULONG StampSize = 18;

/// One character and its NUL.
constexpr ULONG MinBufferSize = 2;

struct Extent {
    ULONG offset;
    ULONG length;
};

APIRET openToRead(os2::File& file, const std::string& path)
{
    // The first attempt uses the default sharing of open; only a sharing violation leads to the
    // second, more tolerant one.
    const APIRET error = file.open(path);
    // Writers cannot be kept out when one is there already, such as another lookup that is storing the cache.
    return error == ERROR_SHARING_VIOLATION
               ? file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE)
               : error;
}

APIRET readExtent(const std::string& path, Extent extent, std::string& bytes)
{
    os2::File file;
    if (const APIRET error = openToRead(file, path))
        return error;
    // The sum is formed in 64 bits, so a large offset and length cannot wrap round. Checking
    // before the resize means that an index entry pointing behind the end of the file fails before
    // any memory is claimed for it.
    if (std::uint64_t{extent.offset} + extent.length > file.size())
        return ERROR_READ_FAULT;
    if (const APIRET error = file.seek(extent.offset))
        return error;
    bytes.resize(extent.length);
    const APIRET error = file.readExactly(bytes.data(), extent.length);
    // The file can still become shorter after the check above, so both cases give the same error.
    return error == ERROR_HANDLE_EOF ? ERROR_READ_FAULT : error;
}

/// The line for what stands between two markers, at `offset` in the file. A name that the index cannot hold gets none.
std::string indexLine(std::string_view message, std::size_t offset)
{
    const auto nameEnd = message.find(NameEnd);
    const std::string name(message.substr(0, nameEnd));
    // A line feed would split the index line in two, and a NUL would end the index early when it
    // is stored as a C string. Spaces are allowed, because findInIndex takes the numbers from the
    // right.
    if (nameEnd == npos || ascii::isOneOf('\n', name) || ascii::isOneOf('\0', name))
        return {};
    // For a file that begins with "\r\n<--AB-->: Hi" the message starts at offset 5 and its text 7
    // bytes later, which gives the line "AB 12 2". A message with nothing but spaces is clipped to
    // its end and gets the length 0.
    const auto begin = std::min(message.find_first_not_of(' ', nameEnd + NameEnd.size()), message.size());
    const auto end = std::min(message.find(CommentStart, begin), message.size());
    return os2::format("%s %zu %zu\n", name.c_str(), offset + begin, end - begin);
}

// Walks from marker to marker; whatever stands before the first one is ignored. A name that occurs
// twice gets two lines, of which findInIndex returns the first.
APIRET buildIndex(std::string_view content, std::string& index)
{
    auto marker = content.find(MessageStart);
    if (marker == npos || content.find(NameEnd, marker + MessageStart.size()) == npos)
        return ERROR_INVALID_DATA;
    index.clear();
    while (marker != npos) {
        const auto begin = marker + MessageStart.size();
        marker = content.find(MessageStart, begin);
        // For the last message `marker` is npos, and substr clips the huge count to the end of the
        // content.
        index += indexLine(content.substr(begin, marker - begin), begin);
    }
    return NO_ERROR;
}

/// Empty when the attribute is missing or cannot be read.
std::string cachedText(PCSZ path, PCSZ attribute)
{
    ULONG size = 0;
    // Asking without a buffer yields the size through ERROR_BUFFER_OVERFLOW; any other result
    // counts as no cached text.
    if (eaReadTextByPath(path, attribute, nullptr, &size) != ERROR_BUFFER_OVERFLOW)
        return {};
    std::string text(size, '\0');
    return eaReadTextByPath(path, attribute, text.data(), &size) == NO_ERROR ? text.c_str() : "";
}

/// The cache only saves time, so no failure here is an error.
void storeCache(PCSZ path, PCSZ stamp, const std::string& index)
{
    os2::File file;
    if (file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE) != NO_ERROR)
        return;
    const auto write = [&](PCSZ attribute, PCSZ text) {
        return eaWriteTextByHandle(file.handle(), attribute, text) == NO_ERROR;
    };
    // The old index goes first: the new stamp would vouch for it if the new index could not be written.
    if (write(IndexAttribute, "") && write(StampAttribute, stamp))
        write(IndexAttribute, index.c_str());
}

/// Removes a space and the number behind it from the end of an index line.
bool takeLastNumber(std::string_view& line, ULONG& number)
{
    const auto space = line.rfind(' ');
    if (space == npos)
        return false;
    // Takes "A B 120 35" apart into 35 and "A B 120". Digits followed by something else fail the
    // test of `end`, and a number too large for ULONG sets `error`.
    const auto [end, error] = std::from_chars(line.data() + space + 1, line.data() + line.size(), number);
    const bool isNumber = error == std::errc{} && end == line.data() + line.size();
    line = line.substr(0, space);
    return isNumber;
}

// Expects an index in upper case, as tmfLoadIndex returns it. A damaged line matters only if it
// begins with the wanted name.
APIRET findInIndex(std::string_view index, std::string_view name, Extent& extent)
{
    const auto prefix = std::string(name) + ' ';
    for (std::size_t begin = 0, end = 0; begin < index.size(); begin = end + 1) {
        end = std::min(index.find('\n', begin), index.size());
        auto line = index.substr(begin, end - begin);
        if (!line.starts_with(prefix))
            continue;
        // From the right, since a name may itself hold spaces.
        if (!takeLastNumber(line, extent.length) || !takeLastNumber(line, extent.offset))
            return ERROR_MR_INV_MSGF_FORMAT;
        // The prefix alone does not decide: looking for "A" also meets the line "A B 120 35",
        // whose name turns out to be "A B" once both numbers are gone.
        if (line == name)
            return NO_ERROR;
    }
    return ERROR_MR_MID_NOT_FOUND;
}

APIRET findFile(PCSZ fileName, std::string& path)
{
    // A drive or directory in the name switches the search off. Whether such a file exists shows
    // only when tmfLoadIndex queries it.
    if (!std::strpbrk(fileName, ":\\/"))
        return DosSearchPath("DPATH", fileName, path);
    path = fileName;
    return NO_ERROR;
}

// Goes through the text once, so a "%1" inside an inserted parameter stays as it is. "%12" is
// parameter 1 followed by a 2; "%0" and numbers beyond the span are copied literally, and a null
// parameter inserts nothing.
std::string insertParameters(std::string_view text, std::span<const PCSZ> parameters)
{
    std::string result;
    while (!text.empty()) {
        const bool isPlace = text.size() > 1 && text[0] == '%' && ascii::isDigit(text[1]);
        const std::size_t number = isPlace ? text[1] - '0' : 0;
        if (number >= 1 && number <= parameters.size()) {
            result += parameters[number - 1] ? parameters[number - 1] : "";
            text.remove_prefix(2);
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string_view trimmed(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // If only line ends are left, find_last_not_of returns npos, and adding 1 makes that 0, an
    // empty text.
    return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

// Needs a buffer of at least one byte, which the check against MinBufferSize ensures. `length` is
// set on overflow too, and is then the full buffer size.
APIRET deliver(std::string_view text, bool isCut, std::span<char> buffer, ULONG* length)
{
    const bool overflows = isCut || text.size() > buffer.size();
    text = overflows ? text.substr(0, buffer.size()) : trimmed(text.substr(0, buffer.size() - 1));
    text.copy(buffer.data(), text.size());
    if (length)
        *length = text.size();
    if (overflows)
        return ERROR_BUFFER_OVERFLOW;
    buffer[text.size()] = '\0';
    return NO_ERROR;
}

} // namespace

APIRET tmfGetMessageExt(const PCSZ* parameters, ULONG parameterCount, PSZ buffer, ULONG size, PCSZ name, PCSZ fileName,
                        ULONG* length)
{
    return tmfReadMessage(parameters, parameterCount, buffer, size, name, fileName, length);
}

APIRET tmfReadMessage(const PCSZ* parameters, ULONG parameterCount, PSZ buffer, ULONG size, PCSZ name, PCSZ fileName,
                      ULONG* length)
{
    if (!buffer || size == 0 || !name || !*name || !fileName || !*fileName)
        return ERROR_INVALID_PARAMETER;
    if (size < MinBufferSize)
        return ERROR_BUFFER_OVERFLOW;

    std::string path;
    if (const APIRET error = findFile(fileName, path))
        return error;
    std::string index;
    if (const APIRET error = tmfLoadIndex(path.c_str(), index))
        return error;
    Extent extent{};
    if (const APIRET error = findInIndex(index, name, extent))
        return error;
    std::string text;
    // Never reads more than the buffer could take: of a message with 500 bytes, a buffer of 80
    // gets the first 80.
    if (const APIRET error = readExtent(path, {extent.offset, std::min(extent.length, size)}, text))
        return error;

    // Parameters go only into a message that was read whole. They can still make it too long,
    // which deliver finds out from the final size.
    const bool isCut = extent.length > size;
    if (parameters && !isCut)
        text = insertParameters(text, {parameters, parameterCount});
    return deliver(text, isCut, {buffer, size}, length);
}

APIRET tmfLoadIndex(PCSZ path, std::string& index)
{
    FILESTATUS status{};
    if (const APIRET error = DosQueryPathInfo(path, &status))
        return error;
    char stamp[StampSize];
    if (const APIRET error = tmfFileStamp(&status, stamp, sizeof stamp))
        return error;

    // An empty index counts as no cache, so the state that storeCache leaves between its writes
    // leads to a new scan.
    index = cachedText(path, StampAttribute) == stamp ? cachedText(path, IndexAttribute) : "";
    if (index.empty()) {
        // readExtent takes a ULONG length, and the cast below would cut a larger size short.
        if (status.size > std::numeric_limits<ULONG>::max())
            return ERROR_NOT_ENOUGH_MEMORY;
        std::string content;
        if (const APIRET error = readExtent(path, {0, static_cast<ULONG>(status.size)}, content))
            return error;
        if (const APIRET error = buildIndex(content, index))
            return error;
        storeCache(path, stamp, index);
    }
    // Done after caching, so the attribute keeps the spelling of the file while lookups see upper
    // case.
    index = os2::upperCase(index);
    return NO_ERROR;
}

APIRET tmfFileStamp(const FILESTATUS* status, PSZ buffer, ULONG size)
{
    if (!status || !buffer)
        return ERROR_INVALID_PARAMETER;
    const auto [date, time] = os2::packTime(status->lastWrite);
    // File times count in steps of two seconds: a `twosecs` of 4 is written as 08.
    const auto stamp = os2::format("%4d%02d%02d%02d%02d%02d", FirstFileYear + date.year, date.month, date.day,
                                   time.hours, time.minutes, time.twosecs * 2);
    if (stamp.size() >= size)
        return ERROR_BUFFER_OVERFLOW;
    std::strcpy(buffer, stamp.c_str());
    return NO_ERROR;
}
