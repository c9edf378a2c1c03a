/*
 * Keeps the user's choice for each package and group, and the directories to install to. A group
 * hands a choice down to its children, and each package that changes has the groups above it
 * worked out anew. checkInstalled finds the status that setSelection and the preset choices go by,
 * so it must run before them.
 */
#include "installer/engine/fe_job.h"

#include "installer/engine/fe_database.h"
#include "installer/engine/user_interface.h"

#include <os2/format.h>

namespace {

/// Versions compare as these texts do.
std::string sortableVersion(const PackageID& id)
{
    // Padding makes text order equal number order: 1.10.0 sorts after 1.9.0, where the bare texts
    // would sort the other way round.
    return os2::format("%010d.%010d.%010d", static_cast<LONG>(id.major), static_cast<LONG>(id.minor),
                       static_cast<LONG>(id.revision));
}

} // namespace

FEJobBase::FEJobBase(FEGroupJob* parent) : m_parent(parent)
{
    // The group keeps a plain pointer that is not taken out again, so it must not be used once a
    // child is gone.
    if (parent)
        parent->m_children.push_back(this);
}

void FEJobBase::select(Selection selection)
{
    m_selection = selection;
    guiRedrawJobRecord(this);
    // This calls select on the parent in turn, and so climbs to the top level.
    if (m_parent)
        m_parent->updateFromChildren();
}

std::vector<FEPackageJob*> packageJobsOf(const FEJobList& jobs)
{
    std::vector<FEPackageJob*> packageJobs;
    for (const auto& entry : jobs)
        if (FEPackageJob* job = entry->asPackageJob())
            packageJobs.push_back(job);
    return packageJobs;
}

FEJobBase::Selection FEPackageJob::cycleSelection()
{
    setSelection(getSelection() == Ignore ? Install : isToInstall() && m_installedID ? Deinstall : Ignore);
    // May differ from what was asked: a NODESELECT package going from Install to Ignore ends at
    // Install again.
    return getSelection();
}

ULONG FEPackageJob::setSelection(Selection selection)
{
    if (selection == getSelection())
        return 1;
    if (selection == Ignore && m_package.noDeselect)
        selection = Install;
    else if (selection == Deinstall && m_status == NotInstalled)
        selection = Ignore;
    select(selection);
    return 1;
}

void FEPackageJob::selectDefault()
{
    setSelection(m_package.selected && m_status != NewerInstalled ? Install : Ignore);
}

void FEPackageJob::selectRepair()
{
    setSelection(m_status == OlderInstalled || m_status == SameInstalled ? Install : Ignore);
}

void FEPackageJob::selectUpdate()
{
    setSelection(m_status == OlderInstalled ? Install : Ignore);
}

bool FEPackageJob::checkInstalled(const FEDatabase& database)
{
    m_status = NotInstalled;
    if (m_package.id.empty())
        return false;
    const PackageID archiveID(m_package.id);
    m_installedID = database.findInstalledID(archiveID);
    if (!m_installedID)
        return false;

    // With 1.2.0 installed and 1.3.0 in the archive the order is negative, hence OlderInstalled.
    const int order = sortableVersion(*m_installedID).compare(sortableVersion(archiveID));
    m_status = order > 0 ? NewerInstalled : order < 0 ? OlderInstalled : SameInstalled;
    return true;
}

bool FEPackageJob::setTarget(BSString target, const FEJobList& jobs)
{
    // Must precede the change of m_target, which is the text searched for. Moving the base from
    // C:\APP to D:\APP turns C:\APP\HELP into D:\APP\HELP.
    if ((m_package.flags & FEArcPackagePck::BasePackage) && m_target.notEmpty())
        for (FEPackageJob* other : packageJobsOf(jobs))
            if (std::size_t position = 0; other != this)
                other->m_target.replace(m_target, target, position);

    const bool driveChanged = target[0] != m_target[0];
    m_target = std::move(target);
    return driveChanged;
}

bool FEPackageJob::storeInDatabase(FEDatabase& database, APIRET* error) const
{
    const APIRET rc = database.storePackage(m_package, m_target);
    if (error)
        *error = rc;
    return rc == NO_ERROR;
}

FEJobBase::Selection FEGroupJob::cycleSelection()
{
    // A Mixed group starts over with Install.
    const Selection next = getSelection() == Install ? Deinstall : getSelection() == Deinstall ? Ignore : Install;
    setSelection(next);
    return next;
}

ULONG FEGroupJob::setSelection(Selection selection)
{
    for (FEJobBase* child : m_children)
        child->setSelection(selection);
    return m_children.size();
}

void FEGroupJob::updateFromChildren()
{
    // A group without children becomes Mixed, since all_of holds for an empty list.
    const Selection first = m_children.empty() ? Mixed : m_children.front()->getSelection();
    const bool alike = std::ranges::all_of(m_children, [&](FEJobBase* job) { return job->getSelection() == first; });
    select(alike ? first : Mixed);
}

FETargetEdit::FETargetEdit(FEPackageJob& job, const FEJobList& jobs) : m_job(job), m_jobs(jobs)
{
    for (FEPackageJob* each : packageJobsOf(jobs))
        m_targetsBefore.emplace_back(each, each->getTarget());
}

bool FETargetEdit::setText(const BSString& text)
{
    // Compared before the reset below, which would bring back the first target instead of the
    // previous text.
    const bool driveChanged = text[0] != m_job.getTarget()[0];
    for (const auto& [job, target] : m_targetsBefore)
        job->m_target = target;
    m_job.setTarget(text, m_jobs);
    return driveChanged;
}
