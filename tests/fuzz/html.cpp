/*
 * Converts the input from HTML to the text view's own format, then lays out and paints the result.
 * The same is done with the raw input up to its first zero byte, so the view also meets escapes
 * that no converter has made. The checks cover the converted text's escapes and the way the
 * document's entries are spread over its lines.
 */
#include "rtl/helpers/controls/txv_document.h"
#include "rtl/helpers/controls/txv_html.h"
#include "rtl/helpers/heap.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/support/canvas.h"

namespace {

constexpr RECTL Area{2, 2, 150, 100};

std::string convert(std::string_view html)
{
    TXVHTMLDATA data{};
    lstInit(&data.llLinks, TRUE);
    // The pointer is passed by its address, so what is taken at the end is whatever it points to
    // after the conversion.
    PSZ text = heap::copy(html);
    require(txvConvertFromHTML(&text, &data, nullptr, nullptr));
    std::free(data.pszTitle);
    // The targets are freed first, as no node leads to them once the list is cleared.
    for (const LISTNODE* node = lstQueryFirstNode(&data.llLinks); node; node = node->next)
        std::free(static_cast<TXVHTMLLINK*>(node->item)->pszTarget);
    lstClear(&data.llLinks);
    return heap::take(text);
}

void layOutAndPaint(std::string text)
{
    const test::Canvas canvas(Area.xRight, Area.yTop);
    txv::Document document(canvas);
    document.setFont("9.WarpSans");
    document.format = {.fWordWrap = TRUE, .lSpaceBefore = 5, .lSpaceAfter = 5};
    document.setText(std::move(text));
    document.measure();
    document.layOut(Area);

    std::size_t entries = 0;
    for (const txv::Line& line : document.lines()) {
        require(!line.entries.empty() && line.box.xRight <= document.width());
        entries += line.entries.size();
    }
    // The sum shows an entry that is missing from the lines or stands in two of them.
    require(entries == document.entries().size());
    document.paint({.area = Area, .highlighted = document.linkAt({20, 90})});
    document.lineOfAnchor("top");
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    return {
        "<TITLE>t</TITLE><A NAME=\"top\" HREF=a.htm>a link</A><H1>Caf\x82 &amp; &yuml;&#255;</H1><!-- c --><P>a<BR>b",
        "<P>&#x2500;&#X41;&#8364;&#160;&#0;&#99999999999;&#12a;&#;",
        "<UL><LI><B>a</B><OL><LI><TT>b</TT></OL></UL><DL><DT>c<DD><I>d</I></DL><PRE>\te < f\r\n</PRE>",
        "a\xFF\x10"
        "150b\xFF\x20"
        "0005\xFF\x21-003\n\xFF\x23\x02\xFF\x22\xFF\x07top\xFF\xFF\x30####c",
    };
}

void fuzzOne(std::string_view input)
{
    // The last argument is 0, so a platform that is already set in the environment is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string converted = convert(input);
    // An escape that the document had smuggled in would be unknown or cut short sooner or later.
    require(txv::withoutEscapes(converted).ends_with('\n'));
    // Without an opening bracket there is no tag to convert, so the text may hold no escape byte,
    // not even one from the input.
    if (input.find('<') == input.npos)
        require(converted.find(txv::EscapeByte) == converted.npos);
    layOutAndPaint(converted);

    // A plain text reaches the view with whatever escapes it holds.
    layOutAndPaint(std::string(input).c_str());
}
