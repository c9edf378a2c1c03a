/*
 * Edits a counted heap string in place. Appending and replacing both go through splice, the one
 * place where a buffer grows, while xstrcpy swaps the whole buffer by way of xstrAdopt. Searches
 * work on offsets instead of pointers, since an offset stays valid when the buffer moves. A record
 * must have been set up by one of the init functions or xstrCreate before the other functions see
 * it, because they read or free `psz`.
 */
#include "rtl/helpers/text/xstr.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"

#include <cstring>
#include <limits>

namespace {

/// Replaces `count` bytes at `offset`; false, with nothing changed, when there is no memory. The text is taken by
/// value because the original may lie in the buffer that moves.
bool splice(XSTRING& string, ULONG offset, ULONG count, std::string text)
{
    // The range must lie within the string. Putting 5 bytes in place of 3 in a string of 10 needs
    // 10 - 3 + 5 + 1 = 13 bytes, NUL included.
    const std::size_t needed = string.ulLength - count + text.size() + 1;
    if (needed > std::numeric_limits<ULONG>::max())
        return false;
    if (needed > string.cbAllocated) {
        // The result is kept apart until it is known to be good, as a failed realloc leaves the
        // old block in place and `psz` must still refer to it.
        auto* grown = static_cast<PSZ>(std::realloc(string.psz, needed));
        if (!grown)
            return false;
        string.psz = grown;
        string.cbAllocated = needed;
    }

    const PSZ place = string.psz + offset;
    // The tail has to move before the new text is copied, which could otherwise overwrite it.
    // Source and target may overlap, hence memmove. The NUL is not moved but written anew below.
    std::memmove(place + text.size(), place + count, string.ulLength - offset - count);
    text.copy(place, text.size());
    string.ulLength = needed - 1;
    string.psz[string.ulLength] = '\0';
    return true;
}

std::string_view textOf(const XSTRING& string)
{
    return {string.psz, string.ulLength};
}

/// The offset of the first occurrence of a text that is not empty at or behind `from`, or npos.
std::size_t find(const XSTRING& string, std::size_t from, const XSTRING& search, ULONG* skipTable, BOOL* tableBuilt)
{
    // This also keeps the subtraction below from wrapping and an empty record's null `psz` out of
    // the search.
    if (from >= string.ulLength || search.ulLength == 0)
        return std::string_view::npos;
    const PCSZ hit =
        strhFindBytes(string.psz + from, string.ulLength - from, search.psz, search.ulLength, skipTable, tableBuilt);
    return hit ? hit - string.psz : std::string_view::npos;
}

PSZ copyUnlessEmpty(PCSZ text)
{
    return text && *text ? heap::copy(text) : nullptr;
}

} // namespace

void xstrInit(XSTRING* string, ULONG preallocation)
{
    *string = {};
    if (preallocation == 0)
        return;
    string->psz = static_cast<PSZ>(std::calloc(preallocation, 1));
    if (string->psz)
        string->cbAllocated = preallocation;
}

void xstrInitCopy(XSTRING* string, PCSZ text)
{
    // The old content is overwritten, not freed, so that xstrcpy does not free the stray pointer
    // of an uninitialised record.
    if (!string)
        return;
    *string = {};
    xstrcpy(string, text);
}

void xstrInitView(XSTRING* string, PCSZ text)
{
    // A null text gives the all-zero record. Otherwise the allocation is taken to be just the text
    // and its NUL, the least it can be.
    const ULONG length = text ? std::strlen(text) : 0;
    *string = {const_cast<PSZ>(text), length, text ? length + 1 : 0};
}

ULONG xstrAdopt(XSTRING* string, PSZ text)
{
    // Adopting the record's own buffer only measures its length again; freeing it first would
    // destroy the text.
    if (string->psz != text)
        xstrClear(string);
    xstrInitView(string, text);
    return string->ulLength;
}

XSTRING* xstrCreate(ULONG preallocation)
{
    auto* string = static_cast<XSTRING*>(std::malloc(sizeof(XSTRING)));
    if (string)
        xstrInit(string, preallocation);
    return string;
}

BOOL xstrFree(XSTRING* string)
{
    if (!string)
        return FALSE;
    xstrClear(string);
    std::free(string);
    return TRUE;
}

void xstrClear(XSTRING* string)
{
    std::free(string->psz);
    *string = {};
}

ULONG xstrcpy(XSTRING* string, PCSZ text)
{
    // The copy is made before xstrAdopt frees the old buffer, so `text` may point into that
    // buffer.
    return string ? xstrAdopt(string, copyUnlessEmpty(text)) : 0;
}

ULONG xstrcat(XSTRING* string, PCSZ text)
{
    if (!string || !text || !*text)
        return 0;
    const ULONG oldLength = string->ulLength;
    splice(*string, oldLength, 0, text);
    // The difference is 0 if splice found no memory.
    return string->ulLength - oldLength;
}

PSZ xstrFindWord(const XSTRING* string, ULONG offset, const XSTRING* word, ULONG* skipTable, BOOL* tableBuilt,
                 PCSZ beginSet, PCSZ endSet)
{
    if (!string || !word)
        return nullptr;
    for (std::size_t at = offset;; at += word->ulLength) {
        // An empty word gives npos at once, so the loop cannot stand still with a step of 0.
        at = find(*string, at, *word, skipTable, tableBuilt);
        if (at == std::string_view::npos)
            return nullptr;
        if (strh::isWord(textOf(*string), at, word->ulLength, beginSet, endSet))
            return string->psz + at;
    }
}

ULONG xstrrpl(XSTRING* string, ULONG* offset, const XSTRING* search, const XSTRING* replacement, ULONG* skipTable,
              BOOL* tableBuilt)
{
    if (!string || !offset || !search || !replacement)
        return 0;
    const auto at = find(*string, *offset, *search, skipTable, tableBuilt);
    // Saved before the splice, since `replacement` may be the same record as `string` and would
    // then change its length. Replacing "b" by "xx" in "abcabc" from offset 0 returns 7 and sets
    // the offset to 3, so a repeated call does not search the inserted text.
    const ULONG insertedLength = replacement->ulLength;
    if (at == std::string_view::npos || !splice(*string, at, search->ulLength, std::string(textOf(*replacement))))
        return 0;
    *offset = at + insertedLength;
    return string->ulLength;
}

ULONG xstrrplStrings(XSTRING* string, ULONG* offset, PCSZ search, PCSZ replacement)
{
    // A null `search` becomes an empty view and finds nothing; a null `replacement` deletes the
    // occurrence.
    XSTRING searchView;
    XSTRING replacementView;
    xstrInitView(&searchView, search);
    xstrInitView(&replacementView, replacement);
    ULONG skipTable[SkipTableSize];
    return xstrrpl(string, offset, &searchView, &replacementView, skipTable, nullptr);
}
