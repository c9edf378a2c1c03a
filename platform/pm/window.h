#pragma once
/// The layer's side of a window. Everything here may be used on any thread unless it says otherwise.

#include <os2/windows.h>

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace os2 {
class CodePage;
}

namespace os2::pm {

class Control;
class Queue;
class Window;
struct WindowClass;
using WindowPtr = std::shared_ptr<Window>;

/// Null when the handle is stale.
WindowPtr findWindow(HWND hwnd);
/// The window that the widget is, or is a part of; null for any other. Qt thread only.
WindowPtr windowOf(const QWidget* widget);

/// Guards the state of all windows. Never held while waiting, sending or using a widget.
std::recursive_mutex& windowMutex();

class Window : public std::enable_shared_from_this<Window> {
public:
    /// What changes during a window's life.
    struct State {
        PFNWP procedure = nullptr;
        ULONG id = 0;
        ULONG style = 0;
        HWND parent = NULLHANDLE;
        HWND owner = NULLHANDLE;
        /// From the top of the z-order.
        std::vector<HWND> children;
        /// In the parent's coordinates.
        RECTL bounds{};
        RECTL invalid{};
        std::string text;
        std::string words;
        std::map<ULONG, std::string> presParams;
        /// Of a top-level window: the descendant that has the focus while it is active.
        HWND focus = NULLHANDLE;
        bool isDialog = false;
        /// Of a dialog that has been dismissed, until WinProcessDlg returns it.
        std::optional<ULONG> result;
        /// How many modal dialogs keep the window disabled.
        unsigned modalDialogs = 0;
        /// With no display: it has been told to close since it was shown.
        bool toldToClose = false;
        bool placedByQt = false;
        bool dying = false;
    };

    Window(HWND handle, WindowClass windowClass, std::shared_ptr<Queue> queue);
    ~Window();

    HWND handle() const { return m_handle; }
    const WindowClass& windowClass() const { return *m_class; }
    /// Null for the two desktop windows.
    const std::shared_ptr<Queue>& queue() const { return m_queue; }

    template <class T>
    T get(T State::*field) const
    {
        const std::lock_guard lock(windowMutex());
        return m_state.*field;
    }
    /// Calls `change(State&)` under the lock and returns its result. It does not touch the widget.
    template <class Change>
    auto update(Change&& change)
    {
        const std::lock_guard lock(windowMutex());
        return change(m_state);
    }

    ULONG id() const { return get(&State::id); }
    ULONG style() const { return get(&State::style); }
    HWND parent() const { return get(&State::parent); }
    HWND owner() const { return get(&State::owner); }
    /// The text last given to the window.
    std::string text() const { return get(&State::text); }
    RECTL bounds() const;
    SIZEL size() const;
    bool isTopLevel() const { return parent() == HWND_DESKTOP; }
    /// The ancestor whose parent is one of the desktops, or the window itself.
    WindowPtr topLevel();

    /// Null for an object window and after the window's destruction. Qt thread only.
    QWidget* widget() const { return m_widget; }
    /// Null when the class is a program's own, and for most object windows.
    Control* control() const { return m_control.get(); }
    template <class T>
    T* controlAs() const
    {
        return dynamic_cast<T*>(control());
    }
    /// From now on a Qt layout parents, places, shows and hides the widget, as a notebook does with a page, and the
    /// window follows it. Qt thread only.
    void leavePlacingToQt();

    /// The way from Qt back to the program. Called on the Qt thread, it runs `action` once Qt's own code is off the
    /// stack: before the current hand-over returns to its caller or, outside of one, in turn on the window's thread.
    /// It is dropped when the window is gone by then.
    void later(std::function<void()> action);
    /// Sends WM_CONTROL to the owner, later(). A record for mp2 must live in an action of the caller's own.
    void notifyOwner(USHORT code, MPARAM mp2 = 0);

    const CodePage& codePage() const;
    QString toQt(std::string_view text) const;
    /// For a widget that reads '&' as the mark of a mnemonic: '~' becomes that, and '&' stays a character.
    QString toQtLabel(std::string_view text) const;
    /// What the code page lacks becomes '?'.
    std::string fromQt(const QString& text) const;

    // Between the window's own coordinates and those of its widget and its image.
    QPoint toQt(POINTL point) const;
    POINTL fromQt(QPoint point) const;
    QRect toQt(const RECTL& rectangle) const;
    RECTL fromQt(const QRect& rectangle) const;

    /// The window's own or inherited value.
    std::optional<std::string> presParam(ULONG id, bool inherit = true) const;
    /// From PP_FONTNAMESIZE, else the dialog font.
    QFont font() const;

    /// Calls `paint` with the window's own image, on the calling thread, and has Qt show the result over whatever the
    /// widget paints. The image is transparent at first and has the window's size and the screen's pixel ratio.
    /// `paint` must not wait or use a widget.
    void draw(const std::function<void(QImage&)>& paint);
    /// A copy; null when nothing was ever drawn.
    QImage image() const;

    /// Gives the window its control and its widget, as far as it is to have them.
    void realize(const CREATESTRUCT& creation);
    bool isRealized() const { return m_realized; }
    /// Qt thread only.
    void deleteWidget();

private:
    void showImage();

    const HWND m_handle;
    const std::unique_ptr<const WindowClass> m_class;
    const std::shared_ptr<Queue> m_queue;
    State m_state;
    std::unique_ptr<Control> m_control;
    QPointer<QWidget> m_widget;
    std::atomic<bool> m_realized = false;

    mutable std::recursive_mutex m_imageMutex;
    QImage m_image;
    std::atomic<bool> m_imageChanged = false;
};

// The one place where y is flipped: inside something `height` pixels high. A point stands for its pixel.
QPoint flipped(POINTL point, LONG height);
POINTL flipped(QPoint point, LONG height);
QRect flipped(const RECTL& rectangle, LONG height);
RECTL flipped(const QRect& rectangle, LONG height);

// Between desktop coordinates and Qt's global ones.
QPoint toScreen(POINTL point);
POINTL fromScreen(QPoint point);
QRect toScreen(const RECTL& rectangle);
RECTL fromScreen(const QRect& rectangle);

/// Text of the code page as windows show it, with the triangles for 0x10, 0x11, 0x1E and 0x1F.
QString toQt(std::string_view text, const CodePage& codePage);
std::string fromQt(const QString& text, const CodePage& codePage);
/// That of the calling thread's queue, else the system's.
const CodePage& currentCodePage();

} // namespace os2::pm
