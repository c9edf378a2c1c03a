/*
 * Runs the installer from start-up to exit code. dvkMain installs the trap and terminate handlers,
 * notes the program's paths, opens the window system and the profile, and releases them after
 * runWithWindows. That function turns what work returns, traps or throws into an exit code and,
 * where needed, an error box. work browses the database or processes the archive that was named,
 * then conclude reports the outcome. The steps share their results through G_DvkGlobals, whose
 * failed flag decides between ExitDone and ExitFailed.
 */
#include "installer/dorvak.h"

#include "installer/archive_run.h"
#include "installer/engine/dvk_environment.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/fe_rexx.h"
#include "installer/engine/globals.h"
#include "installer/gui/gui.h"
#include "installer/gui/status_window.h"
#include "rtl/helpers/system/exc.h"
#include "rtl/helpers/window/winh.h"

#include <os2/console.h>
#include <os2/resources.h>
#include <os2/system.h>

namespace {

constexpr PCSZ SingleInstanceSemaphore = "\\SEM32\\DORVAK\\ONEINST.SEM";

/// Makes an object the program's own for a scope.
template <class T>
class Global {
public:
    // The pointer is held by reference, so that the destructor can reset the very variable that
    // was set here.
    Global(T*& pointer, std::unique_ptr<T> object) : m_pointer(pointer), m_object(std::move(object))
    {
        m_pointer = m_object.get();
    }
    Global(const Global&) = delete;
    // This body runs before the members are destroyed, so the global pointer is already null while
    // the object's own destructor runs.
    ~Global() { m_pointer = nullptr; }

private:
    T*& m_pointer;
    std::unique_ptr<T> m_object;
};

void showInternalError(const BSString& text)
{
    guiMessageBox("Dorvak: Internal Error", text, MB_CANCEL | MB_WARNING);
}

// For C:\APPS\DVK.EXE the directory is C:\APPS, without a trailing backslash, so whatever is
// appended to it must begin with one. The profile, the database and the messages are all found
// through these paths.
void notePaths(const BSString& programPath)
{
    G_DvkGlobals.programPath = programPath;
    G_DvkGlobals.programDirectory = programPath.substr(0, programPath.rfind('\\'));
    G_messageFile = G_DvkGlobals.programDirectory + "\\dorvak.tmf";
}

/// The semaphore is held until the process ends.
void requireSingleInstance()
{
    // Any return code but NO_ERROR counts as a running instance. The handle is not kept, as the
    // system closes it when the process ends.
    if (HMTX semaphore; DosCreateMutexSem(SingleInstanceSemaphore, &semaphore, TRUE) != NO_ERROR) {
        dvkMessageBox(msg::Error, msg::AlreadyRunning, MB_CANCEL | MB_WARNING);
        // runWithWindows ends on this without another message, since the user has just been told.
        throw BSCancelExcpt();
    }
}

void browse()
{
    dvkReadEnvironment();
    // Depends on the environment having been read first. With no packages there is nothing to
    // list, so the product information takes the place of the database window.
    if (G_pDatabase->packages().empty()) {
        guiEndPleaseWait();
        guiShowProductInfo(HWND_DESKTOP, true);
    } else if (!guiDatabaseWindow()) {
        dvkNoteFailure();
    } else if (!os2::hasDisplay()) {
        os2::printError("The browser needs a display. Start Dorvak on a desktop, or set DISPLAY.\n");
    }
}

// Joins up to three sentences with blanks: the outcome, the created objects, and the changes to
// CONFIG.SYS or the classes. It is empty when none applies.
BSString summary()
{
    const DvkGlobals& run = G_DvkGlobals;
    BSString text;
    const auto add = [&](msg::Id message, const msg::Parameters& parameters = {}) {
        text += (text.empty() ? "" : " ") + dvkMessage(message, parameters);
    };

    if (run.removingOnly)
        add(run.failed ? msg::DeinstalledWithErrors : msg::Deinstalled);
    else if (run.installed)
        add(run.failed ? msg::InstalledWithErrors : msg::Installed);
    if (run.installed && run.objectsCreated)
        add(msg::ObjectsCreated);

    // The case of both changes must come first, or one of the single cases would hide it. A backup
    // is named only when there is one.
    if (run.configSysChanged && run.classesChanged)
        add(msg::ConfigSysAndClassesChanged);
    else if (run.classesChanged)
        add(msg::ClassesChanged);
    else if (run.configSysChanged && run.configSysBackup.notEmpty())
        add(msg::ConfigSysChanged, {run.configSysBackup});
    else if (run.configSysChanged)
        add(msg::ConfigSysChangedByProgram);
    return text;
}

void conclude()
{
    // A run that neither installed nor removed anything, such as plain browsing, ends without a
    // message.
    if (!G_DvkGlobals.installed && !G_DvkGlobals.deinstalled)
        return;
    // The text can be empty, for example when packages were removed in a run that is not marked as
    // removing only and nothing else changed.
    if (const BSString text = summary(); text.notEmpty())
        guiMessageBox("Dorvak", text, MB_OK | MB_INFORMATION);

    // A changed CONFIG.SYS needs a restart of the whole system anyway.
    if (G_DvkGlobals.classesChanged && !G_DvkGlobals.configSysChanged &&
        dvkMessageBox(msg::RestartDesktopTitle, msg::RestartDesktop, MB_YESNO | MB_QUERY) == MBID_YES &&
        winhResetWPS(G_DvkGlobals.hab) != WINH_RESET_DONE)
        dvkErrorBox(msg::Error, msg::DesktopNotRestarted);
}

void work(const std::vector<std::string>& arguments)
{
    // Both globals stay set until conclude has returned. They are destroyed in reverse order, the
    // REXX object before the database.
    const Global database(G_pDatabase, std::make_unique<FEDatabase>(G_DvkGlobals.hab, G_DvkGlobals.programDirectory));
    const Global rexx(G_pRexx, std::make_unique<FERexx>());
    if (arguments.size() < 2)
        browse();
    else
        dvkProcessArchive(arguments[1].c_str());
    conclude();
}

void recoverFromTrap()
{
    dvkNoteFailure();
    // The installation thread must have ended before the message box, or it could go on working
    // while the user reads.
    thrKill(&G_DvkGlobals.installThread);
    thrWaitEnd(&G_DvkGlobals.installThread);
    dvkMessageBox(msg::Problem, msg::Trap, MB_CANCEL | MB_WARNING);
}

/// Deletes the entry if the exception asks for that, and returns what to tell the user.
BSString resolve(const FEDatabaseExcpt& error)
{
    if (error.code == FEDatabaseExcpt::KeepEntry)
        return error.description;
    try {
        // Constructing the database with the name of the affected package is what deletes the
        // entry; the object itself is not used. If that fails too, the user gets both
        // descriptions.
        const FEDatabase repaired(G_DvkGlobals.hab, G_DvkGlobals.programDirectory, error.affectedPackage.c_str());
    } catch (const FEDatabaseExcpt& second) {
        return error.description + '\n' + second.description;
    }
    return error.description + "\nThe offending database entry has been deleted. Please restart Dorvak.";
}

int runWithWindows(const std::vector<std::string>& arguments)
{
    BSString error;
    try {
        // A false result need not be an error: the failed flag tells a start-up that went wrong
        // from one that has merely finished its work.
        if (!guiInitialize())
            return G_DvkGlobals.failed ? ExitFailed : ExitAtStartUp;
        requireSingleInstance();
        if (excGuard([&] { work(arguments); }) != 0)
            recoverFromTrap();
        return G_DvkGlobals.failed ? ExitFailed : ExitDone;
    } catch (const BSCancelExcpt&) {
        return ExitFailed;
    } catch (const FEDatabaseExcpt& failure) {
        error = resolve(failure);
    } catch (const BSExcptBase& failure) {
        error = failure.description;
    }
    // Reached only from the last two handlers. The wait notice is closed before the error box
    // appears.
    guiEndPleaseWait();
    guiSetStatus(InstallStep::Done);
    showInternalError(error);
    return ExitFailed;
}

} // namespace

int dvkMain(const std::vector<std::string>& arguments)
{
    // Comes first, so that a trap in any later step is already logged.
    excRegisterHooks(dvkOpenTrapLog, nullptr, nullptr, TRUE);
    std::set_terminate(dvkTerminateHandler);
    // Has the system return hard errors, such as an empty drive, as error codes instead of showing
    // its own popup.
    DosError(FERR_DISABLEHARDERR);

    notePaths(arguments.front());
    G_DvkGlobals.hab = WinInitialize();
    if (!G_DvkGlobals.hab)
        return ExitFailed;
    G_DvkGlobals.profile = PrfOpenProfile((G_DvkGlobals.programDirectory + "\\dorvak.ini").c_str());

    const int exitCode = runWithWindows(arguments);

    // Released in the reverse order of start-up; the anchor block goes last because the windows
    // depend on it.
    PrfCloseProfile(G_DvkGlobals.profile);
    guiTerminate();
    WinTerminate(G_DvkGlobals.hab);
    return exitCode;
}

std::FILE* dvkOpenTrapLog()
{
    std::FILE* const log = excOpenLog("dvktrap.log", "Dorvak trap message");
    if (log)
        std::fprintf(log,
                     "-------------------------------------------------------\n"
                     "\n"
                     "An internal error occurred in Dorvak.\n"
                     "Please contact the author so that this error may be removed\n"
                     "in future Dorvak versions. The author's e-mail address may\n"
                     "be obtained from the Dorvak User Guide. Please supply this\n"
                     "file (?:\\DVKTRAP.LOG) with your e-mail and describe as\n"
                     "exactly as possible the conditions under which the error\n"
                     "occured.\n"
                     "\n"
                     "Running Dorvak version: %s built Nov 25 2000\n",
                     DorvakVersion);
    return log;
}

void dvkTerminateHandler()
{
    showInternalError("An unexpected exception was caught. Dorvak has to end.");
    // A terminate handler must not return. This ends the process without running exit handlers or
    // static destructors.
    std::_Exit(ExitFailed);
}
