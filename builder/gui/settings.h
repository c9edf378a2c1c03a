#pragma once
/// What the builder keeps in the user profile.

#include <os2/types.h>

#include <string>

namespace settings {

/// Also shows the frame, whether or not a position is stored.
void restoreWindowPosition(HWND frame);
void saveWindowPosition(HWND frame);

/// In percent of the main window's width.
LONG splitPosition();
void saveSplitPosition(LONG position);

/// For the archive's header.
std::string developerName();

} // namespace settings
