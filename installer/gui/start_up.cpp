// The start and the end of the user interface, and what Dorvak sets up for itself on a system.

#include "installer/engine/globals.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/gui.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"
#include "installer/gui/status_window.h"
#include "installer/gui/worker_link.h"
#include "rtl/helpers/controls/cctl_tooltip.h"
#include "rtl/helpers/controls/txv.h"

#include <os2/codepages.h>
#include <os2/desktop.h>
#include <os2/files.h>
#include <os2/profiles.h>

#include <utility>

namespace {

// The launcher of a self-extracting program finds Dorvak through this entry of the user profile.
constexpr PCSZ LocationApplication = "Dorvak";
constexpr PCSZ LocationKey = "Path";

constexpr PCSZ Desktop = "<WP_DESKTOP>";
// The other objects are placed in this folder by default, so it must be created before them.
constexpr PCSZ OwnFolder = "<DORVAK_FOLDER>";
/// Dorvak counts as set up while this object exists.
constexpr PCSZ OwnProgram = "<DORVAK_EXE>";

#ifdef __clang__
// The version is a string literal, which the compiler joins to the name before it. Clang is asked
// for first because it defines __VERSION__ as well.
constexpr PCSZ BuildTool = "Clang " __clang_version__;
#else
constexpr PCSZ BuildTool = "GCC " __VERSION__;
#endif

// Windows and their messages need this queue, so it is created before all else and destroyed after
// the worker link and the help.
HMQ G_queue = NULLHANDLE;

void recordLocation()
{
    PrfWriteProfileString(HINI_USERPROFILE, LocationApplication, LocationKey, G_DvkGlobals.programDirectory.c_str());
}

/// False when another copy is recorded and the user wants it to stay so.
bool checkLocation()
{
    const std::string recorded = os2::profileString(HINI_USERPROFILE, LocationApplication, LocationKey);
    // No entry at all raises no question; createOwnObjects makes one during the set-up. Case is
    // ignored because OS/2 does not distinguish it in file names.
    if (recorded.empty() || os2::equalIgnoringCase(recorded, G_DvkGlobals.programDirectory))
        return true;
    if (guiTextDialog(msg::Warning, msg::InstalledElsewhere, true, {recorded}) != DID_OK)
        return false;
    recordLocation();
    return true;
}

// An object with the same OBJECTID is replaced, so the set-up can be repeated over what an earlier
// one left. The result is null on failure.
HOBJECT createObject(PCSZ className, PCSZ title, const std::string& setup, PCSZ location = OwnFolder)
{
    return WinCreateObject(className, title, setup.c_str(), location, CO_REPLACEIFEXISTS);
}

// The guide is a program object that starts VIEW.EXE with the INF file as its parameter. The file
// has no path and relies on the start-up directory. A failure is not reported to the caller.
void createGuide(PCSZ title, PCSZ file, PCSZ objectId)
{
    createObject("WPProgram", title,
                 os2::format("EXENAME=VIEW.EXE;PROGTYPE=PM;PARAMETERS=%s;STARTUPDIR=%s;OBJECTID=%s;", file,
                             G_DvkGlobals.programDirectory.c_str(), objectId));
}

// Only the folder and the program object decide the result; the guides and the shadow are extras
// whose failure goes unmentioned.
bool createOwnObjects()
{
    const PCSZ directory = G_DvkGlobals.programDirectory.c_str();

    const HOBJECT folder = createObject("WPFolder", "Dorvak", os2::format("OBJECTID=%s;", OwnFolder), Desktop);
    if (!folder)
        return false;
    WinSetObjectData(folder, "OPEN=DEFAULT");

    if (!createObject("WPProgram", "Dorvak",
                      os2::format("ASSOCFILTER=*.DVK;ASSOCTYPE=Dorvak Archive;EXENAME=%s;PROGTYPE=PM;STARTUPDIR=%s;"
                                  "OBJECTID=%s;",
                                  G_DvkGlobals.programPath.c_str(), directory, OwnProgram)))
        return false;
    // Waits until the program object exists, so that a failure above leaves the recorded location
    // as it was.
    recordLocation();

    createGuide("Dorvak User's Guide", "DVK_USER.INF", "<DORVAK_USERGUIDE>");
    createGuide("Dorvak Programmer's Guide and Reference", "DVK_PROG.INF", "<DORVAK_PROGGUIDE>");
    createObject("WPShadow", "readme.txt", os2::format("SHADOWID=%s\\readme.txt;", directory));
    return true;
}

/// Dorvak keeps dorvak.ini and its database beside its program, so a copy in a directory that takes no new file
/// could be set up but never used.
APIRET probeProgramDirectory()
{
    const std::string probe = G_DvkGlobals.programDirectory + "\\dorvak.$$$";
    HFILE file = NULLHANDLE;
    // Both a new and an existing file will do, so a probe file left behind earlier does not count
    // as an error.
    const APIRET error =
        DosOpen(probe.c_str(), &file, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_WRITEONLY);
    // The file must be closed before DosDelete, which refuses a file that is still open.
    if (error == NO_ERROR) {
        DosClose(file);
        DosDelete(probe.c_str());
    }
    return error;
}

// Whatever happens here, guiInitialize ends the start afterwards. A directory that cannot be
// written to sets G_DvkGlobals.failed; a user who declines does not.
void setUp()
{
    guiEndPleaseWait();
    if (const APIRET error = probeProgramDirectory()) {
        dvkMessageBox(msg::Error, msg::ProgramDirectoryNotWritable, MB_OK | MB_ERROR,
                      {G_DvkGlobals.programDirectory, dvkSystemText(error)});
        G_DvkGlobals.failed = true;
        return;
    }
    if (guiTextDialog(msg::FirstStartTitle, msg::FirstStart, true, {DorvakVersion}) != DID_OK)
        return;
    if (createOwnObjects())
        dvkMessageBox(msg::Dorvak, msg::SetUp, MB_OK | MB_INFORMATION);
    else
        guiMessageBox("Dorvak", "An error occured creating the Dorvak WPS objects.", MB_OK | MB_ERROR);
}

} // namespace

// False means that the caller should not go on, which need not be an error: it is also the result
// after a set-up or when the user declines to replace the recorded location.
bool guiInitialize()
{
    G_queue = WinCreateMsgQueue(G_DvkGlobals.hab);
    if (!G_queue)
        return false;
    guiLoadSettings();
    guiLoadSharedResources();
    guiBeginPleaseWait();
    // A window class must be registered before the first window of that class is created.
    txvRegisterTextView(G_DvkGlobals.hab);
    ctlRegisterTooltip(G_DvkGlobals.hab);
    // Dorvak can work without its help, so this is only a warning.
    if (!guiCreateHelp())
        dvkMessageBox(msg::Error, msg::NoHelp, MB_OK | MB_WARNING);

    if (!checkLocation())
        return false;
    // The desktop is asked for first, because without the Workplace Shell no object is found at
    // all. That must not pass for a first start, as no objects could be created then.
    if (WinQueryObject(Desktop) && !WinQueryObject(OwnProgram)) {
        setUp();
        return false;
    }
    // Opened last, when nothing can end the start any more.
    guiOpenWorkerLink();
    return true;
}

// The worker link and the help are taken down while the message queue still exists, and the icons
// go last.
void guiTerminate()
{
    guiCloseWorkerLink();
    guiDestroyHelp();
    WinDestroyMsgQueue(std::exchange(G_queue, NULLHANDLE));
    guiReleaseSharedResources();
}

void guiShowProductInfo(HWND owner, bool databaseIsEmpty)
{
    // __DATE__ is the day on which this source file was compiled. Both texts are given the same
    // four parameters.
    guiTextDialog(msg::ProductInfoTitle, databaseIsEmpty ? msg::EmptyDatabase : msg::ProductInfo, false,
                  {DorvakVersion, __DATE__, BuildTool, std::to_string(WinQueryCp(HMQ_CURRENT))}, owner);
}
