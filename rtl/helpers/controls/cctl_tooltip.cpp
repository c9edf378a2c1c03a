#include "rtl/helpers/controls/cctl_tooltip.h"

#include "rtl/helpers/controls/tooltip_look.h"
#include "rtl/helpers/controls/tooltip_relay.h"
#include "rtl/helpers/system/exc.h"
#include "rtl/helpers/window/winh.h"

#include <os2/resources.h>

#include <cstring>
#include <list>
#include <utility>

namespace {

constexpr ULONG InitialTimer = 1;
constexpr ULONG ShowTimer = 2;

constexpr ULONG DefaultInitialDelay = 1000;
/// The show time in proportion to the initial delay.
constexpr ULONG ShowTimeFactor = 5;

constexpr LONG FirstPosition = 50;
constexpr LONG FirstSize = 100;

/// Smaller values in place of a text are the ids of strings.
constexpr USERVALUE FirstAddress = 0x10000;
constexpr ULONG TextBufferSize = 256;

bool isText(PCSZ text)
{
    return MPFROMP(text) >= FirstAddress && text != TOOLTEXT_ASKOWNER;
}

bool isSubclassed(const TOOLINFO& tool)
{
    return tool.ulFlags & TTF_IDISHWND && tool.ulFlags & TTF_SUBCLASS;
}

std::size_t sizeOf(const TOOLINFO& callers)
{
    return std::min<std::size_t>(callers.cbSize, sizeof(TOOLINFO));
}

/// Leaves the caller's record its size.
bool copyOut(const TOOLINFO* tool, TOOLINFO* callers)
{
    if (!tool || !callers)
        return false;
    TOOLINFO copy = *tool;
    copy.cbSize = callers->cbSize;
    std::memcpy(callers, &copy, sizeOf(*callers));
    return true;
}

POINTL pointerPosition()
{
    POINTL position{};
    WinQueryPointerPos(&position);
    return position;
}

class Tooltip {
public:
    Tooltip(HWND hwnd, const CREATESTRUCT& creation)
        : m_hwnd(hwnd), m_owner(creation.hwndOwner), m_id(creation.id), m_colors(tooltip::colorsOf(hwnd))
    {}
    Tooltip(const Tooltip&) = delete;
    ~Tooltip();

    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2);

private:
    bool addTool(const TOOLINFO* callers);
    void deleteTool(const TOOLINFO* callers);
    const TOOLINFO* findTool(const TOOLINFO* callers) const;
    const TOOLINFO* toolAt(std::size_t index) const;
    void resolveText(TOOLINFO* tool);

    void activate(bool active);
    void setDelay(USHORT which, ULONG milliseconds);
    void relay(const TOOLEVENT* event);
    bool timerFired(ULONG timer) const;
    void show();
    void hide();
    bool notify(HWND receiver, USHORT code, MPARAM mp2 = 0) const;

    const HWND m_hwnd;
    const HWND m_owner;
    const ULONG m_id;
    tooltip::Colors m_colors;
    bool m_active = true;
    ULONG m_initialDelay = DefaultInitialDelay;
    ULONG m_showTime = DefaultInitialDelay * ShowTimeFactor;

    std::list<TOOLINFO> m_tools;
    const TOOLINFO* m_currentTool = nullptr;
    /// Where the pointer was when the initial delay began.
    POINTL m_pointer{};
    bool m_visible = false;
    std::string m_text = "undefined";
    /// Holds what TTM_GETTEXT gives, until the next time.
    CHAR m_buffer[TextBufferSize]{};
};

Tooltip::~Tooltip()
{
    WinStopTimer(m_hwnd, InitialTimer);
    WinStopTimer(m_hwnd, ShowTimer);
    while (!m_tools.empty())
        deleteTool(&m_tools.front());
}

MRESULT Tooltip::message(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* const tool = pointerFrom<TOOLINFO>(mp2);
    switch (msg) {
    case WM_HITTEST: return HT_TRANSPARENT;
    case WM_TIMER: return timerFired(SHORT1FROMMP(mp1)) ? 0 : WinDefWindowProc(m_hwnd, msg, mp1, mp2);
    case WM_PAINT: tooltip::paint(m_hwnd, m_text, m_colors); return 0;
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: m_colors = tooltip::colorsOf(m_hwnd); return 0;
    case TTM_ACTIVATE: activate(mp1); return 0;
    case TTM_ADDTOOL: return addTool(tool);
    case TTM_DELTOOL: deleteTool(tool); return 0;
    case TTM_RELAYEVENT: relay(pointerFrom<TOOLEVENT>(mp2)); return 0;
    case TTM_SETDELAYTIME: setDelay(SHORT1FROMMP(mp1), static_cast<ULONG>(mp2)); return 0;
    case TTM_GETTEXT: resolveText(tool); return 0;
    case TTM_ENUMTOOLS: return copyOut(toolAt(SHORT1FROMMP(mp1)), tool);
    case TTM_GETCURRENTTOOL: return copyOut(m_currentTool, tool);
    case TTM_GETTOOLCOUNT: return m_tools.size();
    case TTM_GETTOOLINFO: return copyOut(findTool(tool), tool);
    case TTM_SHOWTOOLTIP: mp1 ? show() : hide(); return 0;
    }
    return WinDefWindowProc(m_hwnd, msg, mp1, mp2);
}

// Tools

bool Tooltip::addTool(const TOOLINFO* callers)
{
    if (!callers)
        return false;
    TOOLINFO& tool = m_tools.emplace_back();
    std::memcpy(&tool, callers, sizeOf(*callers));
    if (isSubclassed(tool))
        tooltip::startRelaying(tool.ulToolID, m_hwnd);
    return true;
}

void Tooltip::deleteTool(const TOOLINFO* callers)
{
    const TOOLINFO* tool = findTool(callers);
    if (!tool)
        return;
    if (isSubclassed(*tool))
        tooltip::stopRelaying(tool->ulToolID, m_hwnd);
    if (tool == m_currentTool)
        m_currentTool = nullptr;
    m_tools.remove_if([tool](const TOOLINFO& each) { return &each == tool; });
}

const TOOLINFO* Tooltip::findTool(const TOOLINFO* callers) const
{
    for (const TOOLINFO& tool : m_tools)
        if (callers && tool.hwndOwner == callers->hwndOwner && tool.ulToolID == callers->ulToolID)
            return &tool;
    return nullptr;
}

const TOOLINFO* Tooltip::toolAt(std::size_t index) const
{
    return index < m_tools.size() ? &*std::next(m_tools.begin(), static_cast<std::ptrdiff_t>(index)) : nullptr;
}

void Tooltip::resolveText(TOOLINFO* tool)
{
    if (!tool || tool->pszText != TOOLTEXT_ASKOWNER)
        return;
    TOOLTIPTEXT answer{.hwndTooltip = m_hwnd,
                       .ulToolID = tool->ulToolID,
                       .usCode = TTN_NEEDTEXT,
                       .ulFlags = tool->ulFlags & TTF_IDISHWND};
    tool->pszText = nullptr;
    if (!notify(tool->hwndOwner, TTN_NEEDTEXT, MPFROMP(&answer)))
        return;

    if (answer.szText[0]) {
        std::memcpy(m_buffer, answer.szText, sizeof answer.szText);
        m_buffer[sizeof answer.szText] = '\0';
        tool->pszText = m_buffer;
    } else if (isText(answer.pszText)) {
        tool->pszText = answer.pszText;
    } else if (const auto id = static_cast<ULONG>(MPFROMP(answer.pszText));
               id && WinLoadString(answer.hmod, id, sizeof m_buffer, m_buffer)) {
        tool->pszText = m_buffer;
    }
}

// Showing and hiding

void Tooltip::activate(bool active)
{
    m_active = active;
    if (!active)
        WinPostMsg(m_hwnd, TTM_SHOWTOOLTIP, FALSE);
}

void Tooltip::setDelay(USHORT which, ULONG milliseconds)
{
    if (which == TTDT_AUTOMATIC || which == TTDT_INITIAL)
        m_initialDelay = milliseconds;
    if (which == TTDT_AUTOMATIC)
        m_showTime = milliseconds * ShowTimeFactor;
    if (which == TTDT_SHOWTIME)
        m_showTime = milliseconds;
}

void Tooltip::relay(const TOOLEVENT* event)
{
    if (!event)
        return;
    WinStopTimer(m_hwnd, InitialTimer);
    const auto tool = std::ranges::find_if(
        m_tools, [event](const TOOLINFO& each) { return each.ulFlags & TTF_IDISHWND && each.ulToolID == event->hwnd; });
    m_currentTool = tool == m_tools.end() ? nullptr : &*tool;

    const POINTL pointer = pointerPosition();
    const bool pressed = event->msg == WM_BUTTON1DOWN || event->msg == WM_BUTTON2DOWN || event->msg == WM_BUTTON3DOWN;
    if (pointer == m_pointer && !pressed)
        return;
    WinPostMsg(m_hwnd, TTM_SHOWTOOLTIP, FALSE);
    m_pointer = pointer;
    if (m_currentTool && m_active)
        WinStartTimer(m_hwnd, InitialTimer, m_initialDelay);
}

bool Tooltip::timerFired(ULONG timer) const
{
    if (timer != InitialTimer && timer != ShowTimer)
        return false;
    WinStopTimer(m_hwnd, timer);
    if (timer == ShowTimer || m_active)
        WinPostMsg(m_hwnd, TTM_SHOWTOOLTIP, timer == InitialTimer);
    return true;
}

void Tooltip::show()
{
    m_visible = true;
    m_text.clear();
    if (!m_currentTool || pointerPosition() != m_pointer)
        return;
    TOOLINFO tool = *m_currentTool;
    const HWND hwnd = m_hwnd;
    WinSendMsg(hwnd, TTM_GETTEXT, 0, MPFROMP(&tool));
    if (!WinIsWindow(hwnd) || !isText(tool.pszText) || !*tool.pszText)
        return;

    m_text = tool.pszText;
    const RECTL place = tooltip::placeFor(hwnd, m_text, tool, m_pointer);
    if (!notify(m_owner, TTN_SHOW))
        return;
    WinSetWindowPos(hwnd, HWND_TOP, place.xLeft, place.yBottom, place.width(), place.height(),
                    SWP_SHOW | SWP_ZORDER | SWP_MOVE | SWP_SIZE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinStartTimer(hwnd, ShowTimer, m_showTime);
}

void Tooltip::hide()
{
    WinStopTimer(m_hwnd, ShowTimer);
    if (std::exchange(m_visible, false) && notify(m_owner, TTN_POP))
        WinShowWindow(m_hwnd, FALSE);
}

/// Returns false when the receiver has destroyed the tooltip, and this object with it.
bool Tooltip::notify(HWND receiver, USHORT code, MPARAM mp2) const
{
    const HWND hwnd = m_hwnd;
    WinSendMsg(receiver, WM_CONTROL, MPFROM2SHORT(static_cast<LONG>(m_id), code), mp2);
    return WinIsWindow(hwnd);
}

MRESULT create(HWND hwnd, const CREATESTRUCT& creation)
{
    WinSetWindowPtr(hwnd, QWL_USER, new Tooltip(hwnd, creation));
    if (CHAR font; !WinQueryPresParam(hwnd, PP_FONTNAMESIZE, sizeof font, &font, QPF_NOINHERIT))
        winhSetFontParam(hwnd, nullptr);
    WinSetWindowPos(hwnd, HWND_TOP, FirstPosition, FirstPosition, FirstSize, FirstSize,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_HIDE);
    return FALSE;
}

MRESULT dispatch(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* tooltip = os2::windowData<Tooltip>(hwnd);
    switch (msg) {
    case WM_CREATE: return create(hwnd, *pointerFrom<CREATESTRUCT>(mp2));
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete tooltip;
        return 0;
    }
    return tooltip ? tooltip->message(msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

BOOL ctlRegisterTooltip(HAB)
{
    return WinRegisterClass(WC_TOOLTIP, ctl_fnwpTooltip, CS_HITTEST, sizeof(Tooltip*));
}

MRESULT ctl_fnwpTooltip(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT result = 0;
    const auto work = [&] { result = dispatch(hwnd, msg, mp1, mp2); };
    excGuard(std::ref(work));
    return result;
}
