#pragma once
/// The wizard's CONFIGURE page: which kinds of change to the system are allowed, and the CID file.

#include <os2/types.h>

/// Checks the boxes of the kinds that are allowed. Those of the `offered` CONFIG_* kinds that the packages to install
/// have are enabled.
void guiShowConfigFlags(HWND pageDialog, ULONG offered);
/// The other way round, after a click.
void guiTakeConfigFlags(HWND pageDialog);

/// Asks for a name and writes the present choices to that file.
void guiCreateCIDFile(HWND owner);
