/*
 * Runs a thread with its own message queue and object window that fills lists and containers for
 * the main thread. postRequest hands it a heap-allocated request; accept puts it in the backlog,
 * workOff runs the handler from the table and posts the reply, numbered one higher, to the
 * requester. Requests point to records that both threads use, so the main thread calls
 * awaitRequests before a command changes them, and stopObjectThread before it destroys the
 * windows.
 */
#include "builder/gui/object_thread.h"

#include "builder/gui/confirm_path.h"
#include "resources/dvcpm/ids.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>
#include <os2/dialogs.h>
#include <os2/resources.h>

#include <map>
#include <memory>
#include <utility>

namespace {

constexpr PCSZ ObjectClass = "ObjClass";
constexpr PCSZ ContainerFont = "10.Helv";
constexpr ULONG StackSize = 20960;

/// Returns the reply's mp1.
using Handler = MPARAM (*)(const OBJREQUEST& request);

template <class Element>
MPARAM fillElements(const OBJREQUEST& request)
{
    const SCList<Element>& elements = std::get<const SCPckTag*>(request.object)->list<Element>();
    // Ids start at 1 and positions at 0, so position 2 shows element 3. The text is a temporary
    // that lives to the end of the statement, which is why the message is sent and not posted.
    for (LONG position = 0; position < elements.count(); ++position)
        if (const Element* element = elements.get(static_cast<USHORT>(position + 1)))
            WinSendMsg(request.target, LM_INSERTITEM, MPFROMLONG(position), MPFROMP(element->write(false).c_str()));
    return elements.count();
}

MPARAM fillPackages(const OBJREQUEST& request)
{
    viewFillPackages(request.target, std::get<NewPackages>(request.object));
    return 0;
}

MPARAM updatePackage(const OBJREQUEST& request)
{
    viewUpdatePackage(request.target, *request.package, *request.packageRow, true);
    return 0;
}

MPARAM fillFiles(const OBJREQUEST& request)
{
    if (request.emptyFirst)
        viewRemoveRecords(request.target, nullptr, 0);
    viewFillFiles(request.target, *std::get<const FileList*>(request.object));
    return 0;
}

MPARAM fillPages(const OBJREQUEST& request)
{
    const SCBodyTag* body = std::get<const SCBodyTag*>(request.object);
    std::vector<const SCPageTag*> pages;
    for (USHORT id = 1; const SCPageTag* page = body->getPage(id); ++id)
        pages.push_back(page);
    viewFillPages(request.target, pages);
    return 0;
}

std::string directoryOf(const std::string& fullName)
{
    // Keeps the last backslash: C:\APP\BIN\A.EXE gives C:\APP\BIN\. Without a backslash npos + 1
    // wraps to 0 and the result is empty.
    return fullName.substr(0, fullName.rfind('\\') + 1);
}

MPARAM addFiles(const OBJREQUEST& request)
{
    const FileNames& names = std::get<FileNames>(request.object);
    if (names.empty())
        return PathCancelled;
    std::string installPath = directoryOf(names.front());
    installPath.erase(0, installPath.find('\\') + 1);
    if (WinDlgBox(HWND_DESKTOP, request.requester, fnwpConfirmPathDlg, NULLHANDLE, id::confirmPath::Dialog,
                  &installPath) != PathConfirmed)
        return PathCancelled;

    PACKAGERECORD& package = *request.package;
    FileList added;
    for (const std::string& name : names) {
        const std::string directory = directoryOf(name);
        added.push_back({name.substr(directory.size()), directory, installPath, doshQueryPathSize(name.c_str())});
        package.size += added.back().size;
    }
    // The rows come first, because splice empties `added`. It moves the list's nodes without
    // copying, so pointers from rows to their file records stay valid.
    viewFillFiles(request.target, added);
    package.files.splice(package.files.end(), added);
    viewUpdatePackage(request.packagesContainer, package, *request.packageRow, true);
    return PathConfirmed;
}

MPARAM removeFile(const OBJREQUEST& request)
{
    PACKAGERECORD* package = findPackageRecord(*std::get<PackageList*>(request.object), request.packageRow->index);
    if (!package)
        return 0;
    // Taken from the row while it exists. The row goes before the record it points to, and the
    // size is subtracted while the record can still be read.
    const FILERECORD* file = request.fileRow->file;
    package->size -= file->size;
    viewRemoveRecords(request.target, request.fileRow, 1);
    package->files.remove_if([=](const FILERECORD& each) { return &each == file; });
    viewUpdatePackage(request.packagesContainer, *package, *request.packageRow, true);
    return 0;
}

// fnwpObject accepts a request only if it has an entry here. The number after each request is used
// for its reply and must not name another request.
const std::map<ULONG, Handler> Handlers = {
    {OWM_FILLCONFIGSYS, fillElements<SCConfigSysAttr>},
    {OWM_FILLCREATEOBJECT, fillElements<SCCreateObjectAttr>},
    {OWM_FILLREGISTERCLASS, fillElements<SCRegisterClassAttr>},
    {OWM_FILLREPLACECLASS, fillElements<SCReplaceClassAttr>},
    {OWM_FILLREQUIRES, fillElements<SCRequiresAttr>},
    {OWM_FILLEXECUTE, fillElements<SCExecuteAttr>},
    {OWM_FILLCLEARPROFILE, fillElements<SCClearProfileAttr>},
    {OWM_FILLWRITEPROFILE, fillElements<SCWriteProfileAttr>},
    {OWM_FILLPACKAGES, fillPackages},
    {OWM_UPDATEPACKAGE, updatePackage},
    {OWM_FILLFILES, fillFiles},
    {OWM_ADDFILES, addFiles},
    {OWM_REMOVEFILE, removeFile},
    {OWM_FILLPAGES, fillPages},
};

void setUpViews(HWND mainClient, CNRVIEW* packages, CNRVIEW* files)
{
    for (const CNRVIEW* view : {packages, files})
        winhSetFontParam(view->container, ContainerFont);
    viewSetupPackages(packages->container, packages);
    viewSetupFiles(files->container, files);
    WinPostMsg(mainClient, OWM_INITDONE);
}

void workOff(const OBJTHREADDATA& data, const QMSG& message)
{
    if (message.msg == OWM_INIT)
        setUpViews(data.mainClient, pointerFrom<CNRVIEW>(message.mp1), pointerFrom<CNRVIEW>(message.mp2));
    else if (message.msg == OWM_NOP)
        DosPostEventSem(static_cast<HEV>(message.mp1));
    else {
        // Takes over what postRequest allocated, so the request is freed here after its handler
        // has run.
        const std::unique_ptr<OBJREQUEST> request(pointerFrom<OBJREQUEST>(message.mp1));
        WinPostMsg(request->requester, message.msg + 1, Handlers.at(message.msg)(*request));
    }
}

/// The loop of the path dialog dispatches too, and what it brings must wait its turn.
MRESULT accept(OBJTHREADDATA& data, const QMSG& message)
{
    // While a handler's dialog dispatches messages, a nested call finds busy set and only queues.
    // The outer call works that entry off later, which keeps the order of arrival.
    data.backlog.push_back(message);
    if (data.busy.exchange(true))
        return 0;
    for (; !data.backlog.empty(); data.backlog.pop_front())
        workOff(data, data.backlog.front());
    data.busy = false;
    return 0;
}

} // namespace

MRESULT fnwpObject(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == OWM_INIT || msg == OWM_NOP || Handlers.contains(msg))
        return accept(*os2::windowData<OBJTHREADDATA>(hwnd), {hwnd, msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void objectThread(OBJTHREADDATA& data)
{
    data.busy = true;
    data.started = data.ended = false;
    data.anchorBlock = WinInitialize();
    data.queue = WinCreateMsgQueue(data.anchorBlock);
    WinRegisterClass(ObjectClass, fnwpObject, CS_SIZEREDRAW, sizeof(PVOID));
    data.window =
        WinCreateWindow(HWND_OBJECT, ObjectClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, id::ObjectWindow);
    WinSetWindowPtr(data.window, QWL_USER, &data);

    // mainClient is valid only after this. stopObjectThread posts the same semaphore, so a start
    // that fails doesn't leave the thread waiting.
    DosWaitEventSem(data.mainWindowReady, SEM_INDEFINITE_WAIT);
    data.started = true;
    WinPostMsg(data.mainClient, OWM_OBJECTHWND, data.window);
    WinCancelShutdown(data.queue, TRUE);
    data.busy = false;
    // Whoever stopped the thread before it had a window could not post WM_QUIT.
    if (data.stopping)
        WinPostMsg(data.window, WM_QUIT);
    for (QMSG message{}; WinGetMsg(&message);)
        WinDispatchMsg(&message);

    WinDestroyWindow(data.window);
    WinDestroyMsgQueue(data.queue);
    WinTerminate(data.anchorBlock);
    data.ended = true;
    DosPostEventSem(data.endEvent);
}

TID startObjectThread(OBJTHREADDATA& data)
{
    DosCreateEventSem(nullptr, &data.endEvent, FALSE);
    const auto body = [&data] { objectThread(data); };
    if (DosCreateThread(&data.thread, body, StackSize) != NO_ERROR)
        data.thread = 0;
    return data.thread;
}

void stopObjectThread(OBJTHREADDATA& data)
{
    if (const TID thread = std::exchange(data.thread, 0)) {
        // Set before the window is read: if there is no window yet, the thread finds the flag
        // after creating one and posts WM_QUIT itself.
        data.stopping = true;
        if (const HWND window = data.window)
            WinPostMsg(window, WM_QUIT);
        DosPostEventSem(data.mainWindowReady);
        // Its last requests still send to this thread's windows.
        WinWaitEventSem(data.endEvent, SEM_INDEFINITE_WAIT);
        DosWaitThread(thread);
    }
    DosCloseEventSem(std::exchange(data.endEvent, NULLHANDLE));
}

void postRequest(HWND objectWindow, ULONG message, OBJREQUEST request)
{
    // On a successful post the object thread owns the request. If the post fails it is deleted
    // here, and no reply comes.
    const auto* posted = new OBJREQUEST(std::move(request));
    if (!objectWindow || !WinPostMsg(objectWindow, message, MPFROMP(posted)))
        delete posted;
}

void awaitRequests(HWND objectWindow)
{
    HEV done = NULLHANDLE;
    DosCreateEventSem(nullptr, &done, FALSE);
    // OWM_NOP is worked off after all that was posted before it, so its semaphore marks the end of
    // that work. WinWaitEventSem lets this thread answer messages the handlers send to its
    // windows; a plain wait would block both threads. It must not run on the object thread, which
    // would wait for itself.
    if (objectWindow && WinPostMsg(objectWindow, OWM_NOP, done))
        WinWaitEventSem(done, SEM_INDEFINITE_WAIT);
    DosCloseEventSem(done);
}
