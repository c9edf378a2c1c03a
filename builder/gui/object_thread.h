#pragma once
/// The thread that fills the containers and list boxes. Its object window works off posted requests in their order.
/// There are no locks: whoever posts a request leaves what it names alone until the reply, or calls awaitRequests().

#include "builder/gui/views.h"

#include <os2/semaphores.h>

#include <atomic>
#include <deque>
#include <variant>

/// mp1 the packages' CNRVIEW, mp2 the files'.
constexpr ULONG OWM_INIT = WM_USER + 1111;
constexpr ULONG OWM_INITDONE = OWM_INIT + 1;
/// To the main window once the thread runs; mp1 the object window.
constexpr ULONG OWM_OBJECTHWND = WM_USER + 1113;
/// Has no reply; posts the event semaphore in mp1, if there is one.
constexpr ULONG OWM_NOP = WM_USER + 1114;

// The requests for postRequest(). Each is answered with the message that follows it.

// `target` is a list box and `object` the package; the reply's mp1 is the number of elements.
constexpr ULONG OWM_FILLCREATEOBJECT = WM_USER + 1115;
constexpr ULONG OWM_FILLCREATEOBJECTDONE = OWM_FILLCREATEOBJECT + 1;
constexpr ULONG OWM_FILLREGISTERCLASS = WM_USER + 1117;
constexpr ULONG OWM_FILLREGISTERCLASSDONE = OWM_FILLREGISTERCLASS + 1;
constexpr ULONG OWM_FILLREPLACECLASS = WM_USER + 1119;
constexpr ULONG OWM_FILLREPLACECLASSDONE = OWM_FILLREPLACECLASS + 1;
constexpr ULONG OWM_FILLREQUIRES = WM_USER + 1121;
constexpr ULONG OWM_FILLREQUIRESDONE = OWM_FILLREQUIRES + 1;
constexpr ULONG OWM_FILLEXECUTE = WM_USER + 1123;
constexpr ULONG OWM_FILLEXECUTEDONE = OWM_FILLEXECUTE + 1;
constexpr ULONG OWM_FILLCLEARPROFILE = WM_USER + 1125;
constexpr ULONG OWM_FILLCLEARPROFILEDONE = OWM_FILLCLEARPROFILE + 1;
constexpr ULONG OWM_FILLWRITEPROFILE = WM_USER + 1127;
constexpr ULONG OWM_FILLWRITEPROFILEDONE = OWM_FILLWRITEPROFILE + 1;
constexpr ULONG OWM_FILLCONFIGSYS = WM_USER + 1133;
constexpr ULONG OWM_FILLCONFIGSYSDONE = OWM_FILLCONFIGSYS + 1;

/// Appends the NewPackages in `object`.
constexpr ULONG OWM_FILLPACKAGES = WM_USER + 1129;
constexpr ULONG OWM_FILLPACKAGESDONE = OWM_FILLPACKAGES + 1;
/// Shows `package` in `packageRow`.
constexpr ULONG OWM_UPDATEPACKAGE = WM_USER + 1131;
constexpr ULONG OWM_UPDATEPACKAGEDONE = OWM_UPDATEPACKAGE + 1;
/// Appends the FileList in `object`.
constexpr ULONG OWM_FILLFILES = WM_USER + 1135;
constexpr ULONG OWM_FILLFILESDONE = OWM_FILLFILES + 1;
/// Asks for an install path and adds the FileNames in `object` to `package`; the reply's mp1 says whether it did.
constexpr ULONG OWM_ADDFILES = WM_USER + 1137;
constexpr ULONG OWM_ADDFILESDONE = OWM_ADDFILES + 1;
/// Removes the file of `fileRow` from the package of `packageRow`; `object` is the PackageList.
constexpr ULONG OWM_REMOVEFILE = WM_USER + 1139;
constexpr ULONG OWM_REMOVEFILEDONE = OWM_REMOVEFILE + 1;
/// Appends the pages of the body in `object`.
constexpr ULONG OWM_FILLPAGES = WM_USER + 1141;
constexpr ULONG OWM_FILLPAGESDONE = OWM_FILLPAGES + 1;

using NewPackages = std::vector<const PACKAGERECORD*>;
/// Full paths.
using FileNames = std::vector<std::string>;

struct OBJREQUEST {
    HWND requester = NULLHANDLE;
    /// The list box or container to change.
    HWND target = NULLHANDLE;
    std::variant<const SCPckTag*, const SCBodyTag*, NewPackages, const FileList*, FileNames, PackageList*> object;
    /// Where `packageRow` is shown, when the target is the file container.
    HWND packagesContainer = NULLHANDLE;
    PACKAGERECORD* package = nullptr;
    PackageRow* packageRow = nullptr;
    FileRow* fileRow = nullptr;
    /// For OWM_FILLFILES.
    bool emptyFirst = false;
};

/// postRequest(object, OWM_FILLPAGES, {page, container, &body})
void postRequest(HWND objectWindow, ULONG message, OBJREQUEST request);
/// Returns when all that was posted so far has been worked off. The replies are then in the requesters' queue.
void awaitRequests(HWND objectWindow);

/// What the main thread shares with the object thread.
struct OBJTHREADDATA {
    /// Set before `mainWindowReady` is posted.
    HWND mainClient = NULLHANDLE;
    HEV mainWindowReady = NULLHANDLE;

    HAB anchorBlock = NULLHANDLE;
    HMQ queue = NULLHANDLE;
    std::atomic<HWND> window = NULLHANDLE;
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    std::atomic<bool> busy = false;
    /// The request in hand, and those that arrived during it.
    std::deque<QMSG> backlog;

    /// 0 when there is no thread.
    TID thread = 0;
    std::atomic<bool> stopping = false;
    HEV endEvent = NULLHANDLE;
};

/// Returns the thread's id, or 0.
TID startObjectThread(OBJTHREADDATA& data);
/// Returns when the thread, if there is one, has finished its requests and ended.
void stopObjectThread(OBJTHREADDATA& data);

void objectThread(OBJTHREADDATA& data);
MRESULT fnwpObject(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
