/*
 * Checks how blocks and attributes are found in tagged text, both through the C style strh
 * functions and through the tags namespace. Block searches pass an offset from call to call, and
 * attribute searches give the rest of the tag, the value's text or its number. The tables include
 * malformed tags, because the results for those are as fixed as the ones for complete blocks.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/text/tags.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using tags::QuotedValues;
using tags::Status;

TEST(Tags, BlocksNestAndSayWhatIsMissing)
{
    // Opening tags of the same name raise the depth, so the first case ends at the second </PCK>.
    // Names match regardless of case and also as a beginning: PCKS counts as an opening tag, and
    // the single </PCK> then closes the inner one. A closing tag inside another tag does not
    // count.
    const struct {
        PCSZ text;
        Status status;
        PCSZ tag, content;
    } cases[] = {
        {"<PCK INDEX=1>a<PCK INDEX=2>b</PCK>c</PCK>", Status::Found, "<PCK INDEX=1", "a<PCK INDEX=2>b</PCK>c"},
        {"</PCK><B><pck T=\"<x>\">a</Pck>", Status::Found, "<pck T=\"<x>\"", "a"},
        {"<PCK><A B=</PCK>>x</PCK", Status::Found, "<PCK", "<A B=</PCK>>x"},
        {"<PCKS><PCK>x</PCK>", Status::NoClosingTag, "<PCKS", ""},
        {"<PCK>a < b</PCK>", Status::NotFound, "<PCK", ""},
        {"<PCK>a<", Status::NotFound, "<PCK", ""},
        {"<PCK T=<x>", Status::NoTagEnd, "", ""},
        {"<PC", Status::NotFound, "", ""},
    };
    for (const auto& c : cases) {
        // The search starts here and moves the offset only when a block is found. After a failure
        // it is still 0, although the tag may have been returned.
        ULONG offset = 0;
        PSZ content = nullptr;
        PSZ tag = nullptr;
        EXPECT_EQ(Status{strhGetBlock(c.text, &offset, "PCK", &content, &tag, nullptr, nullptr)}, c.status) << c.text;
        EXPECT_EQ(heap::take(tag), c.tag) << c.text;
        EXPECT_EQ(heap::take(content), c.content) << c.text;
        EXPECT_EQ(offset != 0, c.status == Status::Found) << c.text;
    }
}

TEST(Tags, TheOffsetLeadsFromBlockToBlock)
{
    // Each row holds the tag, its content and the offset for the next call. The first block gives
    // 1, 5 and 9; 9 lies inside its closing tag, so the next search meets the tag at 11.
    std::vector<std::array<ULONG, 3>> offsets;
    ULONG next = 0, tag = 0, content = 0;
    while (strhGetBlock(" <AB>x</AB><AB C></AB>", &next, "AB", nullptr, nullptr, &tag, &content) == 0)
        offsets.push_back({tag, content, next});
    EXPECT_EQ(offsets, (decltype(offsets){{1, 5, 9}, {11, 17, 20}}));
    EXPECT_FALSE(tags::findBlock("<A></A>", "A", 100));
}

TEST(Tags, AttributeValues)
{
    // A quoted value still ends at a > that has no matching <, so "a <b> c > d" is cut behind c.
    // An unquoted value runs over a line break but stops at a blank. An empty value has a rest but
    // no text. The name must follow a blank, not a tab or line break, and can also be met inside
    // another value's quotes.
    const struct {
        PCSZ tag, rest, text;
    } cases[] = {
        {"<P title = \"a b\" X", "\"a b\" X", "a b"}, {"<P TITLE\r\n=one two", "one two", "one"},
        {"<P TITLE=a\r\nb>c", "a\r\nb>c", "a\r\nb"},  {"<P TITLE=\"a <b> c > d\"", "\"a <b> c > d\"", "a <b> c "},
        {"<P TITLE=\"open", "\"open", "open"},        {"<P TITLE=\"\"", "\"\"", nullptr},
        {"<P TITLED TITLE>", ">", nullptr},           {"<P TITLE", "", nullptr},
        {"<P X=\"the title is\"", "is\"", "is\""},    {"<P\tTITLE=a\nTITLE=b SUBTITLE=c", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(strhFindAttribValue(c.tag, "TITLE"), c.rest) << c.tag;
        ULONG offset = 0;
        const heap::Block<char> text(strhGetTextAttr(c.tag, "TITLE", &offset));
        EXPECT_STREQ(text.get(), c.text) << c.tag;
        // The offset points at the value itself, behind an opening quote.
        EXPECT_TRUE(!text || std::string_view(c.tag + offset).starts_with(c.text)) << c.tag;
    }
}

TEST(Tags, NumbersAreReadOnlyWithoutQuotes)
{
    // A value that yields no number must leave the variable alone, which this start value reveals.
    constexpr LONG Untouched = 77;
    // A leading zero does not mean octal, and reading stops at the first other character. Numbers
    // out of range stick to the limit: -4294967297 gives INT32_MIN, where wrapping to 32 bits
    // would give -1.
    const std::pair<PCSZ, LONG> cases[] = {
        {" N=012x", 12},         {" N=-5>", -5},      {" N=\t+3", 3},    {" N=99999999999999999999", INT32_MAX},
        {" N=\"4\"", Untouched}, {" N=-", Untouched}, {" N", Untouched}, {" N=-4294967297", INT32_MIN},
    };
    for (const auto& [tag, expected] : cases) {
        LONG number = Untouched;
        // The pointer tells that the attribute exists, not that a number was read.
        EXPECT_NE(strhGetNumAttribValue(tag, "N", &number), nullptr) << tag;
        EXPECT_EQ(number, expected) << tag;
    }
}

TEST(Tags, QuotedValuesCanBeSkipped)
{
    // A quote opens a quoted value only at its start, so the one behind 3.5 hides nothing. A
    // quoted value that never closes hides the rest of the tag.
    const struct {
        PCSZ tag;
        std::vector<std::string_view> values;
    } cases[] = {
        {"<PCK TITLE=\"Pick a target now\" TARGET=C:\\A", {"C:\\A"}},
        {"<PCK TARGET=\"a target b\" X = \" target c\" TARGET=d", {"a target b", "d"}},
        {"<PCK TITLE=\"\" DISK=3.5\" TARGET=a", {"a"}},
        {"<PCK TITLE=\"never closed TARGET=a", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> values;
        for (const auto& attribute : tags::findAttributes(c.tag, "TARGET", QuotedValues::Skipped))
            values.push_back(attribute.text);
        EXPECT_EQ(values, c.values) << c.tag;
    }
    EXPECT_FALSE(tags::findAttribute("<PCK TITLE=\"The base files\"", "BASE", QuotedValues::Skipped));
}

} // namespace
