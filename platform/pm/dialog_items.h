#pragma once
/// A dialog's items, and the keys by which the user works them.

#include <os2/dialogs.h>

namespace os2::pm {

/// The shown and enabled windows below a dialog, those of its pages included, in the order of the Tab key.
std::vector<HWND> itemsOf(HWND dialog);
std::vector<HWND> pushButtonsOf(HWND dialog);
/// The siblings from the nearest WS_GROUP at or before the item up to the next one.
std::vector<HWND> groupAround(HWND item);
/// NULLHANDLE when nothing takes the focus.
HWND firstTabStop(HWND dialog);

void pressButton(HWND button);

/// Tab, the arrows, Enter, Escape and the mnemonics. Returns whether the key was one of them.
bool handleDialogKey(HWND dialog, const Key& key);

} // namespace os2::pm
