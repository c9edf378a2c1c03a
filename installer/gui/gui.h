#pragma once
/// What the program asks of its user interface. The engine's part is installer/engine/user_interface.h.

#include "installer/engine/user_interface.h"

#include <vector>

class FEDBPackage;

/// False when the program is to end: after the first start, or when the user will not have this copy used.
bool guiInitialize();
void guiTerminate();

void guiShowProductInfo(HWND owner, bool databaseIsEmpty);

/// Runs the wizard; true when the user chose to start the installation.
bool guiMainWindow();

/// Runs the install thread behind its dialog, and returns when that has ended; true when it got to its end.
bool guiInstallDialog();

/// Runs the database browser; false when its window cannot be created.
bool guiDatabaseWindow();

/// Starts the database thread behind its status dialog. `flags` are the DEINSTALL_* of fe_database.h.
bool guiDeinstallPackages(const std::vector<FEDBPackage*>& packages, ULONG flags, bool modal);
