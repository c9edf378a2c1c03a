#pragma once
/// How a system window class is written: a Control per window, around a Qt widget.
///
///     class EntryField : public WidgetControl<QLineEdit> {
///         using WidgetControl::WidgetControl;
///         QWidget* createWidget(const CREATESTRUCT&) override
///         {
///             auto* edit = new QLineEdit;
///             QObject::connect(edit, &QLineEdit::textChanged, [this] { window().notifyOwner(EN_CHANGE); });
///             return edit;
///         }
///         std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override { ... widget().selectAll() ... }
///     };
///     const ControlClass<EntryField> entryFieldClass(WC_ENTRYFIELD);
///
/// Mouse and key events are taken from Qt before the widget sees them and queued as messages; Control::message() hands
/// them back. Signals must not call into the program: they use Window::later(), notifyOwner() or WinPostMsg.

#include "platform/pm/qt_thread.h"
#include "platform/pm/window.h"

#include <os2/dialogs.h>

namespace os2::pm {

/// Stands for a notification that a control does not send.
constexpr USHORT NotReported = 0;

// What the layer's own dialog items are, as they answer to WM_QUERYDLGCODE; DLGC_STATIC is the program's too.
constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
/// Any kind of button: the arrow keys move on from it.
constexpr ULONG DLGC_BUTTON = 0x0002;
constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
constexpr ULONG DLGC_DEFAULT = 0x0010;
constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
constexpr ULONG DLGC_CHECKBOX = 0x0040;

/// The bits of a static's style that choose its kind.
constexpr ULONG SS_KIND = 0x003F;

class Control {
public:
    explicit Control(Window& window) : m_window(window) {}
    Control(const Control&) = delete;
    /// Runs on any thread, after the widget has gone: make Qt objects children of the widget, not members. It must
    /// not wait, so what takes a hand-over to release goes on WM_DESTROY.
    virtual ~Control() = default;

    Window& window() const { return m_window; }

    /// The class's window procedure, on the window's thread. Override it only for what must call the program.
    /// It tries handle(); then it serves texts and WM_QUERYDLGCODE, gives input to the widget, and leaves the rest,
    /// and the keys that the widget ignores, to WinDefWindowProc.
    virtual MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2);

    // All that follows runs on the Qt thread, and only while the widget exists.

    /// The layer then parents, places, shows, enables and in the end deletes the widget, and gives it its text, font
    /// and colours. A widget that lies over its siblings, like a group box, sets Qt::WA_TransparentForMouseEvents.
    virtual QWidget* createWidget(const CREATESTRUCT& creation) = 0;
    /// Answers the class's own messages; nothing leaves the message to message().
    virtual std::optional<MRESULT> handle(ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/) { return std::nullopt; }

    /// Shows the window text; see Window::toQt() and toQtLabel().
    virtual void showText(const std::string& /*text*/) {}
    /// The window text, for a class that lets the user change it.
    virtual std::optional<std::string> editedText() const { return std::nullopt; }
    /// `geometry` is relative to the parent's widget.
    virtual void place(const QRect& geometry) { m_window.widget()->setGeometry(geometry); }

    /// The program has changed the style of the window, or of one inside it.
    virtual void styleChanged() {}

    /// DLGC_* bits.
    virtual ULONG dialogCode() const { return 0; }
    /// What a button does for its mnemonic, for Enter, and when it is answered with no display.
    virtual void press() {}
    // A control with labels of its own, like a notebook's tabs, takes part in its dialog's mnemonics.
    /// The places of the labels that show this mnemonic, in their order.
    virtual std::vector<int> labelsWithMnemonic(QChar /*character*/) const { return {}; }
    /// The place of the label that is chosen now, or -1.
    virtual int chosenLabel() const { return -1; }
    /// Chooses a label as a click on it does.
    virtual void chooseLabel(int /*place*/) {}

    /// True for a widget that runs itself, like a menu bar or a ready-made Qt dialog: it gets its input straight from
    /// Qt, and no messages for it. Qt's popups always do.
    virtual bool takesInputDirectly() const { return false; }

private:
    Window& m_window;
};

template <class Widget>
class WidgetControl : public Control {
public:
    using Control::Control;

protected:
    /// Qt thread only, and not yet in createWidget().
    Widget& widget() const { return *static_cast<Widget*>(window().widget()); }
};

struct WindowClass {
    std::string name;
    PFNWP procedure = nullptr;
    ULONG style = 0;
    ULONG windowWords = 0;
    /// Null for a program's class.
    std::unique_ptr<Control> (*makeControl)(Window&) = nullptr;
    /// Whether an object window of the class gets a control and a widget too, as a popup menu needs. The layer
    /// neither parents, places nor shows that widget.
    bool controlsObjects = false;
};

void registerClass(WindowClass windowClass);
/// Calls the window's control, or WinDefWindowProc when it has none.
MRESULT controlProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Registers a class when the library is loaded. Word 0 of its windows is the program's.
template <class T>
struct ControlClass {
    explicit ControlClass(PCSZ name, bool controlsObjects = false, ULONG windowWords = 0)
    {
        registerClass({name, controlProcedure, 0, windowWords,
                       [](Window& window) -> std::unique_ptr<Control> { return std::make_unique<T>(window); },
                       controlsObjects});
    }
};

} // namespace os2::pm
