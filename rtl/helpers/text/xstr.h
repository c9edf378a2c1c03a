#pragma once
/// A growable string for C callers. An argument may point into the record that it changes.

#include <os2/types.h>

/// All zero when empty; otherwise `psz` is a heap block of `cbAllocated` bytes with a NUL at `ulLength`.
struct XSTRING {
    PSZ psz;
    ULONG ulLength;
    ULONG cbAllocated;
};

extern "C" {
void xstrInit(XSTRING* string, ULONG preallocation);
/// The text may be null, here and below.
void xstrInitCopy(XSTRING* string, PCSZ text);
void xstrClear(XSTRING* string);
/// Returns the new length. An empty text leaves no buffer.
ULONG xstrcpy(XSTRING* string, PCSZ text);
/// Returns the number of bytes appended. The buffer grows by just what is missing.
ULONG xstrcat(XSTRING* string, PCSZ text);
/// strhFindWord from an offset, with the skip table and flag of strhFindBytes.
PSZ xstrFindWord(const XSTRING* string, ULONG offset, const XSTRING* word, ULONG* skipTable, BOOL* tableBuilt,
                 PCSZ beginSet, PCSZ endSet);
/// Replaces the first occurrence at or behind `*offset` and sets the offset behind the replacement. Returns the new
/// length, 0 when nothing was replaced.
ULONG xstrrpl(XSTRING* string, ULONG* offset, const XSTRING* search, const XSTRING* replacement, ULONG* skipTable,
              BOOL* tableBuilt);
}

/// Refers to the caller's text; such a record is never changed or cleared.
void xstrInitView(XSTRING* string, PCSZ text);
/// Takes over a heap string in place of the record's own; returns its length.
ULONG xstrAdopt(XSTRING* string, PSZ text);
XSTRING* xstrCreate(ULONG preallocation);
/// Releases a record from xstrCreate; FALSE for null.
BOOL xstrFree(XSTRING* string);
ULONG xstrrplStrings(XSTRING* string, ULONG* offset, PCSZ search, PCSZ replacement);
