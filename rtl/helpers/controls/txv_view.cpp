/*
 * Runs the window of a text view: it owns the document, both scroll bars and the colours, and
 * answers the window's messages. New text, fonts or formats go through measure, which sizes the
 * words and then calls layOut; a new window size or word wrap needs layOut alone. layOut arranges
 * the lines and the bars together and asks for a repaint. The offset of an axis tells how far the
 * text is scrolled, and painting, mouse clicks and jumps all convert by it. A pressed link is kept
 * by number until the button is released.
 */
#include "rtl/helpers/controls/txv_view.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>

#include <cstring>
#include <limits>
#include <utility>

namespace txv {
namespace {

constexpr USHORT VerticalBarId = 100;
constexpr USHORT HorizontalBarId = 101;
constexpr ULONG DefaultLineStep = 15;
constexpr PCSZ DefaultFont = "9.WarpSans";

/// As a slider position, the end of any text.
constexpr USHORT LastPosition = std::numeric_limits<USHORT>::max();

struct Scrolling {
    ULONG msg;
    USHORT command;
    USHORT position = 0;
};

constexpr Scrolling ToTop{WM_VSCROLL, SB_SLIDERPOSITION, 0};
constexpr Scrolling ToBottom{WM_VSCROLL, SB_SLIDERPOSITION, LastPosition};

struct ScrollKey {
    USHORT key;
    Scrolling plain;
    Scrolling withCtrl = plain;
};

constexpr ScrollKey ScrollKeys[] = {
    {VK_UP, {WM_VSCROLL, SB_LINEUP}},
    {VK_DOWN, {WM_VSCROLL, SB_LINEDOWN}},
    {VK_LEFT, {WM_HSCROLL, SB_LINELEFT}},
    {VK_RIGHT, {WM_HSCROLL, SB_LINERIGHT}},
    {VK_PAGEUP, {WM_VSCROLL, SB_PAGEUP}, ToTop},
    {VK_PAGEDOWN, {WM_VSCROLL, SB_PAGEDOWN}, ToBottom},
    {VK_HOME, {WM_HSCROLL, SB_SLIDERPOSITION, 0}, ToTop},
    {VK_END, {WM_HSCROLL, SB_SLIDERPOSITION, LastPosition}, ToBottom},
};

/// The bytes of a caller's record that may be read or written.
std::size_t usableSize(const TXVCDATA& data)
{
    // The smaller size counts: a record of 8 bytes gives 8, and a larger one than TXVCDATA gives
    // the size of TXVCDATA.
    return std::min<std::size_t>(static_cast<USHORT>(data.cbData), sizeof data);
}

std::string inheritedFont(HWND hwnd)
{
    constexpr ULONG LongestName = 100;
    char name[LongestName + 1] = {};
    return WinQueryPresParam(hwnd, PP_FONTNAMESIZE, LongestName, name, 0) ? name : DefaultFont;
}

USHORT toDistance(ULONG pixels)
{
    // 70000 becomes 65535; the cast alone would wrap it to 4464.
    return static_cast<USHORT>(std::min<ULONG>(pixels, std::numeric_limits<USHORT>::max()));
}

} // namespace

View::View(HWND hwnd, const TXVCDATA* data, SIZEL size)
    : m_hwnd(hwnd), m_space(WinOpenWindowDC(hwnd)), m_document(m_space), m_size(size)
{
    constexpr TXVCDATA NoData{sizeof NoData};
    // Without data, the fields after the size are zero and setData puts in the default steps. It
    // runs before arrange, which reads the borders.
    setData(data ? data : &NoData);
    createBar(m_vertical, VerticalBarId, SBS_VERT);
    createBar(m_horizontal, HorizontalBarId, SBS_HORZ);
    readColorsAndFont();
    arrange();
}

void View::createBar(Axis& axis, USHORT id, ULONG style)
{
    // These hold until the first layout.
    constexpr RECTL Place{10, 10, 30, 110};
    constexpr SBCDATA Slider{.posFirst = 0, .posLast = 100, .posThumb = 30, .cVisible = 50, .cTotal = 50};

    // A bar without its style is created too but stays hidden, and scroll ignores its axis.
    axis.shown = hasStyle(axis.barStyle);
    axis.bar =
        WinCreateWindow(m_hwnd, WC_SCROLLBAR, "", style | SBS_AUTOTRACK | (axis.shown ? WS_VISIBLE : 0), Place.xLeft,
                        Place.yBottom, Place.width(), Place.height(), m_hwnd, HWND_TOP, id, &Slider);
}

void View::readColorsAndFont()
{
    m_background = winhGetColorParam(m_hwnd, PP_BACKGROUNDCOLOR, FALSE, SYSCLR_DIALOGBACKGROUND);
    m_foreground = winhGetColorParam(m_hwnd, PP_FOREGROUNDCOLOR, FALSE, SYSCLR_WINDOWSTATICTEXT);
    if (const PSZ own = winhGetFontParam(m_hwnd))
        m_document.setFont(heap::take(own));
    // Without a font there would be no bold, no headings and no indents.
    if (m_document.font().empty())
        m_document.setFont(inheritedFont(m_hwnd));
}

// Settings

MRESULT View::setParameters(const WNDPARAMS& parameters)
{
    if (!(parameters.fsStatus & WPM_TEXT))
        return 0;
    m_document.setText(parameters.pszText ? parameters.pszText : "");
    // Reset before measure, whose layout sets the sliders from the offsets.
    m_vertical.offset = m_horizontal.offset = 0;
    measure();

    // Whoever asks the window for its text gets what a reader sees.
    std::string plain = withoutEscapes(m_document.text());
    WNDPARAMS readable{.fsStatus = WPM_TEXT, .cchText = static_cast<ULONG>(plain.size()), .pszText = plain.data()};
    WinDefWindowProc(m_hwnd, WM_SETWINDOWPARAMS, MPFROMP(&readable), 0);
    return 0;
}

// Before the first paint the measuring is only marked as due and paint does it, so several changes
// cost one measuring.
MRESULT View::followPresParam(ULONG id)
{
    constexpr ULONG AnyParam = 0;
    const MRESULT result = WinDefWindowProc(m_hwnd, WM_PRESPARAMCHANGED, id, 0);
    if (id == AnyParam || id == PP_FOREGROUNDCOLOR || id == PP_BACKGROUNDCOLOR || id == PP_FONTNAMESIZE)
        readColorsAndFont();
    // A new window gets several parameters in a row.
    if (m_painted)
        measure();
    else
        m_measureDue = true;
    return result;
}

MRESULT View::followPosition(const SWP& position)
{
    if (position.fl & SWP_SIZE) {
        m_size = {position.cx, position.cy};
        layOut();
    }
    return 0;
}

MRESULT View::queryFormat(TXVFORMAT* format) const
{
    if (format)
        *format = m_document.format;
    return format != nullptr;
}

MRESULT View::setFormat(const TXVFORMAT* format)
{
    m_document.format = format ? *format : TXVFORMAT{};
    measure();
    return TRUE;
}

MRESULT View::setWordWrap(bool wrap)
{
    if (std::exchange(m_document.format.fWordWrap, wrap) != BOOL{wrap})
        layOut();
    return 0;
}

MRESULT View::queryData(TXVCDATA* data) const
{
    if (data)
        std::memcpy(data, &m_data, usableSize(*data));
    return 0;
}

MRESULT View::setData(const TXVCDATA* data)
{
    if (data)
        std::memcpy(&m_data, data, usableSize(*data));
    for (ULONG* step : {&m_data.ulVScrollLine, &m_data.ulHScrollLine})
        if (*step == 0)
            *step = DefaultLineStep;
    return 0;
}

// Layout

LONG View::visibleExtent(const Axis& axis) const
{
    return std::max(isVertical(axis) ? m_textArea.height() : m_textArea.width(), 0);
}

LONG View::totalExtent(const Axis& axis) const
{
    // The document's width takes in the left border, which does not scroll.
    return isVertical(axis) ? m_document.height() : std::max(m_document.width() - m_textArea.xLeft, 0);
}

// Derives both areas from which bars are shown. With a window of 400 by 300, both bars 16 wide and
// borders of 10, the view area is 0, 16, 384, 300 and the text area 10, 26, 374, 290.
void View::arrange()
{
    const LONG barWidth = WinQuerySysValue(SV_CXVSCROLL);
    const LONG barHeight = WinQuerySysValue(SV_CYHSCROLL);
    m_viewArea = {0, m_horizontal.shown ? barHeight : 0, m_size.cx - (m_vertical.shown ? barWidth : 0), m_size.cy};
    m_textArea = m_viewArea.inset(toDistance(m_data.ulXBorder), toDistance(m_data.ulYBorder));

    // Tests the style and not whether the bar is shown, so a hidden bar is in place when it
    // appears.
    if (hasStyle(TXVS_VSCROLL))
        WinSetWindowPos(m_vertical.bar, HWND_TOP, m_size.cx - barWidth, m_viewArea.yBottom, barWidth,
                        m_viewArea.height(), SWP_MOVE | SWP_SIZE);
    if (hasStyle(TXVS_HSCROLL))
        WinSetWindowPos(m_horizontal.bar, HWND_TOP, 0, 0, m_viewArea.width(), barHeight, SWP_MOVE | SWP_SIZE);
}

void View::measure()
{
    // The span views entries of the layout so far and is dropped before they are measured again.
    m_highlighted = {};
    m_measureDue = false;
    m_document.measure();
    layOut();
}

void View::layOut()
{
    // A bar that comes or goes changes the room for the text, and with that the need for the other bar.
    constexpr int MostToggles = 3;
    for (int toggles = 0;; ++toggles) {
        arrange();
        m_document.layOut(m_textArea);
        const bool mayToggle = toggles < MostToggles;
        // When the vertical bar has toggled, the other is left for the next round, as this layout
        // is out of date. After three rounds with a toggle updateBar may change no more and
        // returns false, so the fourth layout is the last.
        if (!updateBar(m_vertical, mayToggle) && !updateBar(m_horizontal, mayToggle))
            break;
    }
    WinInvalidateRect(m_hwnd, nullptr, FALSE);
}

/// Returns whether the bar has come or gone.
bool View::updateBar(Axis& axis, bool mayToggle)
{
    const LONG visible = visibleExtent(axis);
    const LONG total = totalExtent(axis);
    // With 500 in total and 200 visible the offset lies within 0 to 300, and text that fits goes
    // back to 0.
    axis.offset = std::clamp(axis.offset, 0, std::max(total - visible, 0));
    if (!hasStyle(axis.barStyle))
        return false;
    const bool autoHide = mayToggle && hasStyle(axis.autoHideStyle);
    const bool needed = winhSetupScrollBar(axis.bar, visible, total, axis.offset, autoHide);
    return autoHide && std::exchange(axis.shown, needed) != needed;
}

// Painting

MRESULT View::paint()
{
    // Measuring invalidates the window, so it comes before the update rectangle is read and the
    // window is validated.
    if (m_measureDue)
        measure();
    RECTL update{};
    WinQueryUpdateRect(m_hwnd, &update);
    // Nothing else here marks the window as painted; without this, WM_PAINT would keep coming.
    WinValidateRect(m_hwnd, nullptr);

    // The space is kept between paints and still has the clip region of the last one.
    GpiResetClip(m_space);
    GpiIntersectClipRectangle(m_space, update);
    if (m_vertical.shown && m_horizontal.shown)
        WinFillRect(m_space, {m_viewArea.xRight, 0, m_size.cx, m_viewArea.yBottom}, SYSCLR_DIALOGBACKGROUND);
    WinFillRect(m_space, m_viewArea, m_background);

    GpiIntersectClipRectangle(m_space, m_textArea);
    m_document.paint({.area = update,
                      .offset = {m_horizontal.offset, m_vertical.offset},
                      .color = m_foreground,
                      .highlighted = m_highlighted});
    if (WinQueryFocus() == m_hwnd) {
        // The frame lies along the edge of the view area, which the text's clipping can cut off.
        GpiResetClip(m_space);
        drawFocusFrame(m_space, true);
    }
    m_painted = true;
    return 0;
}

MRESULT View::showFocus(bool focused) const
{
    const HPS hps = WinGetPS(m_hwnd);
    drawFocusFrame(hps, focused);
    WinReleasePS(hps);
    return 0;
}

void View::drawFocusFrame(HPS hps, bool focused) const
{
    GpiSetColor(hps, focused ? SYSCLR_HILITEBACKGROUND : m_background);
    GpiSetLineType(hps, LINETYPE_DOT);
    GpiMove(hps, {m_viewArea.xLeft, m_viewArea.yBottom});
    GpiBox(hps, DRO_OUTLINE, {m_viewArea.xRight - 1, m_viewArea.yTop - 1});
    GpiSetLineType(hps, LINETYPE_DEFAULT);
}

/// Smoothed letters cannot be drawn over themselves in another colour, so the text is painted afresh.
void View::highlight(std::span<const Entry> link)
{
    if (std::exchange(m_highlighted, link).empty() && link.empty())
        return;
    WinInvalidateRect(m_hwnd, &m_textArea, FALSE);
    WinUpdateWindow(m_hwnd);
}

// Input

MRESULT View::scroll(ULONG msg, MPARAM mp2)
{
    const bool vertical = msg == WM_VSCROLL;
    Axis& axis = vertical ? m_vertical : m_horizontal;
    if (!axis.shown)
        return 0;
    winhScrollByMessage(m_hwnd, axis.bar, &axis.offset, &m_textArea, totalExtent(axis),
                        toDistance(vertical ? m_data.ulVScrollLine : m_data.ulHScrollLine), msg, mp2);
    // Without a border, the focus frame has moved along with the text.
    if (m_data.ulXBorder == 0 || m_data.ulYBorder == 0)
        WinInvalidateRect(m_hwnd, nullptr, FALSE);
    return 0;
}

MRESULT View::jumpToAnchor(PCSZ name)
{
    if (const Line* line = name ? m_document.lineOfAnchor(name) : nullptr) {
        // Reverses what painting does: with an area top of 290 and a line top of -110 the offset
        // is 400, and -110 + 400 is 290 again.
        m_vertical.offset = m_textArea.yTop - line->box.yTop;
        // Holds the offset within the text, so a line near the end may stop below the top. The bar
        // may not toggle, since that would need a new layout.
        updateBar(m_vertical, false);
        WinInvalidateRect(m_hwnd, nullptr, FALSE);
    }
    return 0;
}

MRESULT View::takeKey(const os2::Key& key) const
{
    const auto* found = std::ranges::find(ScrollKeys, key.virtualKey, &ScrollKey::key);
    if (found == std::end(ScrollKeys))
        return FALSE;
    if (key.isPress()) {
        const Scrolling& scrolling = key.flags & KC_CTRL ? found->withCtrl : found->plain;
        // Sent like a message from the bar, so keys take the same path as the mouse.
        WinSendMsg(m_hwnd, scrolling.msg, VerticalBarId, MPFROM2SHORT(scrolling.position, scrolling.command));
    }
    return TRUE;
}

MRESULT View::setPointer() const
{
    if (const HWND owner = WinQueryWindow(m_hwnd, QW_OWNER))
        WinSetPointer(static_cast<HPOINTER>(WinSendMsg(owner, WM_CONTROLPOINTER, WinQueryWindowUShort(m_hwnd, QWS_ID),
                                                       WinQuerySysPointer(SPTR_ARROW))));
    return 0;
}

MRESULT View::pressButton(POINTL point)
{
    if (WinQueryFocus() != m_hwnd)
        WinSetFocus(m_hwnd);
    // Undoes the offsets of painting: with the text scrolled down by 30, a click at a height of
    // 130 asks for 100.
    const auto link = m_document.linkAt({point.x + m_horizontal.offset, point.y - m_vertical.offset});
    m_pressedLink = link.empty() ? 0 : link.front().link;
    highlight(link);
    // With the capture, the release arrives here even when the pointer has left the window.
    WinSetCapture(m_hwnd);
    return TRUE;
}

MRESULT View::releaseButton()
{
    WinSetCapture(NULLHANDLE);
    highlight({});
    // The link of the press counts, wherever the button is released; 0 stands for none. The
    // message is posted, so this does not wait for the owner.
    if (const HWND owner = WinQueryWindow(m_hwnd, QW_OWNER); owner && m_pressedLink)
        WinPostMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(m_hwnd, QWS_ID), TXVN_LINKCLICKED),
                   m_pressedLink);
    return TRUE;
}

} // namespace txv
