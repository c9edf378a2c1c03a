/*
 * Copies, cuts and edits NUL-terminated strings, either in place or by way of heap memory. The two
 * functions that pick out a delimited part find its borders and share enclosed, which sets the
 * caller's `behind` and copies through strhSubstr. Edits in place only keep the length or shorten
 * it, so they need no extra room.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/text/xstr.h"

#include <cstring>

namespace {

/// The text strictly between two delimiters.
PSZ enclosed(PCSZ open, PCSZ close, PCSZ* behind)
{
    if (behind)
        *behind = close + 1;
    return strhSubstr(open + 1, close);
}

} // namespace

PSZ strhdup(PCSZ text)
{
    return text ? heap::copy(text) : nullptr;
}

ULONG strhncpy0(PSZ target, PCSZ source, ULONG count)
{
    ULONG copied = 0;
    // The count is tested first, so a source without a NUL will do if it has `count` characters.
    // The target needs `count` + 1 bytes.
    for (; copied < count && source[copied]; ++copied)
        target[copied] = source[copied];
    target[copied] = '\0';
    return copied;
}

PSZ strhSubstr(PCSZ begin, PCSZ end)
{
    // A reversed range gives an empty string instead of a wrapped length.
    const ULONG length = end > begin ? end - begin : 0;
    auto* result = static_cast<PSZ>(std::malloc(length + std::size_t{1}));
    if (result)
        strhncpy0(result, begin, length);
    return result;
}

PSZ strhins(PCSZ text, ULONG offset, PCSZ insertion)
{
    if (!text || !insertion || offset > std::strlen(text))
        return nullptr;
    return heap::copy(std::string(text).insert(offset, insertion));
}

ULONG strhrpl(PSZ* text, ULONG* offset, PCSZ search, PCSZ replacement)
{
    XSTRING string{};
    xstrAdopt(&string, *text);
    const ULONG length = xstrrplStrings(&string, offset, search, replacement);
    *text = string.psz;
    return length;
}

ULONG strhCount(PCSZ text, char character)
{
    return std::ranges::count(std::string_view(text), character);
}

BOOL strhIsDecimal(PCSZ text)
{
    return std::ranges::all_of(std::string_view(text), ascii::isDigit);
}

PSZ strhExtract(PCSZ text, char open, char close, PCSZ* behind)
{
    const PCSZ first = std::strchr(text, open);
    // With NUL as `open`, strchr finds the terminator, and the loop below would start behind it.
    if (!first || !*first)
        return nullptr;

    ULONG depth = 1;
    for (PCSZ at = first + 1; *at; ++at) {
        // When both brackets are the same character, this branch takes every one, so the depth
        // never falls and the result is null; strhBetweenChars handles such a pair. For a(b(c)d)e
        // the depth runs 1, 2, 1, 0 and the result is b(c)d.
        if (*at == open) {
            ++depth;
        } else if (*at == close) {
            if (--depth == 0)
                return enclosed(first, at, behind);
        } else if (*at == '"') {
            at = std::strchr(at + 1, '"');
            if (!at)
                break;
        }
    }
    return nullptr;
}

PSZ strhBetweenChars(PCSZ text, char delimiter, PCSZ* behind)
{
    const PCSZ first = std::strchr(text, delimiter);
    const PCSZ second = first && *first ? std::strchr(first + 1, delimiter) : nullptr;
    return second ? enclosed(first, second, behind) : nullptr;
}

ULONG strhCollapseSpaces(PSZ text)
{
    const PSZ end = text + std::strlen(text);
    // Keeps the first space of each run: three spaces between two words become one, and 2 is
    // returned.
    const PSZ newEnd = std::unique(text, end, [](char a, char b) { return a == ' ' && b == ' '; });
    *newEnd = '\0';
    return end - newEnd;
}

ULONG strhCountWords(PCSZ text)
{
    return std::strlen(text) < 2 ? 0 : 1 + strhCount(text, ' ');
}

BOOL strhLinesToSpaces(PSZ text)
{
    BOOL changed = FALSE;
    for (PSZ at = std::strpbrk(text, "\r\n"); at; at = std::strpbrk(at, "\r\n")) {
        *at = ' ';
        changed = TRUE;
    }
    return changed;
}

void strhAppendToList(PSZ* list, PCSZ text, ULONG* size)
{
    // A copy, since the text may be an entry of the block that is about to move.
    const std::string entry(text, std::strlen(text) + 1);
    const ULONG oldSize = *list ? *size : 0;
    // Block and size change together, and only after realloc succeeded; on failure the old pair
    // stays valid.
    if (auto* grown = static_cast<PSZ>(std::realloc(*list, oldSize + entry.size()))) {
        *size = oldSize + entry.copy(grown + oldSize, entry.size());
        *list = grown;
    }
}
