/*
 * Shows the jobs in a tree container with the details of the emphasised one below, and turns
 * double-clicks, presets and typed paths into changes of the jobs. Jobs and records point at each
 * other: JobRecord::job leads to the job, FEJobBase::record back to the record, which
 * guiRedrawJobRecord uses together with G_tree. The first enter() builds the tree and the tooltip.
 * After that notify() receives the events of the tree, the path field and the tooltip, and changed
 * selections go through refresh() to the drive window and the details.
 */
#include "installer/gui/package_page.h"

#include "installer/engine/user_interface.h"
#include "installer/gui/drive_window.h"
#include "installer/gui/shared_resources.h"
#include "resources/dorvak/wizard_ids.h"
#include "rtl/helpers/window/cnrh.h"

#include <os2/controls.h>

namespace {

constexpr LONG IconGap = 5;
constexpr ULONG MaxTargetLength = 254;
constexpr ULONG TipMilliseconds = 20000;

// The container allocates these with room for the extra member. RECORDCORE is the base, so a
// record pointer from a notification can be cast back, provided that every record in the tree was
// made by insert().
struct JobRecord : RECORDCORE {
    FEJobBase* job;
};

/// The container that holds the jobs' records.
HWND G_tree = NULLHANDLE;

FEJobBase* jobOf(PRECORDCORE record)
{
    return record ? static_cast<JobRecord*>(record)->job : nullptr;
}

// Null for a null job, which insert() relies on for jobs at the top level, and for a job that has
// no record at the moment.
PRECORDCORE recordOf(const FEJobBase* job)
{
    return job ? static_cast<PRECORDCORE>(job->record) : nullptr;
}

std::string versionText(const PackageID& id)
{
    return os2::format("%d.%d.%d", id.major, id.minor, id.revision);
}

BSString recordText(const FEArcPackagePck& package)
{
    return os2::format("%s\n(V%s, %s KB)", package.title.c_str(), versionText(PackageID(package.id)).c_str(),
                       guiThousands(package.sizeKB).c_str());
}

ULONG selectionIcon(const FEJobBase& job)
{
    switch (job.getSelection()) {
    case FEJobBase::Install: return icon::Install;
    case FEJobBase::Mixed: return icon::Mixed;
    case FEJobBase::Deinstall: return icon::Deinstall;
    default: return icon::Ignore;
    }
}

// Goes by the same `expanded` flags with which insert() opens or closes the groups, so it fits the
// tree as it is just after fill(). A job without a parent counts as visible.
bool isInOpenGroups(const FEJobBase& job)
{
    for (const FEGroupJob* above = job.parent(); above; above = above->parent())
        if (!above->group().expanded)
            return false;
    return true;
}

} // namespace

void guiRedrawJobRecord(FEJobBase* job)
{
    // CM_INVALIDATERECORD takes an array of record pointers, hence the address of the pointer and
    // the count of 1. Jobs without a record are passed over, so a call while no page exists does
    // nothing.
    if (const PRECORDCORE record = recordOf(job))
        WinSendMsg(G_tree, CM_INVALIDATERECORD, MPFROMP(&record), MPFROM2SHORT(1, CMA_ERASE));
}

PackagePage::PackagePage(HWND dialog, HWND driveWindow)
    : m_dialog(dialog), m_tree(WinWindowFromID(dialog, id::PackageTree)), m_driveWindow(driveWindow)
{
    G_tree = m_tree;
    // Reserves room for two icons side by side, which drawIcons paints because of CA_OWNERDRAW.
    // With icons 16 wide, that is 2 * 16 + 5 = 37 by 16.
    const CNRINFO info{.flWindowAttr = CV_TREE | CV_ICON | CA_TREELINE | CA_OWNERDRAW,
                       .slBitmapOrIcon = {2 * guiMiniIconWidth() + IconGap, guiMiniIconWidth()}};
    WinSendMsg(m_tree, CM_SETCNRINFO, MPFROMP(&info), CMA_FLWINDOWATTR | CMA_SLBITMAPORICON);
}

PackagePage::~PackagePage()
{
    WinDestroyWindow(m_tooltip);
    // The records go with the container while the jobs live on. Without this, guiRedrawJobRecord
    // would use dangling pointers.
    for (const auto& job : G_DvkGlobals.jobs)
        job->record = nullptr;
}

void PackagePage::enter()
{
    // The tooltip's handle doubles as the mark of the first visit; filling the tree again would
    // insert each job twice.
    if (!m_tooltip) {
        fill();
        WinSendDlgItemMsg(m_dialog, id::InstallPath, EM_SETTEXTLIMIT, MaxTargetLength);
        createTooltip();
        // Setting the emphasis makes the container send CN_EMPHASIS, through which notify() sets
        // m_emphasised. It therefore comes before the refresh.
        emphasiseFirstPackage();
    }
    refresh();
}

void PackagePage::leave() const
{
    WinSendMsg(m_driveWindow, WM_SHOW_DRIVES, FALSE);
}

void PackagePage::hideTip() const
{
    WinSendMsg(m_tooltip, TTM_SHOWTOOLTIP, FALSE);
}

void PackagePage::refresh()
{
    WinSendMsg(m_driveWindow, WM_SHOW_DRIVES, TRUE);
    showDetails();
}

void PackagePage::applyPreset(ULONG command)
{
    // Only package jobs are set, not the groups. An unknown command leaves the selections as they
    // are.
    for (FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs)) {
        switch (command) {
        case id::SelectDefault: job->selectDefault(); break;
        case id::SelectRepair: job->selectRepair(); break;
        case id::SelectUpdate: job->selectUpdate(); break;
        case id::SelectAll: job->setSelection(FEJobBase::Install); break;
        case id::SelectDeinstall: job->setSelection(FEJobBase::Deinstall); break;
        }
    }
    refresh();
}

void PackagePage::notify(USHORT item, USHORT code, MPARAM mp2)
{
    switch (MPFROM2SHORT(item, code)) {
    case MPFROM2SHORT(id::PackageTree, CN_ENTER):
        // The record is null when the double-click hit no record; jobOf passes that on.
        if (FEJobBase* job = jobOf(pointerFrom<NOTIFYRECORDENTER>(mp2)->pRecord))
            job->cycleSelection();
        return refresh();
    case MPFROM2SHORT(id::PackageTree, CN_EMPHASIS):
        m_emphasised = jobOf(pointerFrom<NOTIFYRECORDEMPHASIS>(mp2)->pRecord);
        return showDetails();
    case MPFROM2SHORT(id::InstallPath, EN_CHANGE): return takeTarget();
    case MPFROM2SHORT(id::PackageTooltip, TTN_NEEDTEXT): return describe(*pointerFrom<TOOLTIPTEXT>(mp2));
    }
}

void PackagePage::drawIcons(const OWNERITEM& item) const
{
    FEJobBase* const job = jobOf(item.pRecord);
    // Only the icon part is drawn here. The left place shows the state of an installed package and
    // stays blank for groups and packages not installed, so the selection icons line up; with
    // icons 16 wide they start at 16 + 5 = 21.
    if (item.idItem != CMA_ICON || !job)
        return;
    const auto draw = [&](LONG offset, ULONG iconId) {
        WinDrawPointer(item.hps, item.rclItem.xLeft + offset, item.rclItem.yBottom, guiPointer(iconId), DP_MINI);
    };
    if (const FEPackageJob* package = job->asPackageJob(); package && package->installedID())
        draw(0, package->status() == FEPackageJob::NewerInstalled ? icon::PackageNewer : icon::PackageGood);
    draw(guiMiniIconWidth() + IconGap, selectionIcon(*job));
}

// The tree

ULONG PackagePage::fill()
{
    for (const auto& job : G_DvkGlobals.jobs)
        insert(*job);
    return G_DvkGlobals.jobs.size();
}

void PackagePage::insert(FEJobBase& job)
{
    auto* const record = static_cast<JobRecord*>(cnrhAllocRecords(m_tree, sizeof(JobRecord), 1));
    record->job = &job;
    job.record = static_cast<PRECORDCORE>(record);

    ULONG attributes = CRA_RECORDREADONLY;
    if (const FEGroupJob* group = job.asGroupJob()) {
        m_texts.push_back(group->group().title);
        attributes |= group->group().expanded ? CRA_EXPANDED : CRA_COLLAPSED;
    } else {
        m_texts.push_back(recordText(job.asPackageJob()->package()));
    }
    // The parent's record must exist by now, so G_DvkGlobals.jobs has to list a group before its
    // members. The text comes from m_texts, as the record keeps only a pointer to it.
    cnrhInsertRecords(m_tree, recordOf(job.parent()), record, TRUE, m_texts.back().c_str(), attributes, 1);
}

/// So that the user sees at once where the files would go.
void PackagePage::emphasiseFirstPackage()
{
    for (const FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs)) {
        // A package in a closed group would not be seen. If there is no visible one, nothing is
        // emphasised and the details stay hidden.
        if (isInOpenGroups(*job)) {
            WinSendMsg(m_tree, CM_SETRECORDEMPHASIS, MPFROMP(recordOf(job)), MPFROM2SHORT(TRUE, CRA_SELECTED));
            return;
        }
    }
}

void PackagePage::createTooltip()
{
    m_tooltip = WinCreateWindow(HWND_DESKTOP, WC_TOOLTIP, "", TTS_SHADOW | TTS_AVOIDPOINTER, 0, 0, 0, 0, m_dialog,
                                HWND_TOP, id::PackageTooltip);
    // TTF_SUBCLASS lets the tooltip watch the tree's mouse messages itself. TOOLTEXT_ASKOWNER
    // makes it ask the dialog for the text each time with TTN_NEEDTEXT, which ends up in
    // describe(), as the text depends on the record under the pointer.
    const TOOLINFO tool{.cbSize = sizeof tool,
                        .ulFlags = TTF_IDISHWND | TTF_SUBCLASS,
                        .hwndOwner = m_dialog,
                        .ulToolID = m_tree,
                        .pszText = TOOLTEXT_ASKOWNER};
    WinSendMsg(m_tooltip, TTM_ADDTOOL, 0, MPFROMP(&tool));
    WinSendMsg(m_tooltip, TTM_SETDELAYTIME, TTDT_SHOWTIME, TipMilliseconds);
}

void PackagePage::describe(TOOLTIPTEXT& question) const
{
    POINTL pointer;
    if (!WinIsWindowVisible(m_tree) || !WinQueryPointerPos(&pointer))
        return;
    FEJobBase* const job =
        jobOf(cnrhFindRecordFromPoint(m_tree, &pointer, nullptr, CMA_ICON | CMA_TEXT, FIND_DESKTOPCOORDS));
    // Groups and empty places leave the question without a text. The pointer leads into the job's
    // package, so the description must stay unchanged while the tip is up.
    if (const FEPackageJob* package = job ? job->asPackageJob() : nullptr)
        question.pszText = package->package().description.c_str();
}

// The details

void PackagePage::showDetails()
{
    // Giving the field another text is no edit of the previous job's target.
    m_edit.reset();
    FEPackageJob* const job = m_emphasised ? m_emphasised->asPackageJob() : nullptr;
    if (job)
        showPackageDetails(*job);
    for (const ULONG item : {id::InstallPathLabel, id::InstallPath})
        WinShowControl(m_dialog, item, job != nullptr);
    guiSetStatus(InstallStep::Collecting);
}

void PackagePage::showPackageDetails(FEPackageJob& job)
{
    const auto& installed = job.installedID();
    // The path can be edited only if the package is to be installed, its flags allow another
    // target and no version is installed yet. Otherwise it is shown greyed.
    const bool changeable =
        job.isToInstall() && (job.package().flags & FEArcPackagePck::TargetChangeable) && !installed;
    for (const ULONG item : {id::InstallPathLabel, id::InstallPath})
        WinEnableControl(m_dialog, item, changeable);
    WinSetDlgItemText(m_dialog, id::InstallPath, job.getTarget());
    // Must follow the setting of the text: that raises EN_CHANGE, and takeTarget() ignores it only
    // because m_edit is still empty.
    if (changeable)
        m_edit.emplace(job, G_DvkGlobals.jobs);

    WinEnableControl(m_dialog, id::InstalledVersionLabel, installed.has_value());
    WinSetDlgItemText(m_dialog, id::InstalledVersion, installed ? versionText(*installed) : std::string());
}

void PackagePage::takeTarget()
{
    if (m_edit && m_edit->setText(WinQueryDlgItemText(m_dialog, id::InstallPath)))
        WinSendMsg(m_driveWindow, WM_SHOW_DRIVES, TRUE);
}
