/*
 * Finds lines in a text and treats those that begin with a key as settings to be read, replaced or
 * deleted. strhFindKey does the lookup for the other key functions, which step over the key by its
 * length; a key therefore has to bring its own separator, such as the = in Size=. Setting a value
 * builds the whole new text and swaps it in, while deleting closes the gap in place.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <cstring>

namespace {

constexpr PCSZ LineEnd = "\r\n";

/// Puts new content in the place of a heap text; false, with the old text kept, when there is no memory.
bool replaceText(PSZ* text, std::string_view content)
{
    const PSZ replacement = heap::copy(content);
    if (!replacement)
        return false;
    std::free(*text);
    *text = replacement;
    return true;
}

} // namespace

PCSZ strhFindEOL(PCSZ text, ULONG* offset)
{
    const auto length = std::strcspn(text, LineEnd);
    if (offset)
        *offset = length;
    return text + length;
}

PCSZ strhFindNextLine(PCSZ text, ULONG* offset)
{
    PCSZ next = strhFindEOL(text, nullptr);
    // CR LF, a lone CR and a lone LF each count as one line end; without any, the result is the
    // end of the text.
    if (*next == '\r')
        ++next;
    if (*next == '\n')
        ++next;
    if (offset)
        *offset = next - text;
    return next;
}

PCSZ strhFindKey(PCSZ text, PCSZ key, BOOL* allUpperCase)
{
    if (!text || !key)
        return nullptr;
    const std::string_view wanted = key;
    std::string_view rest = text;
    while (!ascii::startsWithIgnoringCase(rest, wanted)) {
        const auto lineEnd = rest.find_first_of(LineEnd);
        if (lineEnd == std::string_view::npos)
            return nullptr;
        // Behind the CR of a CR LF the rest starts with the LF, which the next pass steps over as
        // an empty line.
        rest.remove_prefix(lineEnd + 1);
    }
    if (allUpperCase)
        *allUpperCase = std::ranges::none_of(rest.substr(0, wanted.size()), ascii::isLower);
    return rest.data();
}

PCSZ strhGetKeyValue(PCSZ text, PCSZ key, PSZ buffer, ULONG size)
{
    const PCSZ line = strhFindKey(text, key, nullptr);
    if (!line)
        return nullptr;
    const PCSZ value = line + std::strlen(key);
    // strhncpy0 writes a NUL behind the count, hence `size - 1`.
    if (buffer && size > 0)
        strhncpy0(buffer, value, std::min<std::size_t>(std::strcspn(value, LineEnd), size - 1));
    return value;
}

PCSZ strhSetKeyValue(PSZ* text, PCSZ key, PCSZ value, BOOL respectCase)
{
    std::string content = *text;
    BOOL upperCaseKey = FALSE;
    const PCSZ line = strhFindKey(*text, key, &upperCaseKey);
    if (!line) {
        replaceText(text, content + LineEnd + key + value + LineEnd);
        return nullptr;
    }

    // Kept as an offset, because replaceText frees the block that `line` points into.
    const std::size_t offset = line - *text + std::strlen(key);
    content.replace(offset, std::strcspn(*text + offset, LineEnd),
                    respectCase && upperCaseKey ? ascii::upper(value) : value);
    return replaceText(text, content) ? *text + offset : nullptr;
}

BOOL strhDeleteKey(PSZ text, PCSZ key)
{
    const PCSZ line = strhFindKey(text, key, nullptr);
    if (!line)
        return FALSE;
    const PCSZ next = strhFindNextLine(line, nullptr);
    // The ranges may overlap, so memcpy will not do; the extra byte moves the NUL along.
    std::memmove(text + (line - text), next, std::strlen(next) + 1);
    return TRUE;
}
