/*
 * Passes a window's message through stages until one answers: the control's own handler, the
 * answers common to controls, input delivery, and last the default window procedure.
 */
#include "platform/pm/control.h"

#include "platform/pm/input.h"
#include "platform/pm/tree.h"

namespace os2::pm {
namespace {

std::optional<MRESULT> handleCommon(Control& control, ULONG msg, MPARAM mp1)
{
    Window& window = control.window();
    switch (msg) {
    case WM_QUERYDLGCODE: return control.dialogCode();
    case WM_QUERYWINDOWPARAMS:
        // An edited text, when the control has one, goes before the window's stored text.
        return giveText(control.editedText().value_or(window.text()), *pointerFrom<WNDPARAMS>(mp1));
    case WM_SETWINDOWPARAMS:
        if (!takeText(window, *pointerFrom<WNDPARAMS>(mp1)))
            return FALSE;
        control.showText(window.text());
        return TRUE;
    }
    return std::nullopt;
}

} // namespace

MRESULT Control::message(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::optional<MRESULT> result;
    // Messages from WM_USER up skip both handlers. The callback writes to a local by reference, so
    // it must finish before withWidget returns.
    if (msg < WM_USER)
        withWidget(m_window, [&](QWidget&) {
            result = handle(msg, mp1, mp2);
            // This tests for presence, not value: an answer of 0 from handle() still ends the
            // search.
            if (!result)
                result = handleCommon(*this, msg, mp1);
        });
    if (result)
        return *result;
    if (deliverInput(m_window, msg, mp1, mp2))
        return TRUE;
    return WinDefWindowProc(m_window.handle(), msg, mp1, mp2);
}

MRESULT controlProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto window = findWindow(hwnd);
    Control* const control = window ? window->control() : nullptr;
    return control ? control->message(msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace os2::pm
