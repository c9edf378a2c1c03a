#pragma once
/// The thread that unpacks the selected packages. It touches no window, and stops at its next callback once its
/// exitRequest is set.

#include "rtl/archive/format.h"
#include "rtl/helpers/system/thr.h"

/// Starts it on the record in G_DvkGlobals.
BOOL dvkStartInstallThread();

/// Sets G_DvkGlobals.installed when it gets to its end. It always reports with guiInstallEnded, unless it is killed.
void dvkInstallThread(PTHREADINFO info);

int dvkUnpackCallback(short action, short value, DVFileHeader* header);
