/*
 * Acquires what the builder needs in a fixed order, runs the main window's loop and releases
 * everything again. run() stores each handle in an APPDATA that runBuilder() owns, so shutDown()
 * reaches whatever was there when run() returned or trapped. The semaphore and the texts come
 * before the object thread starts.
 */
#include "builder/dvcpm.h"

#include "builder/gui/main_window.h"
#include "builder/gui/texts.h"
#include "rtl/helpers/system/exc.h"

#include <os2/console.h>
#include <os2/resources.h>

namespace {

constexpr PCSZ MainWindowSemaphore = "\\SEM32\\THREAD1\\MAINWNDINITIALIZED";

/// What must be released after a trap too.
struct APPDATA {
    HAB anchorBlock = NULLHANDLE;
    HMQ queue = NULLHANDLE;
    OBJTHREADDATA objectThread;
};

BuilderExit run(APPDATA& app)
{
    app.anchorBlock = WinInitialize();
    if (!app.anchorBlock)
        return BuilderExit::NoPresentationManager;
    if (DosCreateEventSem(MainWindowSemaphore, &app.objectThread.mainWindowReady, FALSE) != NO_ERROR)
        return BuilderExit::NoSemaphore;
    loadTexts(G_Texts);
    startObjectThread(app.objectThread);
    app.queue = WinCreateMsgQueue(app.anchorBlock);
    if (!app.queue)
        return BuilderExit::NoMessageQueue;
    mainWindowLoop(app.anchorBlock, app.objectThread.mainWindowReady, app.objectThread);
    if (!os2::hasDisplay())
        os2::printError("DVCPM needs a display. Start it on a desktop or set DISPLAY, or pack with dvktool.\n");
    return BuilderExit::Done;
}

void shutDown(APPDATA& app)
{
    // The thread ends before the queue and the semaphore go. The anchor block, with which the
    // queue was made, goes last.
    stopObjectThread(app.objectThread);
    WinDestroyMsgQueue(app.queue);
    DosCloseEventSem(app.objectThread.mainWindowReady);
    WinTerminate(app.anchorBlock);
}

} // namespace

BuilderExit runBuilder()
{
    // Lives outside the guarded call, so that the handles gathered before a trap are still at hand
    // for shutDown().
    APPDATA app;
    BuilderExit result = BuilderExit::Done;
    excGuard([&] { result = run(app); });
    shutDown(app);
    return result;
}
