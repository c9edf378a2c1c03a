// The browser's left pane: the installed applications and packages, and the commands that act on them.

#include "installer/engine/fe_database.h"
#include "installer/engine/globals.h"
#include "installer/gui/browser.h"
#include "installer/gui/browser_pane.h"
#include "installer/gui/database_status.h"
#include "installer/gui/deinstall_dialog.h"
#include "installer/gui/gui.h"
#include "installer/gui/record_lists.h"
#include "installer/gui/settings.h"
#include "installer/gui/shared_resources.h"

#include <utility>

namespace {

// Posted by the constructor to its own window, and answered by fill().
constexpr ULONG WM_FILL = WM_USER;

constexpr ULONG TreeView = CV_TREE | CV_ICON | CV_MINI | CA_TREELINE;
// Counted from zero in the constructor's `columns`: icon 0, application 1, name 2, version 3. It
// has to follow when a column is added or moved before it.
constexpr ULONG VersionColumn = 3;
constexpr LONG SplitPosition = 290;

constexpr WINHADJUSTITEM Layout[] = {
    {id::PaneContainer, WINH_SIZEX | WINH_SIZEY},
    {id::ShownAuthor, WINH_SIZEX},
    {id::ShownVersion, WINH_SIZEX},
    {id::ShownDate, WINH_SIZEX},
    {id::ShownTarget, WINH_SIZEX},
    {id::ShownFileCount, WINH_SIZEX},
};

/// A package or an application. The texts lie in a package, which outlives its record.
struct Record : RECORDCORE {
    PCSZ vendor;
    PCSZ application;

    // The rest is zero for an application.
    FEDBPackage* package;
    Record* parent; ///< also while the details view shows no applications
    PCSZ name;
    PCSZ version;
    PCSZ targetPath;
    ULONG fileCount;
    ULONG size;
    CDATE date;
    CTIME time;
    // Built here, since the package has its version as three numbers. The longest text has 3 * 10
    // digits and 2 periods, 32 characters, and the literal's size adds the terminating null.
    char versionText[sizeof "4294967295.4294967295.4294967295"];
};

void describePackage(Record& record, FEDBPackage& package)
{
    const PackageID& id = package.packageID();
    // At most 32 characters are copied. The last byte stays zero from the record's allocation and
    // ends the text.
    os2::format("%u.%u.%u", id.major, id.minor, id.revision).copy(record.versionText, sizeof record.versionText - 1);
    record.hptrIcon = guiPointer(icon::Package);
    record.package = &package;
    record.name = id.package.c_str();
    record.version = record.versionText;
    record.targetPath = package.targetPath.c_str();
    record.fileCount = package.packHeader.fileCount;
    record.size = package.packHeader.origSize;
    cnrhDateTimeDos2Win(&package.installDateTime, &record.date, &record.time);
    package.record = &record;
}

void deinstall(const FEDBPackageList& packages)
{
    const LONG flags = guiConfirmDeinstall(G_browser.frame, packages);
    try {
        // Not modal: the call returns while the thread is still at work, and the results arrive
        // later as WM_PACKAGE_DONE and WM_PACKAGE_REMOVED.
        if (flags != DeinstallCancelled)
            guiDeinstallPackages(packages, flags, false);
    } catch (const BSCancelExcpt&) {
        // The user would rather keep a running program. That ends this de-installation, not the browser.
    }
}

void verify(const FEDBPackageList& packages)
{
    guiVerifyPackages(packages, false);
}

/// Only a package's menu has this command.
void removeEntry(const FEDBPackageList& packages)
{
    // The list must not be empty. For a package's record, packagesOf() gives just that package.
    FEDBPackage& package = *packages.front();
    if (dvkMessageBox(msg::Warning, msg::ConfirmRemoveEntry, MB_YESNO | MB_QUERY, {package.packageID().package}) !=
        MBID_YES)
        return;
    if (APIRET error = NO_ERROR; !G_pDatabase->removePackage(package, &error))
        dvkErrorBox(msg::Error, msg::EntryNotUpdated, {package.id, G_pDatabase->fileName(), dvkSystemText(error)});
}

// Keeps one record for each package and one for each application. They are allocated once, in
// fill(), and then only moved in and out of the container as the view changes: application records
// are in it in the tree view only, package records in both views. The lists, not the container,
// therefore say which records exist. The object is created on WM_INITDLG and deleted by
// BrowserPane::defaultProcedure on WM_DESTROY.
class PackagesPane : public BrowserPane {
public:
    explicit PackagesPane(HWND hwnd);
    ~PackagesPane() override;

    // The window word was set by BrowserPane's constructor and so holds a BrowserPane pointer,
    // which is why the cast goes by way of the base class.
    static PackagesPane& of(HWND hwnd) { return static_cast<PackagesPane&>(*os2::windowData<BrowserPane>(hwnd)); }

    MRESULT fill();
    MRESULT followSelection(const NOTIFYRECORDEMPHASIS& change);
    MRESULT offerMenu(Record* record);
    MRESULT command(ULONG commandId);
    MRESULT showResult(const FEDBPackage& package, bool changed);
    MRESULT remove(FEDBPackage& package);

private:
    static bool showsTree() { return G_browserViews.packages == id::ViewTree; }

    Record& newRecord(const PackageID& id) const;
    void arrange();
    void selectNear(Record* record);
    void showDetails(Record* record);
    Record* firstPackageOf(const Record* application) const;
    FEDBPackageList packagesOf(const Record& subject) const;
    void actOnMenuRecord(void (*action)(const FEDBPackageList&)) const;
    // `inserted` says whether the record is in the container now, which decides the message that
    // frees it.
    void discard(Record* record, std::vector<Record*>& list, bool inserted);

    // In the order of the database.
    std::vector<Record*> m_applications;
    std::vector<Record*> m_packages;
    // The record whose details are on display. Null before the first filling, when there are no
    // packages, and for a moment in remove().
    Record* m_shown = nullptr;
};

PackagesPane::PackagesPane(HWND hwnd)
    : BrowserPane(hwnd, Layout, {id::ApplicationMenu, id::PackageMenu, id::PackagesBackgroundMenu})
{
    const auto column = [](auto field, ULONG title, ULONG type, ULONG alignment) {
        return CNRHFIELDDEF{os2::fieldOffset(field), guiString(title).c_str(), type, alignment};
    };
    const CNRHFIELDDEF columns[] = {
        {os2::fieldOffset(&Record::hptrIcon), "", CFA_BITMAPORICON, CFA_LEFT},
        column(&Record::application, str::Application, CFA_STRING, CFA_LEFT),
        column(&Record::name, str::PackageName, CFA_STRING, CFA_LEFT),
        column(&Record::version, str::Version, CFA_STRING, CFA_RIGHT),
        column(&Record::vendor, str::Vendor, CFA_STRING, CFA_LEFT),
        column(&Record::targetPath, str::TargetPath, CFA_STRING, CFA_LEFT),
        column(&Record::fileCount, str::Files, CFA_ULONG, CFA_RIGHT),
        column(&Record::size, str::Size, CFA_ULONG, CFA_RIGHT),
        column(&Record::date, str::InstallDate, CFA_DATE, CFA_RIGHT),
        column(&Record::time, str::InstallTime, CFA_TIME, CFA_RIGHT),
    };
    guiSetColumns(m_container, columns, VersionColumn, SplitPosition);
    // Posted, not called: filling ends in a message to the files pane, which createPanes loads
    // only after this one.
    WinPostMsg(hwnd, WM_FILL);
}

PackagesPane::~PackagesPane()
{
    // The packages live on without the pane. With null here, a late showResult() or remove() for
    // one of them returns at once.
    for (const Record* record : m_packages)
        record->package->record = nullptr;
}

Record& PackagesPane::newRecord(const PackageID& id) const
{
    auto& record = static_cast<Record&>(*cnrhAllocRecords(m_container, sizeof(Record), 1));
    record.vendor = id.vendor.c_str();
    record.application = id.application.c_str();
    return record;
}

MRESULT PackagesPane::fill()
{
    // The vendor is part of the key, so applications of the same name from two vendors get a
    // record each. The views point into the packages' own texts, which is enough for a map that
    // ends with this method.
    std::map<std::pair<std::string_view, std::string_view>, Record*> applications;
    for (FEDBPackage* package : G_pDatabase->packages()) {
        const PackageID& id = package->packageID();
        // A reference into the map: a new key starts with null, and the assignment below stores
        // the new record for the next package of the same application.
        Record*& application = applications[{id.vendor, id.application}];
        if (!application) {
            application = m_applications.emplace_back(&newRecord(id));
            application->hptrIcon = guiPointer(icon::Application);
        }
        // Allocated only; arrange() puts it into the container.
        Record& record = *m_packages.emplace_back(&newRecord(id));
        record.parent = application;
        describePackage(record, *package);
    }
    arrange();
    return 0;
}

/// Puts the records into the container anew, as the chosen view has them.
void PackagesPane::arrange()
{
    constexpr ULONG Attributes = CRA_RECORDREADONLY | CRA_COLLAPSED;
    // A count of 0 removes all the records. CMA_FREE is left out on purpose, since the same
    // records are inserted again below.
    WinSendMsg(m_container, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_INVALIDATE));
    guiSetContainerView(m_container, showsTree() ? TreeView : DetailsView | CV_MINI);
    // Applications go in first, because the packages name them as parents. Two applications with
    // three packages make five records in the tree and three, all at the top level, in the details
    // view.
    if (showsTree())
        for (Record* record : m_applications)
            cnrhInsertRecords(m_container, nullptr, record, FALSE, record->application, Attributes, 1);
    for (Record* record : m_packages)
        cnrhInsertRecords(m_container, showsTree() ? record->parent : nullptr, record, FALSE, record->name, Attributes,
                          1);
    // The record shown so far may be of the kind that the new view does not have at its top level,
    // so a counterpart is looked for.
    selectNear(m_shown);
}

/// Selects the record of the top level that stands for this one; for null, the first.
void PackagesPane::selectNear(Record* record)
{
    // In the tree, a package is replaced by its application; in the details view, an application
    // by its first package. Null becomes the first package, and in the tree then that package's
    // application. Without any packages it stays null, and the details are cleared.
    if (!record && !m_packages.empty())
        record = m_packages.front();
    if (record && showsTree() && record->package)
        record = record->parent;
    else if (record && !showsTree() && !record->package)
        record = firstPackageOf(record);

    // Before the emphasis is set: the CN_EMPHASIS that this causes then finds the record in
    // m_shown already, and followSelection() does not show it a second time.
    showDetails(record);
    if (record)
        WinSendMsg(m_container, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
}

MRESULT PackagesPane::followSelection(const NOTIFYRECORDEMPHASIS& change)
{
    // The notification also comes when a record loses its selection or when only the cursor moves.
    // Those changes, and one for the record already shown, are passed over.
    if (change.pRecord->flRecordAttr & CRA_SELECTED && change.pRecord != m_shown)
        showDetails(static_cast<Record*>(change.pRecord));
    return 0;
}

void PackagesPane::showDetails(Record* record)
{
    m_shown = record;
    const FEDBPackage* const package = record ? record->package : nullptr;
    // A year of 0 means that no date is recorded, and the field stays blank.
    const bool hasDate = package && package->installDateTime.year != 0;
    WinSetDlgItemText(m_hwnd, id::ShownAuthor, record ? record->vendor : "");
    WinSetDlgItemText(m_hwnd, id::ShownVersion, package ? record->version : "");
    WinSetDlgItemText(m_hwnd, id::ShownDate, hasDate ? guiDateTime(package->installDateTime) : BSString());
    WinSetDlgItemText(m_hwnd, id::ShownTarget, package ? record->targetPath : "");
    WinSetDlgItemText(m_hwnd, id::ShownFileCount, package ? std::to_string(record->fileCount) : "");
    // An application, or no record at all, sends null to the files pane.
    WinSendMsg(G_browser.filesPane, WM_SHOW_PACKAGE, MPFROMP(package));
}

MRESULT PackagesPane::offerMenu(Record* record)
{
    if (record)
        showMenu(record->package ? id::PackageMenu : id::ApplicationMenu, record);
    else
        showMenu(id::PackagesBackgroundMenu, nullptr);
    return 0;
}

Record* PackagesPane::firstPackageOf(const Record* application) const
{
    // The list is in the order of the database, so this is the application's earliest package
    // there. Null tells remove() that the application has none left.
    const auto first = std::ranges::find(m_packages, application, &Record::parent);
    return first == m_packages.end() ? nullptr : *first;
}

FEDBPackageList PackagesPane::packagesOf(const Record& subject) const
{
    FEDBPackageList packages;
    // A package matches itself, an application matches through `parent`. One method thus serves
    // the menus of both kinds.
    for (const Record* record : m_packages)
        if (record == &subject || record->parent == &subject)
            packages.push_back(record->package);
    return packages;
}

MRESULT PackagesPane::command(ULONG commandId)
{
    switch (commandId) {
    case id::ViewTree:
    case id::ViewDetails:
        // The container is rebuilt only for a real change, since chooseView() gives false for the
        // view that is on already.
        if (chooseView(G_browserViews.packages, commandId))
            arrange();
        break;
    case id::DeinstallApplication:
    case id::DeinstallPackage: actOnMenuRecord(deinstall); break;
    case id::VerifyApplication:
    case id::VerifyPackage: actOnMenuRecord(verify); break;
    case id::RemoveEntry: actOnMenuRecord(removeEntry); break;
    }
    return 0;
}

/// A de-installation may have taken the record away while its menu was open.
void PackagesPane::actOnMenuRecord(void (*action)(const FEDBPackageList&)) const
{
    // showMenu() set m_menuRecord, and discard() clears it when it frees that record. During a run
    // the user gets the message and no list is made.
    if (!guiRefuseWhileWorking() && m_menuRecord)
        action(packagesOf(static_cast<const Record&>(*m_menuRecord)));
}

MRESULT PackagesPane::showResult(const FEDBPackage& package, bool changed)
{
    // Declared as a plain PRECORDCORE because CM_INVALIDATERECORD wants an array of such pointers;
    // its address serves as an array of one.
    PRECORDCORE record = static_cast<Record*>(package.record);
    if (!record)
        return 0;
    record->hptrIcon = guiPointer(package.result == FEDBPackage::Failed ? icon::PackageFailed : icon::PackageGood);
    WinSendMsg(m_container, CM_INVALIDATERECORD, MPFROMP(&record), MPFROM2SHORT(1, CMA_ERASE));
    // Sent anew to the files pane, too, since a de-installation can change what belongs to the
    // package. While a run is still going on, `changed` is false.
    if (changed && record == m_shown)
        showDetails(m_shown);
    return 0;
}

// Takes out the package and, if it was the last one, its application, then finds a new selection.
// Say P1 and P2 belong to A, and the details view shows P1: P1 goes, m_shown becomes null, A
// stays, and selectNear(A) picks P2. Had P1 been alone, A would go as well, and
// selectNear(nullptr) would take the first package left.
MRESULT PackagesPane::remove(FEDBPackage& package)
{
    // Cuts the link first, so a second message for the same package finds null and does nothing.
    auto* const record = static_cast<Record*>(std::exchange(package.record, nullptr));
    if (!record)
        return 0;
    // Read now, because discard() frees the record.
    Record* application = record->parent;
    discard(record, m_packages, true);
    if (!firstPackageOf(application))
        discard(std::exchange(application, nullptr), m_applications, showsTree());
    if (!m_shown)
        selectNear(application);
    return 0;
}

void PackagesPane::discard(Record* record, std::vector<Record*>& list, bool inserted)
{
    // Every pointer that the pane holds to the record goes before the record itself. A remaining
    // m_menuRecord would be used by the next menu command or by WM_MENUEND.
    std::erase(list, record);
    if (m_shown == record)
        m_shown = nullptr;
    if (m_menuRecord == record)
        m_menuRecord = nullptr;

    const PRECORDCORE records[] = {record};
    // Removing with CMA_FREE works only for a record in the container. An application in the
    // details view is not in it and is freed directly.
    if (inserted)
        WinSendMsg(m_container, CM_REMOVERECORD, MPFROMP(records), MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE));
    else
        WinSendMsg(m_container, CM_FREERECORD, MPFROMP(records), 1);
}

} // namespace

MRESULT gui_fnwpDBPackages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    // The pointer is not lost: the base constructor stores it in the window. FALSE leaves the
    // focus to the dialog manager.
    case WM_INITDLG: new PackagesPane(hwnd); return FALSE;
    case WM_FILL: return PackagesPane::of(hwnd).fill();
    case WM_COMMAND: return PackagesPane::of(hwnd).command(SHORT1FROMMP(mp1));
    case WM_PACKAGE_DONE: return PackagesPane::of(hwnd).showResult(*pointerFrom<const FEDBPackage>(mp1), mp2);
    case WM_PACKAGE_REMOVED: return PackagesPane::of(hwnd).remove(*pointerFrom<FEDBPackage>(mp1));
    // mp1 holds the control's ID and the notification code together, so one comparison tests both.
    // Other notifications, such as CN_HELP, go on to the base class.
    case WM_CONTROL:
        if (mp1 == MPFROM2SHORT(id::PaneContainer, CN_EMPHASIS))
            return PackagesPane::of(hwnd).followSelection(*pointerFrom<const NOTIFYRECORDEMPHASIS>(mp2));
        if (mp1 == MPFROM2SHORT(id::PaneContainer, CN_CONTEXTMENU))
            return PackagesPane::of(hwnd).offerMenu(static_cast<Record*>(pointerFrom<RECORDCORE>(mp2)));
        break;
    }
    return BrowserPane::defaultProcedure(hwnd, msg, mp1, mp2);
}
