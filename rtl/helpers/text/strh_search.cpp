/*
 * Finds substrings, whole words, runs of bytes and tokens, and reports them as pointers into the
 * caller's text. The byte search compares a window and then shifts it by the skip table's entry
 * for the byte just behind it. That table belongs to the caller, who can keep it for further
 * buffers.
 */
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <cstring>

namespace {

/// For each byte, how far the search moves on when that byte follows a window that did not match.
void buildSkipTable(PCSZ search, ULONG length, ULONG* table)
{
    std::fill_n(table, SkipTableSize, length + 1);
    // A later occurrence overwrites an earlier one, so the smallest shift wins: abca gives a 1, b
    // 3 and c 2, and any other byte 5.
    for (ULONG i = 0; i < length; ++i)
        table[static_cast<UCHAR>(search[i])] = length - i;
}

bool isNulOrOneOf(char character, PCSZ set)
{
    return character == '\0' || ascii::isOneOf(character, set);
}

} // namespace

bool strh::isWord(std::string_view text, std::size_t at, std::size_t length, PCSZ beginSet, PCSZ endSet)
{
    const auto end = at + length;
    return (at == 0 || ascii::isOneOf(text[at - 1], beginSet)) &&
           (end == text.size() || isNulOrOneOf(text[end], endSet));
}

PCSZ strhistr(PCSZ text, PCSZ search)
{
    if (!text || !search)
        return nullptr;
    const auto at = ascii::findIgnoringCase(text, search);
    return at == std::string_view::npos ? nullptr : text + at;
}

PCSZ strhFindWord(PCSZ text, PCSZ word, PCSZ beginSet, PCSZ endSet)
{
    const std::string_view whole = text;
    const auto length = std::strlen(word);
    if (length == 0)
        return nullptr;
    for (PCSZ hit = std::strstr(text, word); hit; hit = std::strstr(hit + length, word))
        if (strh::isWord(whole, hit - text, length, beginSet, endSet))
            return hit;
    return nullptr;
}

PCSZ strhFindBytes(PCSZ buffer, ULONG size, PCSZ search, ULONG length, ULONG* skipTable, BOOL* tableBuilt)
{
    if (!buffer || !search || !skipTable || size < length)
        return nullptr;
    if (length == 0)
        return buffer;
    // A flag that is already TRUE means that the table was built for this same search text;
    // without a flag it is built on each call.
    if (!tableBuilt || !*tableBuilt)
        buildSkipTable(search, length, skipTable);
    if (tableBuilt)
        *tableBuilt = TRUE;

    const std::size_t last = size - length;
    // Searching for abc in abxabc, the first window fails, the byte behind it is an a with shift
    // 3, and the window at 3 matches.
    for (std::size_t at = 0; at <= last; at += skipTable[static_cast<UCHAR>(buffer[at + length])]) {
        if (std::memcmp(buffer + at, search, length) == 0)
            return buffer + at;
        // No byte follows the last window.
        if (at == last)
            break;
    }
    return nullptr;
}

PCSZ strhFindStringI(PCSZ text, PCSZ search)
{
    return strhistr(text, search);
}

BOOL strhNextToken(PCSZ* cursor, PCSZ end, PCSZ skipSet, PCSZ stopSet, PCSZ* tokenEnd)
{
    PCSZ token = *cursor;
    while (token < end && isNulOrOneOf(*token, skipSet))
        ++token;
    if (token >= end)
        return FALSE;

    // Reads `*end` too, so that byte must be readable, and it decides whether a token reaching up
    // to it counts.
    for (PCSZ stop = token; stop <= end; ++stop) {
        if (isNulOrOneOf(*stop, stopSet)) {
            *cursor = token;
            *tokenEnd = stop;
            // The cursor is left at the token's start, so the caller has to move it to the token's
            // end before asking for the next one.
            return TRUE;
        }
    }
    return FALSE;
}
