#pragma once
/// The one loop in which dialogs, message boxes and the file dialog wait.

#include <os2/types.h>

namespace os2::pm {

struct ModalLoop {
    HWND dialog;
    TID thread;
    bool done = false;
    /// The top-level window that the loop keeps disabled until it is ended; NULLHANDLE once it is released.
    HWND owner = NULLHANDLE;
};

/// Shows the dialog and dispatches the calling thread's messages, with the dialog's owner disabled, until the loop is
/// ended or WM_QUIT comes. The dialog is hidden afterwards.
void runModalLoop(HWND dialog);
/// Any thread may end a dialog's loop; nothing happens when it has none. The owner takes input again at once, so that
/// what the user types as the dialog goes reaches it.
void endModalLoop(HWND dialog);

/// The newest loop of any thread that has not been ended; null when there is none. With the wait lock held.
const ModalLoop* innermostModalLoop();

} // namespace os2::pm
