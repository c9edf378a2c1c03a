#pragma once
/// Turns text with tags into a tree of elements, attributes, texts and comments. Nesting may be of any depth.

#include "rtl/helpers/data/lst.h"

#include <os2/errors.h>

/// Node types, with their numbers in the document object model.
constexpr ULONG MK_ELEMENT = 1;
constexpr ULONG MK_ATTRIBUTE = 2;
constexpr ULONG MK_TEXT = 3;
constexpr ULONG MK_COMMENT = 8;
constexpr ULONG MK_DOCUMENT = 9;

/// A node owns its texts, which are heap blocks or null, and the nodes in both of its lists.
struct MARKUPNODE {
    ULONG type;
    PSZ name;
    PSZ value;
    MARKUPNODE* parent;
    /// An element's attributes come before its content.
    LINKLIST children;
    /// For the caller's use.
    LINKLIST secondList;
};

/// What becomes of an element's content. Any other answer skips it too.
constexpr ULONG MK_SKIP_CONTENT = 0;
constexpr ULONG MK_PARSE_CONTENT = 1;
constexpr ULONG MK_CONTENT_AS_TEXT = 2;

/// Is asked about each element that has a closing tag. Without one, all content is parsed.
using ElementCallback = ULONG (*)(PCSZ name);

/// Null when there is no memory.
MARKUPNODE* mkParseDocument(PCSZ text, ElementCallback callback);
/// Adds to the parent's children. An element without a closing tag is empty; a closing tag without an element ends
/// the element's content that it stands in, and is dropped where no element is open.
APIRET mkParse(MARKUPNODE* parent, PCSZ text, ElementCallback callback);

/// Appends an empty node to the parent, which may be null. Null when there is no memory.
MARKUPNODE* mkNewNode(MARKUPNODE* parent, ULONG type);
/// Takes a node from its parent and frees it with all that it owns. Null gives ERROR_NOT_ENOUGH_MEMORY.
APIRET mkFreeNode(MARKUPNODE* node);
