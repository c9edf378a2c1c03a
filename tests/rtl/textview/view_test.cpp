/*
 * Exercises the text view control, from taking a static item's place through scrolling and links
 * to printing, along with two plain-text helpers. The fixture builds a host window holding one
 * view. Tests feed it through show(), which expands the brace notation and then lets the pending
 * messages run, so that a test looks at a settled view. Results come back as pixels, bar
 * positions, bar visibility or the link clicks that the host procedure collects.
 */
#include "rtl/helpers/controls/txv.h"
#include "rtl/helpers/controls/txv_html.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"
#include "tests/rtl/controls/host_window.h"
#include "tests/rtl/textview/notation.h"
#include "tests/support/canvas.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <fstream>

namespace test {
namespace {

constexpr RECTL Place{10, 20, 210, 120};
// Besides being the view's border, this is what picture() trims off and what the height of a
// scrolled page is reduced by, twice.
constexpr USHORT Border = 2;
// With both auto-hide styles on, a bar's visibility tells whether the text needs it, which is what
// bars() relies on.
constexpr ULONG AllStyles = TXVS_VSCROLL | TXVS_HSCROLL | TXVS_AUTOVHIDE | TXVS_AUTOHHIDE;

// Nothing empties this list. The link test compares it with exactly one entry, so another test
// that clicks a link would have to clear it.
std::vector<MPARAM> clickedLinks;

MRESULT hostProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The low word is the sender's id. It is 0 because createView() builds the view under that id.
    if (msg == WM_CONTROL && mp1 == MPFROM2SHORT(0, TXVN_LINKCLICKED))
        clickedLinks.push_back(mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The font and colour are set on the static item, not on the view, so a test can tell that the
// replacement takes them over. They must therefore be set before the swap.
HWND createView(HWND parent)
{
    txvRegisterTextView(0);
    const HWND item = createStatic(parent, Place);
    winhSetFontParam(item, "10.Helv");
    WinSetPresParam(item, PP_BACKGROUNDCOLOR, sizeof White, &White);
    return txvReplaceWithTextView(parent, 0, WS_VISIBLE | WS_TABSTOP, AllStyles, Border);
}

class TextView : public WindowTest {
protected:
    void show(const std::string& notation)
    {
        WinSetWindowText(m_view, escaped(notation));
        dispatchMessages();
    }

    /// What the view shows left of its vertical bar, without the focus frame.
    Picture picture() const
    {
        // Half the width, 100 of 200 columns, stays clear of the vertical bar, so two pictures can
        // be equal although the bar's slider stands elsewhere. It is taken from Place rather than
        // from the window, which keeps rows comparable after a resize.
        const HPS hps = WinGetPS(m_view);
        const Picture whole = pictureOf(hps);
        WinReleasePS(hps);
        Picture rows;
        for (std::size_t y = Border; y < whole.size() - Border; ++y)
            rows.push_back(whole[y].substr(Border, Place.width() / 2));
        return rows;
    }

    std::string bars() const
    {
        return std::string(m_vertical.isVisible() ? "V" : "") + (m_horizontal.isVisible() ? "H" : "");
    }
    static LONG position(HWND bar) { return LONGFROMMP(WinSendMsg(bar, SBM_QUERYPOS)); }

    // Members are initialized in the order of their declaration, and each handle below needs the
    // one above it. The bars are found as the view's children 100 and 101.
    const HWND m_host = createHostWindow(300, 200, hostProcedure);
    const Window m_view = createView(m_host);
    const Window m_vertical = WinWindowFromID(m_view, 100);
    const Window m_horizontal = WinWindowFromID(m_view, 101);
};

TEST_F(TextView, TakesThePlaceAndLooksOfAnItem)
{
    EXPECT_EQ(os2::childWindows(m_host), std::vector<HWND>{m_view});
    EXPECT_EQ(placeOf(m_view), Place);
    EXPECT_EQ(heap::take(winhGetFontParam(m_view)), "10.Helv");
    show("");
    EXPECT_EQ(m_view.pixel({50, 50}), White);
    // No child has the id 99, so there is nothing to replace and no view comes back.
    EXPECT_EQ(txvReplaceWithTextView(m_host, 99, WS_VISIBLE, 0, 0), NULLHANDLE);
}

// Format records are taken for index 0 but refused for index 1. Switching word wrap leaves the
// spacing of 5 alone, and setting a format without a record brings both back to zero.
TEST_F(TextView, ExchangesItsRecords)
{
    TXVFORMAT format{.lSpaceAfter = 5};
    EXPECT_FALSE(WinSendMsg(m_view, TXVM_SETFORMAT, 1, MPFROMP(&format)));
    EXPECT_TRUE(WinSendMsg(m_view, TXVM_SETFORMAT, 0, MPFROMP(&format)));
    WinSendMsg(m_view, TXVM_SETWORDWRAP, TRUE);
    EXPECT_TRUE(WinSendMsg(m_view, TXVM_QUERYFORMAT, 0, MPFROMP(&format)));
    EXPECT_TRUE(format.fWordWrap && format.lSpaceAfter == 5);
    WinSendMsg(m_view, TXVM_SETFORMAT);
    WinSendMsg(m_view, TXVM_QUERYFORMAT, 0, MPFROMP(&format));
    EXPECT_FALSE(format.fWordWrap || format.lSpaceAfter);
    for (const ULONG msg : {TXVM_QUERYFORMAT, TXVM_QUERYCDATA, TXVM_SETCDATA, TXVM_JUMPTOANCHOR})
        EXPECT_FALSE(WinSendMsg(m_view, msg));

    // Only the low 16 bits of the size count: 0x000C is 12 bytes, which cover the size, the style
    // and the X border. The X border thus becomes 8, while the Y border of 9 lies beyond and the
    // old 2 remains.
    const TXVCDATA upToXBorder{.cbData = 0x1000C, .flStyle = TXVS_VSCROLL, .ulXBorder = 8, .ulYBorder = 9};
    WinSendMsg(m_view, TXVM_SETCDATA, MPFROMP(&upToXBorder));
    // The size claims two records, but the answer may fill only one. The 77 in the second shows
    // that nothing is written past the first.
    TXVCDATA data[2] = {{.cbData = sizeof data}, {.cbData = 77}};
    WinSendMsg(m_view, TXVM_QUERYCDATA, MPFROMP(data));
    EXPECT_EQ(std::tuple(data[0].ulXBorder, data[0].ulYBorder, data[0].ulVScrollLine, data[1].cbData),
              std::tuple(8u, Border, 15u, 77u));
}

// Six short lines need no bar. When the sixth is too wide, the horizontal bar takes part of the
// height, and the vertical one has to appear as well.
TEST_F(TextView, ShowsTheBarsThatTheTextNeeds)
{
    const std::string wide(40, 'W');
    // Six lines fit, unless the horizontal bar takes their room.
    const std::pair<std::string, std::string> cases[] = {
        {"short", ""},
        {repeated("a\n", 30), "V"},
        {wide, "H"},
        {repeated("a\n", 6), ""},
        {repeated("a\n", 5) + wide, "VH"},
        {"{321}" + repeated("i ii iii W iiii ii ", 300), "V"},
    };
    for (const auto& [text, expected] : cases) {
        show(text);
        EXPECT_EQ(bars(), expected) << text;
    }
    // Each width breaks the lines at other places, and none may bring up the horizontal bar. No
    // messages are dispatched in between, so the bars must be right as soon as the resize returns.
    for (LONG width = 150; width < 170; ++width) {
        WinSetWindowPos(m_view, HWND_TOP, 0, 0, width, Place.height(), SWP_SIZE);
        EXPECT_EQ(bars(), "V") << width;
    }
}

TEST_F(TextView, KeysAndWheelScroll)
{
    show(repeated(std::string(40, 'W') + '\n', 30));
    WinSetFocus(m_view);
    // The horizontal bar is showing here, so a page is the view's height less that bar and both
    // borders.
    const LONG page = Place.height() - WinQuerySysValue(SV_CYHSCROLL) - 2 * Border;
    // Each step starts where the one before ended. Down, Down, Up leaves one line of 15; PgDown
    // adds a page to it, and PgUp returns to 15 rather than to the top.
    const std::tuple<const char*, LONG, LONG> steps[] = {{"Down, Down, Up, Right", 15, 15},
                                                         {"PgDown, Home", 0, 15 + page},
                                                         {"PgUp", 0, 15},
                                                         {"End, Ctrl+Home, Home", 0, 0}};
    for (const auto& [keys, x, y] : steps) {
        m_view.press(keys);
        EXPECT_EQ(std::pair(position(m_horizontal), position(m_vertical)), std::pair(x, y)) << keys;
    }
    m_view.turnWheel(-1);
    EXPECT_GT(position(m_vertical), 0);
    // New text starts at the top, even though the wheel has just moved the old one.
    show(repeated("new\n", 30));
    EXPECT_EQ(position(m_vertical), 0);
}

TEST_F(TextView, TheEndOfAnyTextIsReachable)
{
    WinSetFocus(m_view);
    const std::string ending = repeated("a\n", 10) + "last line\n";
    show(ending);
    m_view.press("Ctrl+End");
    // Eleven lines are more than the view holds, so this reference is itself a scrolled picture.
    // Longer texts with the same ending must produce it too.
    const Picture end = picture();
    // Beyond 10,000 pixels the bar counts in hundreds, and beyond 65,535 the height fits into no message.
    for (const std::size_t lines : {701, 4370}) {
        // With the eleven closing lines there are 712 and 4381 lines. At 15 pixels each, that is
        // 10,680 and 65,715 pixels, just past the two limits.
        show(repeated("x\n", lines) + ending);
        // Makes sure that the new text isn't at its end already, or the key press would prove
        // nothing.
        ASSERT_NE(picture(), end);
        m_view.press("Ctrl+End");
        EXPECT_EQ(picture(), end) << lines;
    }
}

// Text scrolled both ways must move back once the window has room for all of it; otherwise it
// would stay shifted with no bar left to reach it.
TEST_F(TextView, GrowingBringsScrolledTextBack)
{
    show(repeated(std::string(17, 'W') + '\n', 8));
    const std::string topRow = picture()[5];
    WinSetFocus(m_view);
    m_view.press("End, Ctrl+End");
    ASSERT_NE(picture()[5], topRow);
    WinSetWindowPos(m_view, HWND_TOP, 0, 0, 290, 180, SWP_SIZE);
    dispatchMessages();
    EXPECT_EQ(bars(), "");
    EXPECT_EQ(picture()[5], topRow);
}

TEST_F(TextView, AFontThatComesAfterTheTextCounts)
{
    // In the first round the font changes before any message is dispatched. In the second the view
    // has already been through a dispatch, so a layout it may have kept must be given up. Three
    // lines fit at size 10 but not at 30.
    for (const bool painted : {false, true}) {
        winhSetFontParam(m_view, "10.Helv");
        WinSetWindowText(m_view, "a\nb\nc\n");
        winhSetFontParam(m_view, "30.Helv");
        dispatchMessages();
        EXPECT_EQ(bars(), "V") << painted;
    }
}

TEST_F(TextView, ALinkTurnsRedWhilePressedAndIsReportedOnRelease)
{
    show(repeated("a\n", 20) + "{07here}{060007}{10300}HHH{06####} plain\n" + repeated("a\n", 20));
    // The anchor is written "here", so the search has to ignore case.
    WinSendMsg(m_view, TXVM_JUMPTOANCHOR, MPFROMP("HERE"));
    dispatchMessages();
    const auto hasRed = [&] {
        return std::ranges::any_of(picture(), [](const auto& row) { return row.find('R') != row.npos; });
    };

    // This click lands beside the link. It gives the view the focus but must report nothing, as
    // the single entry expected at the end confirms.
    m_view.click({130, 60});
    EXPECT_TRUE(m_view.hasFocus());
    const Picture before = picture();
    m_view.pressMouse({20, 60});
    EXPECT_TRUE(hasRed());
    // The button comes up outside the view, which is 200 by 100. The link still loses its red and
    // is reported, so the press alone decides which link counts.
    m_view.releaseMouse({250, -10});
    dispatchMessages();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(clickedLinks, std::vector<MPARAM>{7});
}

TEST_F(TextView, PrintsPageByPage)
{
    const auto pagesOf = [&](PCSZ name, PFNTXVPAGE callback) {
        EXPECT_EQ(txvPrintWindow(m_view, name, callback), TXV_PRINTED);
        std::ifstream file(systemDirectory() / "spool" / (std::string(name) + ".1.pdf"));
        const std::string pdf(std::istreambuf_iterator<char>(file), {});
        // The seven characters of "/Count " are skipped, and stoi stops at the first character
        // after the digits. The job's name is part of the file name, so each call needs a name of
        // its own.
        return std::stoi(pdf.substr(pdf.find("/Count ") + 7));
    };
    EXPECT_EQ(pagesOf("empty", nullptr), 1);
    show("{319999}a\nb\nc\nd\n");
    EXPECT_EQ(pagesOf("all", nullptr), 4);
    // The callback refuses at page 2, which leaves three of the four pages. The job still counts
    // as printed, since pagesOf() expects that result for stopped jobs too.
    EXPECT_EQ(pagesOf("stopped", [](ULONG page, ULONG) -> BOOL { return page < 2; }), 3);
    winhSetFontParam(m_view, "100.Helv");
    show("{10999}{320}a\nb\n");
    EXPECT_EQ(pagesOf("huge", nullptr), 2);
    EXPECT_EQ(txvPrintWindow(m_host, "host", nullptr), TXV_PRINT_NO_VIEW);
}

// Runs in a process of its own, whose error output must begin with the window's title and its
// text: é converted from byte 0x82, the numbered item as "1. a" and the nested one as "* b". What
// follows the arrow is not compared.
TEST(UnattendedTextView, ItsTextIsPrintedAsItReads)
{
    const Outcome outcome = Process([] {
                                WinCreateMsgQueue(0);
                                PSZ text =
                                    heap::copy("<H1>Caf\x82</H1>one<BR>two<OL><LI>a<UL><LI><TT>b</TT></UL></OL>");
                                // The conversion gets the pointer's address and may put another
                                // buffer there, so the text is taken from the variable afterwards.
                                txvConvertFromHTML(&text, nullptr, nullptr, nullptr);
                                WinSetWindowText(createView(createHostWindow(300, 200)), heap::take(text));
                                for (QMSG message; WinGetMsg(&message);)
                                    WinDispatchMsg(&message);
                                return 0;
                            }).wait();
    EXPECT_TRUE(outcome.errors.starts_with("== Host ==\nCafé\none\ntwo\n1. a\n* b\n->")) << outcome.errors;
}

TEST(PlainText, IsStrippedAndSplit)
{
    // The tab becomes three blanks whatever its column; a tab stop at 3 would need only two. CR LF
    // turns into one newline, the lone CR vanishes, and the last line gets the newline it lacked.
    PSZ text = heap::copy("a\tb\r\n\rc");
    txvStripLinefeeds(&text, 3);
    EXPECT_EQ(heap::take(text), "a   b\nc\n");

    // Here a lone CR does end a line, so "\r\r" yields an empty one, while CR LF counts once. The
    // sixth call, made at the end of the text, must still give an empty line.
    PCSZ cursor = "ab\r\nc\r\rd\ne";
    for (const std::string_view expected : {"ab", "c", "", "d", "e", ""}) {
        ULONG length = 0;
        const PCSZ end = txvNextLine(&cursor, &length);
        // The function returns the line's end, not its start, so the text begins length characters
        // before it.
        EXPECT_EQ(std::string_view(end - length, length), expected);
    }
}

} // namespace
} // namespace test
