#include "rtl/helpers/controls/txv.h"

#include "rtl/helpers/controls/txv_view.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <cstring>

using txv::View;

namespace {

MRESULT create(HWND hwnd, const TXVCDATA* data, const CREATESTRUCT& creation)
{
    View* view = new (std::nothrow) View(hwnd, data, {creation.cx, creation.cy});
    WinSetWindowPtr(hwnd, QWL_USER, view);
    return view == nullptr;
}

void destroy(HWND hwnd, View* view)
{
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    delete view;
}

std::optional<LONG> ownColor(HWND hwnd, ULONG id)
{
    LONG color = 0;
    return WinQueryPresParam(hwnd, id, sizeof color, &color, QPF_NOINHERIT) ? std::optional(color) : std::nullopt;
}

void setColor(HWND hwnd, ULONG id, std::optional<LONG> color)
{
    if (color)
        WinSetPresParam(hwnd, id, sizeof *color, &*color);
}

} // namespace

MRESULT txv_fnwpTextView(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return create(hwnd, pointerFrom<TXVCDATA>(mp1), *pointerFrom<CREATESTRUCT>(mp2));
    auto* view = os2::windowData<View>(hwnd);
    switch (view ? msg : WM_NULL) {
    case WM_DESTROY: destroy(hwnd, view); break;
    case WM_SETWINDOWPARAMS: return view->setParameters(*pointerFrom<WNDPARAMS>(mp1));
    case WM_PRESPARAMCHANGED: return view->followPresParam(static_cast<ULONG>(mp1));
    case WM_WINDOWPOSCHANGED: return view->followPosition(*pointerFrom<SWP>(mp1));
    case WM_PAINT: return view->paint();
    case WM_SETFOCUS: return view->showFocus(mp2);
    case WM_VSCROLL:
    case WM_HSCROLL: return view->scroll(msg, mp2);
    case WM_CHAR: return view->takeKey({mp1, mp2}) ? TRUE : WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE: return view->setPointer();
    case WM_BUTTON1DOWN: return view->pressButton(POINTFROMMP(mp1));
    case WM_BUTTON1UP: return view->releaseButton();
    case TXVM_QUERYFORMAT: return mp1 == 0 && view->queryFormat(pointerFrom<TXVFORMAT>(mp2));
    case TXVM_SETFORMAT: return mp1 == 0 && view->setFormat(pointerFrom<TXVFORMAT>(mp2));
    case TXVM_SETWORDWRAP: return view->setWordWrap(mp1);
    case TXVM_QUERYCDATA: return view->queryData(pointerFrom<TXVCDATA>(mp1));
    case TXVM_SETCDATA: return view->setData(pointerFrom<TXVCDATA>(mp1));
    case TXVM_JUMPTOANCHOR: return view->jumpToAnchor(pointerFrom<char>(mp1));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

BOOL txvRegisterTextView(HAB)
{
    return WinRegisterClass(WC_XTEXTVIEW, txv_fnwpTextView, 0, sizeof(View*));
}

HWND txvReplaceWithTextView(HWND parent, USHORT id, ULONG windowStyle, ULONG viewStyle, USHORT border)
{
    const HWND item = WinWindowFromID(parent, id);
    if (!item)
        return NULLHANDLE;
    const heap::Block<char> font(winhGetFontParam(item));
    const auto background = ownColor(item, PP_BACKGROUNDCOLOR);
    const auto foreground = ownColor(item, PP_FOREGROUNDCOLOR);
    SWP place{};
    WinQueryWindowPos(item, &place);
    WinDestroyWindow(item);

    const TXVCDATA data{.cbData = sizeof data, .flStyle = viewStyle, .ulXBorder = border, .ulYBorder = border};
    const HWND view = WinCreateWindow(parent, WC_XTEXTVIEW, "", windowStyle, place.x, place.y, place.cx, place.cy,
                                      parent, HWND_TOP, id, &data);
    if (font)
        winhSetFontParam(view, font.get());
    setColor(view, PP_BACKGROUNDCOLOR, background);
    setColor(view, PP_FOREGROUNDCOLOR, foreground);
    return view;
}

void txvStripLinefeeds(PSZ* text, ULONG tabSize)
{
    std::string stripped;
    for (const char c : heap::take(*text)) {
        if (c == '\t')
            stripped.append(tabSize, ' ');
        else if (c != '\r')
            stripped += c;
    }
    *text = heap::copy(stripped + '\n');
}

PCSZ txvNextLine(PCSZ* cursor, ULONG* length)
{
    *length = static_cast<ULONG>(std::strcspn(*cursor, "\r\n"));
    const PCSZ end = *cursor + *length;
    *cursor = end;
    for (const char lineEnd : {'\r', '\n'})
        if (**cursor == lineEnd)
            ++*cursor;
    return end;
}
