/*
 * Searches the input for attributes and for PCK blocks, and compares what the functions return
 * with the input at the offsets they report. Each tag that is found goes through the attribute
 * checks again on its own.
 */
#include "rtl/helpers/text/tags.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"
#include "tests/fuzz/fuzzer.h"

namespace {

void readAttributes(std::string_view tag)
{
    // The strh functions take a terminated string, which a view need not be.
    const heap::Block<char> terminated(heap::copy(tag));
    for (const PCSZ name : {"INDEX", "TITLE", "BASE"}) {
        // The text must stand at the reported offset or one character behind it, which leaves room
        // for an opening quote.
        for (const auto quoted : {tags::QuotedValues::Searched, tags::QuotedValues::Skipped})
            for (const auto& attribute : tags::findAttributes(tag, name, quoted))
                require(tag.substr(attribute.offset).find(attribute.text) <= 1);

        ULONG offset = 0;
        const auto text = heap::take(strhGetTextAttr(terminated.get(), name, &offset));
        require(tag.substr(offset).starts_with(text));
        LONG number = 0;
        // Both functions must agree on where the value is, or that there is none.
        require(strhGetNumAttribValue(terminated.get(), name, &number) == strhFindAttribValue(terminated.get(), name));
    }
    std::free(strhExtract(terminated.get(), '(', ')', nullptr));
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    return {
        "<GROUP><PCK INDEX=1 TITLE=\"The base <b>files</b>\" BASE>a<PCK index = -2>b</PCK>c</PCK></GROUP>",
        "<PCK TITLE=one\r\n INDEX=\"2\" CONFIGSYS=\"A=1 | UNIQUE(a(\")\"))\"></PCK><pck TITLE=\"\"></pck>",
    };
}

void fuzzOne(std::string_view input)
{
    readAttributes(input);

    const heap::Block<char> text(heap::copy(input));
    for (ULONG offset = 0, previous = 0;; previous = offset) {
        PSZ contentBlock = nullptr;
        PSZ tagBlock = nullptr;
        ULONG tagOffset = 0;
        ULONG contentOffset = 0;
        const tags::Status status{
            strhGetBlock(text.get(), &offset, "PCK", &contentBlock, &tagBlock, &tagOffset, &contentOffset)};
        // Both blocks are taken before the status is looked at, so neither is lost when the loop
        // ends.
        const auto content = heap::take(contentBlock);
        const auto tag = heap::take(tagBlock);
        // A search without a result must leave the offset where it was.
        if (status != tags::Status::Found)
            return require(offset == previous);

        // The offset has to grow with every block, or the loop would never end.
        require(offset > previous && offset <= input.size());
        require(input.substr(tagOffset).starts_with(tag + '>' + content + "</"));
        // The content follows the tag's closing bracket: a tag of 20 characters at offset 10 puts
        // it at 31.
        require(contentOffset == tagOffset + tag.size() + 1);
        readAttributes(tag);
    }
}
