/*
 * Sets up the text view of a README page and fills it with the page's document: plain text as it
 * is, flowing text with its lines joined by guiReflow, or HTML converted to the view's own format.
 * In flowing text '\n' ends a paragraph and '\r' only breaks the line.
 */
#include "installer/gui/readme_view.h"

#include "installer/gui/dialog_utilities.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/controls/txv.h"
#include "rtl/helpers/controls/txv_html.h"
#include "rtl/helpers/heap.h"

#include <os2/colors.h>

namespace {

constexpr LONG FrameWidth = 1;
constexpr LONG ParagraphSpace = 5;
constexpr TXVFORMAT Unwrapped{};
constexpr TXVFORMAT Wrapped{.fWordWrap = TRUE, .lSpaceBefore = ParagraphSpace, .lSpaceAfter = ParagraphSpace};

constexpr char ParagraphEnd = '\n';
constexpr char LineBreak = '\r';

void skip(std::string_view& text, PCSZ characters)
{
    // When nothing but `characters` is left, find_first_not_of returns npos; the minimum turns
    // that into the full length, as remove_prefix must not go beyond the end.
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

/// What becomes of the line end that `rest` follows.
char joint(std::string_view& rest)
{
    // "a\n  b" becomes "a b", while "a\n \n\n b" becomes "a\nb": blanks are skipped first, so a
    // line of blanks counts as empty, and several empty lines make one paragraph end.
    skip(rest, " ");
    if (rest.starts_with('\n')) {
        skip(rest, " \n");
        return ParagraphEnd;
    }
    return rest.starts_with("===") || rest.starts_with("---") ? LineBreak : ' ';
}

std::string fromHtml(const BSString& html)
{
    PSZ text = heap::copy(html);
    // Gets the address of the pointer and may put another buffer in its place, so heap::take has
    // to be given `text` as it stands afterwards.
    txvConvertFromHTML(&text, nullptr, nullptr, nullptr);
    return heap::take(text);
}

void setColor(HWND hwnd, ULONG parameter, LONG systemColor)
{
    const LONG color = WinQuerySysColor(systemColor);
    WinSetPresParam(hwnd, parameter, sizeof color, &color);
}

} // namespace

void guiMakeReadmeView(HWND pageDialog)
{
    const HWND view =
        txvReplaceWithTextView(pageDialog, id::Readme, WS_VISIBLE | WS_TABSTOP,
                               TXVS_VSCROLL | TXVS_AUTOVHIDE | TXVS_HSCROLL | TXVS_AUTOHHIDE, TextViewBorder);
    setColor(view, PP_BACKGROUNDCOLOR, SYSCLR_WINDOW);
    setColor(WinWindowFromID(pageDialog, id::ReadmeFrame), PP_FOREGROUNDCOLOR, SYSCLR_BUTTONDARK);

    // Dialog units are too coarse to fit it into its frame.
    const SWP place = positionOf(view);
    WinSetWindowPos(view, NULLHANDLE, place.x + FrameWidth, place.y + FrameWidth, place.cx - 2 * FrameWidth,
                    place.cy - 2 * FrameWidth, SWP_MOVE | SWP_SIZE);
}

void guiShowReadme(HWND pageDialog, const FEPageInfo& page)
{
    const HWND view = WinWindowFromID(pageDialog, id::Readme);
    // Empties the view first, so that the new format is not applied to the previous document.
    WinSetWindowText(view, "");
    WinSendMsg(view, TXVM_SETFORMAT, 0, MPFROMP(page.readmeFormat == FEPageInfo::Plain ? &Unwrapped : &Wrapped));
    switch (page.readmeFormat) {
    case FEPageInfo::Plain: guiSetViewText(view, page.readme); break;
    case FEPageInfo::Flow: WinSetWindowText(view, guiReflow(page.readme)); break;
    case FEPageInfo::Html: WinSetWindowText(view, fromHtml(page.readme)); break;
    }
}

BSString guiReflow(std::string text)
{
    // Must go before the loop: line ends may be "\r\n", and in the result a '\r' stands for a line
    // break.
    std::erase(text, '\r');
    BSString flowed;
    for (std::string_view rest = text; !rest.empty();) {
        const char character = rest.front();
        rest.remove_prefix(1);
        flowed += character == '\n' ? joint(rest) : character;
        // Reduces a run of blanks to one.
        if (character == ' ')
            skip(rest, " ");
    }
    return flowed;
}
