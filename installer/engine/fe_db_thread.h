#pragma once
/// The thread that verifies and de-installs packages. It touches no window: all goes through guiDatabaseCallback.

#include "installer/engine/database_events.h"
#include "installer/engine/fe_database.h"
#include "rtl/helpers/system/thr.h"

/// A work order. Its packages must live until the end has been reported.
struct FEDBThreadJob {
    enum Mode : ULONG { Verify = 1, Deinstall = 2 };

    /// Hands the order to a new thread; false while one is running, or when none can be started.
    static bool start(FEDBThreadJob order);
    static bool isRunning();
    /// The thread waits for its callback, so call this only once the end has been answered.
    static void waitForEnd();

    FEDatabase& database;
    FEDBPackageList packages;
    Mode mode;
    ULONG flags; ///< DEINSTALL_*
    HWND notifyWindow;
    HAB anchorBlock = NULLHANDLE;
    FEDBProgress progress{};
};

void datDatabaseThread(PTHREADINFO info);
