/*
 * Checks how the text view's document splits text into words, measures them, lays them out in
 * lines and paints them. The fixture's layOut runs the whole sequence of setting the format and
 * text, measuring and placing, and the tests then look at the resulting lines and entries. Escape
 * sequences are written in braces, which escaped turns into the bytes the document reads.
 * Positions follow the system's coordinates, where y grows upwards, so later lines have smaller
 * values.
 */
#include "rtl/helpers/controls/txv_document.h"
#include "tests/rtl/textview/notation.h"
#include "tests/support/canvas.h"
#include "tests/support/windows.h"

namespace test {
namespace {

using Texts = std::vector<std::string>;

// The order is left, bottom, right, top, so the area is 200 wide and its first line hangs from
// 100.
constexpr RECTL Area{10, 0, 210, 100};

class Document : public WindowTest {
protected:
    Document() { m_document.setFont("10.Helv"); }

    void layOut(std::string text, const TXVFORMAT& format = {})
    {
        m_document.format = format;
        m_document.setText(std::move(text));
        // Placing words needs their sizes, and these depend on the font and the escapes, so
        // measuring has to come between setting the text and laying it out.
        m_document.measure();
        m_document.layOut(Area);
    }

    /// Each line's words, with a bar behind each.
    Texts lineTexts() const
    {
        Texts texts;
        for (const txv::Line& line : m_document.lines()) {
            texts.emplace_back();
            for (const txv::Entry& entry : line.entries)
                if (entry.isWord())
                    texts.back().append(entry.text) += '|';
        }
        return texts;
    }

    const txv::Entry& word(std::string_view text) const
    {
        const auto& entries = m_document.entries();
        // Gives the first entry with exactly this text, blanks included. If there is none, the
        // index equals the size and at throws instead of returning a wrong entry.
        return entries.at(std::ranges::find(entries, text, &txv::Entry::text) - entries.begin());
    }

    RECTL box(std::size_t line) const { return m_document.lines().at(line).box; }

    // Declared before the document, which is built on it, so that it is constructed first and
    // destroyed last.
    Canvas m_canvas{220, 100};
    txv::Document m_document{m_canvas};
};

TEST_F(Document, SplitsIntoWordsAndLines)
{
    const std::string wide(60, 'W');
    const std::string half(9, 'W');
    // Blanks stay with the word before them, and an empty line still has one empty word. A word
    // wider than the area is not split but gets a line of its own. {320} turns wrapping off and
    // {321} on again. Escapes that are cut short vanish without ending the layout.
    const std::pair<std::string, Texts> cases[] = {
        {"", {}},
        {"  a  b\tc \n\nd\r   ", {"  a  |b\tc |", "|", "d|"}},
        {escaped("{02+}a{99x}b"), {"|a|b|"}},
        {half + " a " + half + ' ' + wide + " b", {half + " |a |", half + " |", wide + " |", "b|"}},
        {escaped("{320}") + wide + escaped(" a{321} b"), {'|' + wide + " |a|", " b|"}},
        {"a\xFF\x07name", {"a|ame|"}},
        {"a\xFF", {"a|"}},
        {"a\xFF\x06"
         "00",
         {"a|"}},
    };
    for (const auto& [text, expected] : cases) {
        layOut(text, {.fWordWrap = TRUE});
        EXPECT_EQ(lineTexts(), expected) << text;
    }
}

TEST_F(Document, EscapesChangeTheFontOfTheWordsBehindThem)
{
    // {10150} makes the font 150 percent of 10 points. Size, underline and strikeout do not change
    // the font id, while bold does. {04-} ends the underline but leaves the strikeout on. {01002}
    // does not end the fixed font, as the equal widths of lll and WWW show. Link numbers are
    // hexadecimal.
    layOut(
        escaped("iii{02+}bold{02x}{10150}{04+}{05+}large{04-}{10100}{01001}{01002}{06001F}lll{06####}WWW{01000}end"));
    EXPECT_NE(word("bold").fontId, word("iii").fontId);
    EXPECT_EQ(word("large").fontId, word("iii").fontId);
    EXPECT_EQ(word("large").points, 15);
    EXPECT_EQ(word("large").options, CHS_UNDERSCORE | CHS_STRIKEOUT);
    EXPECT_EQ(word("lll").options, CHS_STRIKEOUT);
    EXPECT_EQ(word("lll").points, 10);
    EXPECT_EQ(word("lll").width, word("WWW").width);
    EXPECT_EQ(word("lll").link, 0x1F);
    EXPECT_EQ(word("WWW").link, 0);
    EXPECT_EQ(word("end").fontId, word("iii").fontId);
    EXPECT_GT(word("large").height, word("iii").height);
    // The highest word decides the height of its line.
    EXPECT_EQ(box(0).height(), word("large").height);
}

TEST_F(Document, FixedTextLinesUpInColumns)
{
    // Both texts put 16 characters in front of the last word, one in eight words and one in a
    // single word. Rounding per word must not add up to a different position.
    layOut(escaped("{01001}a b c d e f g h one\nabcdefghijklmno two"));
    EXPECT_EQ(word("one").x, word("two").x);
}

TEST_F(Document, ParagraphsGetTheirMarginsAndSpace)
{
    layOut(escaped("a\rb{200005}{21-003}\nc{22}d{300000}{310020}\ne{30####}{31####}\n\n"),
           {.lLeftMargin = 7, .lFirstLineOffset = 4, .lSpaceBefore = 5, .lSpaceAfter = 3});
    const LONG height = word("a").height;
    // The first line starts at 10 + 7 + 4 = 21, below the space before the paragraph. The \r
    // continues the paragraph, so b stands at 10 + 7 = 17 without a gap. Between paragraphs the
    // space after one and the space before the next add up, 3 + 5. The #### escapes bring back the
    // values of the format.
    const std::pair<LONG, LONG> leftAndGap[] = {{21, 5}, {17, 0}, {30, 3 + 5}, {60, 20}, {30, 3 + 5}};
    ASSERT_EQ(m_document.lines().size(), std::size(leftAndGap));
    LONG y = Area.yTop;
    for (std::size_t line = 0; const auto& [left, gap] : leftAndGap) {
        EXPECT_EQ(box(line).xLeft, left) << line;
        EXPECT_EQ(box(line).yTop, y - gap) << line;
        // A gap lies above its line and is not part of the box, so the top is checked before y
        // moves down and the bottom after.
        y -= gap + height;
        EXPECT_EQ(box(line++).yBottom, y);
    }
    EXPECT_EQ(word("d").x, 50);
    // The space after the last paragraph counts towards the height.
    EXPECT_EQ(m_document.height(), Area.yTop - y + 3);
    EXPECT_EQ(m_document.width(), 60 + word("e").width);
}

TEST_F(Document, AnEndlessTextDoesNotWrapAround)
{
    // The 120,000 paragraphs with very large gaps add up to a huge height, which must neither wrap
    // to a negative number nor fall back to a small one.
    layOut(escaped("{309999}{319999}") + std::string(120'000, '\n'));
    EXPECT_GT(m_document.height(), 1 << 28);
}

TEST_F(Document, FindsLinksAndAnchors)
{
    layOut(escaped("{07top}a {060002}b {02+}c{06####} d\ne\n{200001}{07Second}f{060003}g{06####}{22}"));
    // The change to bold splits the link into two entries, and a hit on either part has to return
    // both. They are the document's own entries, not copies, as the comparison of addresses shows.
    const auto link = m_document.linkAt({word("c").x + 1, box(0).yBottom + 1});
    ASSERT_EQ(link.size(), 2u);
    EXPECT_EQ(&link.front(), &word("b "));
    EXPECT_TRUE(m_document.linkAt({word(" d").x + 1, box(0).yBottom + 1}).empty());
    EXPECT_TRUE(m_document.linkAt({word("c").x + 1, box(1).yBottom + 1}).empty());
    EXPECT_FALSE(m_document.linkAt({word("g").x + 1, box(2).yBottom + 1}).empty());

    // Anchors are found regardless of case, but only by their whole name.
    EXPECT_EQ(m_document.lineOfAnchor("TOP"), &m_document.lines()[0]);
    EXPECT_EQ(m_document.lineOfAnchor("second"), &m_document.lines()[1]);
    EXPECT_EQ(m_document.lineOfAnchor("Sec"), nullptr);
}

TEST_F(Document, BulletsHaveTheirShapes)
{
    layOut(escaped("{10200} {23+}\n {23-}\n {23*}"));
    m_document.paint({.color = Blue});
    constexpr LONG Radius = 6;
    // The points are measured from the right edge of the line at half its height, in a font of
    // double size so that the shapes differ clearly. The first bullet is blue in the middle but
    // not at the corner, the second is hollow, and the third has no blue in its middle.
    const auto isBlue = [&](std::size_t line, LONG dx, LONG dy) {
        return GpiQueryPel(m_canvas, {box(line).xRight + dx, box(line).yBottom + box(line).height() / 2 + dy}) == Blue;
    };
    EXPECT_TRUE(isBlue(0, 0, 0) && !isBlue(0, -Radius, Radius - 1));
    EXPECT_TRUE(isBlue(1, 0, Radius - 1) && !isBlue(1, -1, 0));
    EXPECT_FALSE(isBlue(2, 0, 0));
    EXPECT_NE(GpiQueryPel(m_canvas, {box(2).xRight - Radius, box(2).yBottom + box(2).height() / 2}), White);
}

TEST_F(Document, PaintingTellsWhichLineComesNextEvenIfItIsTheLast)
{
    layOut("a\nb\nc");
    // The area reaches just one pixel row into the last line. Without partial lines that line
    // remains to be painted, so its index 2 is returned; once it has been painted too, there is no
    // next line.
    const RECTL intoLastLine{0, box(2).yTop - 1, 220, 100};
    EXPECT_EQ(m_document.paint({.area = intoLastLine, .partialLines = false}), 2u);
    EXPECT_EQ(m_document.paint({.area = intoLastLine}), std::nullopt);
}

} // namespace
} // namespace test
