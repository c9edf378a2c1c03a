#pragma once
/// Waiting for the user, for the layer's own dialogs. Qt's exec() is never used.

#include <os2/types.h>

#include <functional>

class QDialog;

namespace os2::pm {

/// The property in which the button of a message box has its MBID_*.
constexpr char AnswerProperty[] = "answer";

/// Shows a ready-made Qt dialog like a modal dialog of `owner`, on the calling thread, until it has finished.
/// `create` and `read` run on the Qt thread; `read` gets the finished dialog, which is then deleted. WM_QUIT rejects
/// the dialog. So does the lack of a display, which prints its title.
void runQtDialog(HWND owner, const std::function<QDialog*()>& create, const std::function<void(QDialog&)>& read);

} // namespace os2::pm
