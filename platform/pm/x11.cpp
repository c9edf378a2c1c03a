// The libraries are those that Qt's plug-in for X has loaded, so a program without a display needs none of them.

#include "platform/pm/x11.h"

#include <QGuiApplication>
#include <QWindow>

#include <dlfcn.h>

namespace os2::pm::x11 {
namespace {

constexpr char Xlib[] = "libX11.so.6";
constexpr char ShapeLibrary[] = "libxcb-shape.so.0";

using Id = unsigned long;
constexpr Id NumLockKey = 0xFF7F;
constexpr unsigned CoreKeyboard = 0x0100;

/// Null on another kind of display.
QNativeInterface::QX11Application* server()
{
    using QNativeInterface::QX11Application;
    return QGuiApplication::platformName() == "xcb" ? qGuiApp->nativeInterface<QX11Application>() : nullptr;
}

/// The arguments must have the very types that the function takes. Gives 0 when there is no such function.
template <class Result, class... Arguments>
Result call(const char* library, const char* name, Arguments... arguments)
{
    void* const handle = dlopen(library, RTLD_NOW);
    void* const function = handle ? dlsym(handle, name) : nullptr;
    return function ? reinterpret_cast<Result (*)(Arguments...)>(function)(arguments...) : Result{};
}

Display* display()
{
    return server() ? server()->display() : nullptr;
}

unsigned numLockMask()
{
    return call<unsigned>(Xlib, "XkbKeysymToModifiers", display(), NumLockKey);
}

} // namespace

std::optional<bool> numLock()
{
    if (!display())
        return std::nullopt;
    Id window = call<Id>(Xlib, "XDefaultRootWindow", display());
    int place = 0;
    unsigned modifiers = 0;
    call<int>(Xlib, "XQueryPointer", display(), window, &window, &window, &place, &place, &place, &place, &modifiers);
    return modifiers & numLockMask();
}

void setNumLock(bool on)
{
    if (!display())
        return;
    const unsigned mask = numLockMask();
    call<int>(Xlib, "XkbLockModifiers", display(), CoreKeyboard, mask, on ? mask : 0);
    call<int>(Xlib, "XSync", display(), 0);
}

void passMouseThrough(QWindow& window)
{
    constexpr quint8 Replace = 0, InputShape = 2, Unsorted = 0;
    constexpr qint16 NoOffset = 0;
    constexpr quint32 NoRectangles = 0;
    if (server())
        call<unsigned>(ShapeLibrary, "xcb_shape_rectangles", server()->connection(), Replace, InputShape, Unsorted,
                       static_cast<quint32>(window.winId()), NoOffset, NoOffset, NoRectangles, nullptr);
}

} // namespace os2::pm::x11
