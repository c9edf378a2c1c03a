/*
 * Offers the searches of the tags namespace to callers with C strings: offsets become pointers
 * into the argument, npos and empty optionals become null, and text parts become heap copies.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/text/tags.h"

namespace {

std::optional<tags::Attribute> findAttribute(PCSZ tag, PCSZ name)
{
    return tags::findAttribute(tag, name, tags::QuotedValues::Searched);
}

} // namespace

ULONG strhGetBlock(PCSZ text, ULONG* offset, PCSZ name, PSZ* content, PSZ* attributes, ULONG* tagOffset,
                   ULONG* contentOffset)
{
    const auto block = tags::findBlock(text, name, *offset);
    // The tag is non-empty once its end was found, even if the closing tag is missing, so
    // `attributes` may need releasing after a failure too.
    if (!block.tag.empty()) {
        if (attributes)
            *attributes = heap::copy(block.tag);
        if (tagOffset)
            *tagOffset = block.tagOffset;
        if (contentOffset)
            *contentOffset = block.contentOffset;
    }
    if (block) {
        if (content)
            *content = heap::copy(block.content);
        *offset = block.next;
    }
    return static_cast<ULONG>(block.status);
}

PCSZ strhFindTagEnd(PCSZ open)
{
    const auto end = tags::findTagEnd(open, 0);
    return end == std::string_view::npos ? nullptr : open + end;
}

PCSZ strhFindAttribValue(PCSZ tag, PCSZ name)
{
    const auto attribute = findAttribute(tag, name);
    // For a quoted value this is the opening quote, while strhGetTextAttr reports the character
    // behind it: offsets 5 and 6 in ` SRC="a.gif"`.
    return attribute ? tag + attribute->offset : nullptr;
}

PSZ strhGetTextAttr(PCSZ tag, PCSZ name, ULONG* offset)
{
    const auto attribute = findAttribute(tag, name);
    if (!attribute)
        return nullptr;
    // Set before the test for an empty value, so the place is known even when null is returned.
    if (offset)
        *offset = attribute->text.data() - tag;
    return attribute->text.empty() ? nullptr : heap::copy(attribute->text);
}

PCSZ strhGetNumAttribValue(PCSZ tag, PCSZ name, LONG* number)
{
    const auto attribute = findAttribute(tag, name);
    if (!attribute)
        return nullptr;
    if (attribute->number)
        *number = *attribute->number;
    return tag + attribute->offset;
}
