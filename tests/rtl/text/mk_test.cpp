#include "rtl/helpers/text/mk.h"

#include <gtest/gtest.h>

#include <span>

namespace {

MARKUPNODE* child(const MARKUPNODE* node, ULONG index)
{
    return static_cast<MARKUPNODE*>(lstItemFromIndex(&node->children, index));
}

/// element(...), @attribute=[value], [text] and ![comment].
std::string contentOf(const MARKUPNODE* parent)
{
    std::string result;
    for (ULONG index = 0; const MARKUPNODE* node = child(parent, index); ++index) {
        EXPECT_EQ(node->parent, parent);
        result += index > 0 ? " " : "";
        result += node->type == MK_ATTRIBUTE ? "@" : node->type == MK_COMMENT ? "!" : "";
        result += node->name ? node->name : "";
        if (node->value)
            result += (node->name ? "=[" : "[") + std::string(node->value) + ']';
        if (node->type == MK_ELEMENT)
            result += '(' + contentOf(node) + ')';
    }
    return result;
}

std::string parsed(PCSZ text, ElementCallback callback = nullptr)
{
    MARKUPNODE* const document = mkParseDocument(text, callback);
    EXPECT_EQ(document->type, MK_DOCUMENT);
    const std::string result = contentOf(document);
    mkFreeNode(document);
    return result;
}

/// Each pair is a document and the tree that it gives.
void expectTrees(std::span<const std::pair<PCSZ, PCSZ>> cases)
{
    for (const auto& [text, tree] : cases)
        EXPECT_EQ(parsed(text), tree) << text;
}

TEST(Markup, TagsBecomeATree)
{
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"", ""},
        {"1<a>2<b>3</b>4</a>5", "[1] a([2] b([3]) [4]) [5]"},
        {"<br id=1>text<A>more</a>", "br(@id=[1]) [text] A() [more]"},
        {"<a><a>in</a>out</a>end", "a(a([in]) [out]) [end]"},
        {"<p>1<p>2</p>3", "p([1] p() [2]) [3]"},
        {"<b><i>1</b>2</i>", "b(i() [1]) [2]"},
        {"1 < 2 < \r\na\tx>3</a > 4 < 5", "[1 < 2 ] a(@x [3]) [ 4 < 5]"},
        {"<a><!-- </a> --></a><!--> open <b>", "a(![ </a> ]) ![> open <b>]"},
        {"<a one two=2\r\nthree=\"x = y\"\tfour=\"\" five=>", "a(@one @two=[2] @three=[x = y] @four=[] @five=[])"},
        {"<a one=1 \"two\"=2 three>", "a(@one=[1])"},
        {"<a one=1 two=2=2 three>", "a(@one=[1])"},
    };
    expectTrees(cases);
}

TEST(Markup, AStrayClosingTagEndsAnElementButNotTheDocument)
{
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"<a>1</b>lost</a>2", "a([1]) [2]"},
        {"<a><b>1</c>lost</b>2</a>3", "a(b([1]) [2]) [3]"},
        {"<br>text<A>more</a>kept", "br() [text] A() [more] [kept]"},
        {"</a>1<b>2</b></c><!--3--></d>4", "[1] b([2]) ![3] [4]"},
    };
    expectTrees(cases);
}

TEST(Markup, TheCallbackDecidesAboutContent)
{
    const auto decide = [](PCSZ name) -> ULONG {
        const std::string_view element = name;
        EXPECT_NE(element, "empty");
        return element == "script" ? MK_CONTENT_AS_TEXT : element == "skip" ? 7 : MK_PARSE_CONTENT;
    };
    EXPECT_EQ(parsed("<a><script x>1<b>2</b></script><skip y>3</skip><empty>4</a>", decide),
              "a(script(@x [1<b>2</b>]) skip(@y) empty() [4])");
}

TEST(Markup, AFreedNodeLeavesItsParentAndTakesItsSecondListAlong)
{
    MARKUPNODE* const document = mkParseDocument("<a>1</a><b>2</b><c>3</c>", nullptr);
    MARKUPNODE* const first = child(document, 0);
    for (MARKUPNODE* node : {child(first, 0), child(document, 2), mkNewNode(nullptr, MK_TEXT)})
        lstAppendItem(&first->secondList, node);
    EXPECT_EQ(mkFreeNode(first), NO_ERROR);
    EXPECT_EQ(mkParse(child(document, 0), "<d>", nullptr), NO_ERROR);
    EXPECT_EQ(contentOf(document), "b([2] d())");
    mkFreeNode(document);
    EXPECT_EQ(mkFreeNode(nullptr), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(Markup, NestingHasNoLimit)
{
    constexpr int Depth = 200'000;
    std::string text;
    for (PCSZ tag : {"<a>", "</a>"})
        for (int level = 0; level < Depth; ++level)
            text += tag;
    MARKUPNODE* const document = mkParseDocument(text.c_str(), nullptr);
    int depth = 0;
    for (const MARKUPNODE* node = document; (node = child(node, 0));)
        ++depth;
    EXPECT_EQ(depth, Depth);
    mkFreeNode(document);
}

} // namespace
