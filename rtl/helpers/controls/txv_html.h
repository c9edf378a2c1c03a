#pragma once
/// Turns simple HTML into the text of a text view.

#include "rtl/helpers/data/lst.h"

/// A link of the document. The record and its target are heap blocks.
struct TXVHTMLLINK {
    /// Counts from 1; TXVN_LINKCLICKED reports it.
    USHORT usLinkIndex;
    PSZ pszTarget;
};

/// What a document holds besides its text. The caller initialises it, and frees what is put there.
struct TXVHTMLDATA {
    /// Left alone when the document has no title.
    PSZ pszTitle;
    /// TXVHTMLLINK records.
    LINKLIST llLinks;
};

/// Frees the heap text and puts the converted one in its place. The other arguments may be null; without `data` the
/// text has no links and anchors. `progress` is in percent. FALSE when `cancel` stopped the conversion, which leaves
/// the text that was converted so far.
extern "C" BOOL txvConvertFromHTML(PSZ* text, TXVHTMLDATA* data, ULONG* progress, const BOOL* cancel);
