/*
 * Checks the conversion of HTML into the text view's own notation of text with escape sequences.
 * Each case converts a heap copy and compares it with the expected text, whose escapes are written
 * in braces. Characters depend on the code page of the thread's message queue, so some cases run
 * with a queue set to several code pages. A caller that passes a data structure also gets the
 * title and link targets, which it has to release.
 */
#include "rtl/helpers/controls/txv_html.h"
#include "rtl/helpers/heap.h"
#include "tests/rtl/textview/notation.h"

#include <os2/messages.h>
#include <os2/resources.h>

#include <gtest/gtest.h>

namespace test {
namespace {

std::string convert(std::string_view html, TXVHTMLDATA* data = nullptr)
{
    // The converter replaces the text through the pointer, so it gets a heap block and the result
    // is taken from the same variable.
    PSZ text = heap::copy(html);
    EXPECT_TRUE(txvConvertFromHTML(&text, data, nullptr, nullptr));
    return heap::take(text);
}

using Conversions = std::initializer_list<std::pair<std::string, std::string>>;

void expectConversions(Conversions cases)
{
    // The converted text ends with a line break that the tables leave out.
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(convert(html), escaped(expected) + '\n') << html;
}

/// The same on a thread whose queue shows text in each code page in turn.
void expectConversionsIn(std::initializer_list<std::pair<ULONG, Conversions>> codePages)
{
    // The code page belongs to the queue, and the converter finds it through the calling thread.
    // Without the queue the later tests run on the default again.
    const HMQ queue = WinCreateMsgQueue(WinInitialize());
    for (const auto& [codePage, cases] : codePages) {
        SCOPED_TRACE(codePage);
        EXPECT_TRUE(WinSetCp(queue, codePage));
        expectConversions(cases);
    }
    WinDestroyMsgQueue(queue);
}

TEST(Html, WhiteSpaceCollapsesAndBlocksMakeOneBreak)
{
    // Blocks that follow each other directly share one break, so <P><p> gives a single \n, while
    // <BR> gives \r. Closing tags need not repeat the name of the opening one: </I> ends <em> and
    // </B> ends <STRONG>.
    expectConversions({
        {"", ""},
        {" \r\n one \t\n two ", "one two "},
        {"<P>one<P><p>two</P>", "\none\ntwo"},
        {"a<BR> b<TR>c</TR>d", "a\rb\nc\nd"},
        {"<h2>a</H2>b<H6>c", "{10175}{02+}\na{02-}{10100}\nb{10080}{02+}\nc"},
        {"<STRONG><em><U><STRIKE><TT>a</TT></STRIKE></U></I></B>",
         "{02+}{03+}{04+}{05+}{01001}a{01000}{05-}{04-}{03-}{02-}"},
    });
}

TEST(Html, PreformattedTextKeepsItsLines)
{
    // The block switches to the fixed font, removes the space around paragraphs and turns wrapping
    // off. The end has to undo all of this, or the text behind would keep it.
    const std::string begin = "\n{01001}{300000}{310000}{320}";
    const std::string end = "{01000}{30####}{31####}{321}\n";
    // Tags inside the block still disappear, and <P> makes no break there, so a<P>b becomes ab.
    expectConversions({
        {"<P><PRE> a\tb\r\n</PRE> <P>c<P>d", begin + " a        b \n" + end + "c\nd"},
        {"<xmp>a<P>b</xmp>&lt;<P>c", begin + "ab" + end + "<\nc"},
        {"<PRE>a <\nb >\nc <d\ne</PRE>", begin + "a <\nb >\nc <d\ne" + end},
    });
}

TEST(Html, EntitiesBecomeOneByteAndNeverAnEscape)
{
    // Decoded text is not decoded again: &amp;lt; becomes &lt; and stays so. Names depend on case,
    // and a name without its semicolon is plain text. A byte FF from the input would begin an
    // escape, so it turns into a blank. Hard blanks become ordinary ones but do not collapse.
    expectConversions({
        {"&amp;lt; &AMP; &quot;&#65;&#321;&#0;&#256;&#x41;", "&lt; &AMP; \"A???A"},
        {"a & b; &; &&gt; &lt", "a & b; &; &> &lt"},
        {"<P>&#0;<P>&lt;", "\n?\n<"},
        {"a\xFF b&nbsp;c&#160;d&#xa0;e", "a  b c d e"},
        {"<P>\xFF a", " \na"},
        {"<P>&nbsp; a", "\n  a"},
    });
}

TEST(Html, EntitiesAreWrittenInTheCodePageThatShowsThem)
{
    // A thread without a queue shows text in code page 850.
    expectConversions({
        {"&eacute;&#233;&Eacute;&auml;&yuml;&#255;", "\x82\x82\x90\x84\x98\x98"},
        {"&#65;&amp;&times;&szlig;&thorn;&frac34;&pound;", "A&\x9E\xE1\xE7\xF3\x9C"},
        {"&#150;&#128;", "??"},
        {"<P>a<P>&nbsp;b", "\na\n b"},
    });
    expectConversionsIn({{437, {{"&eacute;&Atilde;&frac34;&nbsp;", "\x82?? "}}}});
}

// Values beyond the last code point, surrogates and characters without a byte in the code page
// become question marks. Large numbers must not wrap: 4294967361 is 2 to the 32nd power plus 65
// and would otherwise come out as A. Leading zeros do not count as overflow.
TEST(Html, NumberedReferencesAreCharactersOfUnicode)
{
    // In code page 850, which has neither the L with stroke nor the euro sign.
    expectConversions({
        {"&#x41;&#X41;&#321;&#8364;&#9472;&#x2500;&#233;&#xe9;&#XE9;", "AA??\xC4\xC4\x82\x82\x82"},
        {"&#000000000000000000000000000065;&#x0000000000000000000000000041;", "AA"},
        {"&#0;&#x0;&#x110000;&#1114112;&#x1F600;&#xD800;&#416;&#-96;", "????????"},
        {"&#123456789012345678901234567890;&#xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF;&#4294967361;&#x100000041;", "????"},
        // Reading stops at the first byte that is no digit.
        {"&#;&#x;&#-x41;&#x-41;&#+65;&#65a;&#x41g;&#65.9;", "????AAAA"},
        {"&#65 ;&#x41", "&#65 ;&#x41"},
        {"<P>a<P>&#xA0;b", "\na\n b"},
    });
    // In code page 1252 the character 255 would be the escape byte FF itself, so it is replaced by
    // a blank.
    expectConversionsIn({
        {1252, {{"&#8364;&#x2030;&#9472;&#255;<P>a<P>&#255;b", "\x80\x89? \na\n b"}}},
        // Here the escape byte is a Cyrillic letter.
        {1251, {{"&#x42F;&#8364;<P>a<P>&#1103;b", "\xDF\x88\na\n b"}}},
    });
}

TEST(Html, MalformedMarkupIsTakenAsItComes)
{
    // A < that opens no complete tag stays as text, and the tag behind it is still read. A title
    // disappears from the text, but one that is never closed keeps its content. Without a data
    // structure a link leaves just its words.
    expectConversions({
        {"a<b", "a<b"},
        {"a<b<I\nx>c", "a<b{03+}c"},
        {"<>a <\n b>", "<>a <  b>"},
        {"a<BODY x=1></></LI><BIG>b</UL>", "ab"},
        {"a<!-- <B> -->b<!-->c<!-- d", "abc!-- d"},
        {"<TITLE>t</title >a<A HREF=x>link</A><TITLE>b<B>", "alinkb{02+}"},
    });
}

TEST(Html, ListsIndentAndMarkTheirItems)
{
    // Each list level moves the margin by 5 and the end of a list restores the outer one. Bullets
    // change with the depth from + to - to *, and ordered lists count instead. After <BR> an item
    // returns to its margin with {22}. With 2048 levels the margin would be 10240, but the escape
    // has four digits, so it stops at 9999.
    expectConversions({
        {"<dir><LI>a<OL><LI>b<LI>c</OL><LI>d<BR>e<P>f</DIR>g",
         "{200005}{21-003}\n{23+}{22}a{200010}{21-003}\n1.{22}b\n2.{22}c{200005}{21-003}\n{23+}{22}d\r{22}e\n{22}f"
         "{200000}{21-000}\ng"},
        {"<UL><MENU><LI><UL><LI></UL><LI>",
         "{200005}{21-003}{200010}{21-003}\n{23-}{22}{200015}{21-003}\n{23*}{22}{200010}{21-003}\n{23-}{22}"},
        {"<DL><DT>a<DD> b<LI></DL>", "{200005}{21-005}\na{22}\n{22}b\n{23+}{22}{200000}{21-000}"},
        {"<LI>a", "\n{23+}{22}a"},
    });
    // Neither the depth nor the margin fits into its escape any more.
    EXPECT_TRUE(convert(repeated("<UL>", 2048) + "<LI>a").ends_with(escaped("{209999}{21-003}\n{23+}{22}a\n")));
}

TEST(Html, LinksAnchorsAndTheTitleGoToTheCaller)
{
    TXVHTMLDATA data{};
    lstInit(&data.llLinks, TRUE);
    // The byte FF in the anchor's name becomes a blank, because it would begin an escape there. An
    // anchor without a target gets no number. The second title replaces the first.
    EXPECT_EQ(convert("<TITLE>old</TITLE><TITLE>new</TITLE><a\nname=\"x\xFFy\"\r\nhref=\"one.htm\">a</a><A NAME=z>b</A>"
                      "<A HREF=#two>c</A><A>d</A>",
                      &data),
              escaped("{07x y}{060001}a{06####}{07z}b{060002}c{06####}d\n"));
    EXPECT_EQ(heap::take(data.pszTitle), "new");
    std::string links;
    for (const LISTNODE* node = lstQueryFirstNode(&data.llLinks); node; node = node->next) {
        const auto& link = *static_cast<TXVHTMLLINK*>(node->item);
        // The index matches the number in the link's escape. The target is a separate heap string,
        // taken here before the list is cleared.
        links += std::to_string(link.usLinkIndex) + '=' + heap::take(link.pszTarget) + ' ';
    }
    EXPECT_EQ(links, "1=one.htm 2=#two ");
    lstClear(&data.llLinks);
}

TEST(Html, ReportsProgressAndCanBeCancelled)
{
    // Progress is reported before each character is handled, so the last report for four
    // characters is 3 of 4, or 75. A cancelled run stops at 0 and returns FALSE, yet still leaves
    // a valid text with the closing line break.
    for (const BOOL cancel : {FALSE, TRUE}) {
        PSZ text = heap::copy("abcd");
        ULONG progress = 99;
        EXPECT_EQ(txvConvertFromHTML(&text, nullptr, &progress, &cancel), !cancel);
        EXPECT_EQ(heap::take(text), cancel ? "\n" : "abcd\n");
        EXPECT_EQ(progress, cancel ? 0u : 75u);
    }
}

} // namespace
} // namespace test
