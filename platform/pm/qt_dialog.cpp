/*
 * Wraps a ready-made QDialog in a window of the layer, so that it waits in the same modal loop as
 * other dialogs. The caller's function creates the dialog while the window is created; its
 * finished signal ends the loop, and the caller then reads the dialog before the window is
 * destroyed.
 */
#include "platform/pm/control.h"
#include "platform/pm/modal.h"
#include "platform/pm/modal_loop.h"
#include "platform/pm/queue.h"
#include "platform/pm/tree.h"

#include <QDialog>
#include <QScopeGuard>

namespace os2::pm {
namespace {

constexpr PCSZ QtDialogClass = "#QtDialog";

class QtDialog : public WidgetControl<QDialog> {
public:
    using WidgetControl::WidgetControl;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        // The creation data is a pointer to the caller's function, which has to live until the
        // window exists.
        QDialog* dialog = (*static_cast<const std::function<QDialog*()>*>(creation.pCtlData))();
        // The layer disables the owner; Qt would stop the windows of all threads.
        dialog->setWindowModality(Qt::NonModal);
        QObject::connect(dialog, &QDialog::finished, [this] {
            // DID_OK stands for any way of finishing, cancelling included; it merely tells that
            // the user has answered.
            window().update([](Window::State& state) { state.result = DID_OK; });
            endModalLoop(window().handle());
        });
        window().update([&](Window::State& state) { state.text = window().fromQt(dialog->windowTitle()); });
        return dialog;
    }

    // Qt chooses the size and place, so the layer's empty rectangle must not reach the dialog.
    void place(const QRect&) override {}
    bool takesInputDirectly() const override { return true; }
};

const ControlClass<QtDialog> qtDialogClass(QtDialogClass);

} // namespace

void runQtDialog(HWND owner, const std::function<QDialog*()>& create, const std::function<void(QDialog&)>& read)
{
    // Gives the thread a queue if it has none. Otherwise this is NULLHANDLE, and destroying it
    // below leaves the thread's own queue alone.
    const HMQ borrowedQueue = WinCreateMsgQueue(NULLHANDLE);
    const auto window =
        findWindow(WinCreateWindow(HWND_DESKTOP, QtDialogClass, "", 0, 0, 0, 0, 0, owner, HWND_TOP, 0, &create));
    const auto cleanUp = qScopeGuard([&] {
        WinDestroyWindow(window->handle());
        WinDestroyMsgQueue(borrowedQueue);
    });

    runModalLoop(window->handle());
    withWidget(*window, [&](QWidget& widget) {
        auto& dialog = static_cast<QDialog&>(widget);
        // The loop ended without an answer, so the dialog is rejected and `read` does not mistake
        // it for an accepted one.
        if (!window->get(&Window::State::result))
            dialog.reject();
        read(dialog);
    });
}

} // namespace os2::pm
