/*
 * Stores presentation parameters as raw bytes by id and turns fonts and colours among them into Qt
 * fonts and palettes. A change goes into the window's state, then to its widget, and is then
 * announced to the window and to the descendants that inherit it. Queries climb the parent chain
 * when inheritance is wanted.
 */
#include "platform/pm/at_once.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/tree.h"

#include <cstring>

using namespace os2;
using namespace os2::pm;
using State = Window::State;

namespace {

std::optional<QFont> fontOf(const std::optional<std::string>& parameter)
{
    return parameter ? fontNamed(parameter->c_str()) : std::nullopt;
}

/// Returns whether the window has that colour.
bool applyColor(const Window& window, ULONG id, std::initializer_list<QPalette::ColorRole> roles, QPalette& palette)
{
    const auto parameter = window.presParam(id, false);
    LONG color = 0;
    // A value too short for a colour counts as unset. The bytes are copied out because the string
    // need not be aligned for a LONG.
    if (!parameter || parameter->size() < sizeof color)
        return false;
    std::memcpy(&color, parameter->data(), sizeof color);
    for (const auto role : roles)
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, colorOf(color));
    return true;
}

void announce(HWND hwnd, ULONG id)
{
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, id);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    // A child with a value of its own does not see the change, and neither do the windows below
    // it, so the whole branch is skipped.
    for (const HWND handle : childWindows(hwnd))
        if (const auto child = findWindow(handle); child && !child->presParam(id, false))
            announce(handle, id);
}

// Runs `change` on the stored parameters under the window's update. If it returns false, the
// widget is not touched and nobody is told.
template <class Change>
BOOL changeParams(HWND hwnd, ULONG id, Change change)
{
    const auto window = findWindow(hwnd);
    if (!window || !window->update([&](State& state) { return change(state.presParams); }))
        return FALSE;
    withWidget(*window, [&](QWidget&) { applyPresParams(*window); });
    announce(hwnd, id);
    showAtOnce(*window);
    return TRUE;
}

} // namespace

namespace os2::pm {

std::optional<std::string> Window::presParam(ULONG id, bool inherit) const
{
    // Held while the parents are asked, each of which takes it again, so this mutex has to be
    // recursive.
    const std::lock_guard lock(windowMutex());
    if (const auto entry = m_state.presParams.find(id); entry != m_state.presParams.end())
        return entry->second;
    const auto above = inherit ? findWindow(m_state.parent) : nullptr;
    return above ? above->presParam(id) : std::nullopt;
}

QFont Window::font() const
{
    return fontOf(presParam(PP_FONTNAMESIZE)).value_or(dialogFont());
}

void applyPresParams(Window& window)
{
    // What is left unset here, Qt lets the widget inherit.
    QWidget& widget = *window.widget();
    // An empty QFont sets no attributes, which takes back a font set earlier and lets the parent's
    // through.
    widget.setFont(fontOf(window.presParam(PP_FONTNAMESIZE, false)).value_or(QFont()));

    QPalette palette;
    applyColor(window, PP_FOREGROUNDCOLOR, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, palette);
    const bool background = applyColor(window, PP_BACKGROUNDCOLOR, {QPalette::Window, QPalette::Base}, palette);
    widget.setPalette(palette);
    const bool isFilledRectangle = widget.backgroundRole() == QPalette::WindowText;
    // A child widget without this lets its parent's background show through.
    widget.setAutoFillBackground(background || isFilledRectangle || isFrame(window));
}

} // namespace os2::pm

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    return value && changeParams(hwnd, id, [&](auto& parameters) {
               // Stored with its length, so binary values with zero bytes survive. A null value is
               // refused.
               parameters[id].assign(static_cast<const char*>(value), size);
               return true;
           });
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id, ULONG size, void* value, ULONG options)
{
    const auto window = findWindow(hwnd);
    const auto parameter = window ? window->presParam(id, !(options & QPF_NOINHERIT)) : std::nullopt;
    // Returns the number of bytes copied, cut to the buffer: a value of 12 bytes in a buffer of 8
    // gives 8. Unset parameters give 0.
    return parameter ? static_cast<ULONG>(parameter->copy(static_cast<char*>(value), size)) : 0;
}
