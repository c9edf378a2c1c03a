/*
 * Gives programs the words stored with a window, addressed by byte offset into State::words.
 * access() checks the range and runs under the window lock; read() and write() copy through it.
 * Some indices stand for other state, so the public functions look for QWL_STYLE, QWL_HMQ or
 * QWS_ID before they turn to the words, and a new style goes through setStyle().
 */
#include "platform/pm/control.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <cstring>

using namespace os2::pm;
using State = Window::State;

namespace {

/// Calls `use` with the bytes of a word; false when the window has no such word.
template <class T, class Use>
bool access(HWND hwnd, LONG index, Use use)
{
    const auto window = findWindow(hwnd);
    // A negative index has to be ruled out before the cast, as it would wrap: -4 plus the 4 bytes
    // of a ULONG comes to 0, which would seem to fit.
    return window && index >= 0 && window->update([&](State& state) {
        const bool fits = static_cast<std::size_t>(index) + sizeof(T) <= state.words.size();
        if (fits)
            use(&state.words[index]);
        return fits;
    });
}

template <class T>
T read(HWND hwnd, LONG index)
{
    T value{};
    // A missing word leaves the value at zero. Copying bytes also lets the index be unaligned for
    // T.
    access<T>(hwnd, index, [&](const char* word) { std::memcpy(&value, word, sizeof value); });
    return value;
}

template <class T>
BOOL write(HWND hwnd, LONG index, T value)
{
    return access<T>(hwnd, index, [&](char* word) { std::memcpy(word, &value, sizeof value); });
}

void announceStyle(WindowPtr window)
{
    for (; window; window = findWindow(window->parent()))
        if (window->control())
            withWidget(*window, [&](QWidget&) { window->control()->styleChanged(); });
}

BOOL setStyle(HWND hwnd, ULONG style)
{
    const auto window = findWindow(hwnd);
    if (!window)
        return FALSE;
    constexpr ULONG StateBits = WS_VISIBLE | WS_DISABLED | WS_MINIMIZED | WS_MAXIMIZED;
    // The state bits keep their old values here and are left to the calls below. The test of
    // WS_VISIBLE relies on that, since it compares the old bit with the wanted one.
    window->update([&](State& state) { state.style = (state.style & StateBits) | (style & ~StateBits); });
    announceStyle(window);
    if ((window->style() ^ style) & WS_VISIBLE)
        WinShowWindow(hwnd, (style & WS_VISIBLE) != 0);
    return WinEnableWindow(hwnd, !(style & WS_DISABLED));
}

} // namespace

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    return read<PVOID>(hwnd, index);
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, const void* pointer)
{
    return write(hwnd, index, pointer);
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    const auto window = findWindow(hwnd);
    if (window && index == QWL_STYLE)
        return window->style();
    if (window && index == QWL_HMQ && window->queue())
        return window->queue()->handle();
    return read<ULONG>(hwnd, index);
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value)
{
    return index == QWL_STYLE ? setStyle(hwnd, value) : write(hwnd, index, value);
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    const auto window = findWindow(hwnd);
    // Only the low half of the id is returned: 0x12345 reads as 0x2345.
    return window && index == QWS_ID ? static_cast<USHORT>(window->id()) : read<USHORT>(hwnd, index);
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value)
{
    const auto window = findWindow(hwnd);
    if (!window || index != QWS_ID)
        return write(hwnd, index, value);
    window->update([&](State& state) { state.id = value; });
    return TRUE;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG bits, ULONG mask)
{
    // In binary, 1100 with bits 0110 under the mask 0011 becomes 1110. With QWL_STYLE this ends in
    // setStyle(), so it can also show, hide, enable or disable the window.
    return WinSetWindowULong(hwnd, index, (WinQueryWindowULong(hwnd, index) & ~mask) | (bits & mask));
}
