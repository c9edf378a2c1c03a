// The checks of the selection before anything is installed.

#include "installer/engine/dvk_helpers.h"

#include "installer/engine/fe_database.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/system/dosh.h"

namespace {

constexpr PCSZ RequiredHeading = "There are packages in the archive which require other packages to be installed:\n";
constexpr PCSZ NotFoundEnding = "\n\nThose packages were not found in the archive. Dorvak cannot continue.";
constexpr PCSZ SelectQuestion = "\n\nShould Dorvak select these packages for you?";
constexpr PCSZ KeepHeading = "You have selected packages for removal which are required by packages in the database:\n";
constexpr PCSZ KeepQuestion = "\n\nShould Dorvak deselect removal of these packages for you?";

constexpr PCSZ Requires = "requires";
constexpr PCSZ IsRequiredBy = "is required by database package";

/// Unmet requirements of one kind, and the jobs whose selection would meet them.
class Report {
public:
    // A line reads: Package "A" requires "B". The job is the one whose selection would settle it;
    // without a job the line is only shown. Lines are parted by single line breaks with none at
    // the end, as the endings bring their own.
    void add(const BSString& title, PCSZ relation, const BSString& other, FEPackageJob* job = nullptr)
    {
        m_lines += (m_lines.empty() ? "" : "\n") + ("    Package \"" + title + "\" " + relation + " \"" + other + '"');
        if (job)
            m_jobs.push_back(job);
    }

    bool empty() const { return m_lines.empty(); }

    ULONG show(PCSZ heading, PCSZ ending, ULONG buttons) const
    {
        return guiMessageBox("Dorvak", heading + m_lines + ending, buttons | MB_WARNING);
    }

    /// Whether the user had the jobs given that selection.
    bool offer(PCSZ heading, PCSZ question, FEJobBase::Selection selection) const
    {
        // Any answer but Yes leaves the selection as it was.
        if (show(heading, question, MB_YESNO) != MBID_YES)
            return false;
        for (FEPackageJob* job : m_jobs)
            job->setSelection(selection);
        return true;
    }

private:
    BSString m_lines;
    std::vector<FEPackageJob*> m_jobs;
};

bool isNeeded(const BSString& requirement)
{
    const PackageID required(requirement);
    const auto installed = G_pDatabase->findInstalledID(required);
    // A requirement is open when nothing suitable is installed, when the installed package is
    // about to be removed, or when it is older than required. With 1.2 installed, 1.3 is needed,
    // but 1.1 is not. The first test also guards the access through installed in the last.
    return !installed || dvkFindDeinstallJob(requirement) || installed->compare(required) == IDCOMP_THISOLDER;
}

/// What is wrong with the present selection.
struct Findings {
    // The selection is judged once, at construction. After a change to it, a new object is needed
    // to see the effect.
    Findings()
    {
        for (const FEPackageJob* job : dvkJobsToInstall())
            for (const BSString& requirement : job->package().requirements.strings())
                if (isNeeded(requirement))
                    addNeeded(job->package(), requirement);
        for (FEPackageJob* job : dvkJobsToDeinstall())
            addDependants(*job);
    }

    void addNeeded(const FEArcPackagePck& package, const BSString& requirement)
    {
        const FEArcPackagePck* const needed = dvkFindArcPackage(requirement);
        // What the archive lacks cannot be selected, so it is reported by the requirement's own
        // text and without a job.
        if (!needed)
            return missing.add(package.title, Requires, requirement);
        FEPackageJob* const job = dvkFindJob(needed);
        // Each package of the archive is expected to have a job, so this means inconsistent data,
        // not a mistake of the user.
        if (!job)
            throw FEFatalErrorExcpt("job not found");
        // A package already selected for installation meets the requirement and gives no line.
        if (!job->isToInstall())
            toSelect.add(package.title, Requires, needed->title, job);
    }

    void addDependants(FEPackageJob& job)
    {
        FEDBPackageList dependants;
        G_pDatabase->listDependants(PackageID(job.package().id), dependants, nullptr);
        for (const FEDBPackage* dependant : dependants) {
            // A dependant outside the archive cannot be dealt with in this run, so the offer is to
            // keep the package it needs. One in the archive that stays gives a line in toSelect
            // instead, and accepting that turns the removal of this job into an installation. A
            // dependant that is removed as well needs nothing.
            const FEPackageJob* const inArchive = dvkFindJobByID(dependant->id);
            if (!inArchive)
                toKeep.add(job.package().title, IsRequiredBy, dependant->id, &job);
            else if (!inArchive->isToDeinstall())
                toSelect.add(inArchive->package().title, Requires, job.package().title, &job);
        }
    }

    bool reportMissing() const
    {
        if (!missing.empty())
            missing.show(RequiredHeading, NotFoundEnding, MB_OK);
        return !missing.empty();
    }

    Report missing;
    Report toSelect;
    Report toKeep;
};

/// Paths for a message; one that equals the one before it is listed once.
BSString listOf(std::vector<BSString> paths)
{
    // Only neighbours are compared: A, A, B becomes A, B, but A, B, A stays.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    BSString list;
    for (const BSString& path : paths)
        list += "\n    " + path;
    return list;
}

bool confirm(msg::Id title, msg::Id question, const msg::Parameters& parameters = {})
{
    return dvkMessageBox(title, question, MB_YESNO | MB_WARNING | MB_MOVEABLE, parameters) == MBID_YES;
}

/// The user may still put the selection right, so this is no failure of the run yet.
bool refuse(msg::Id title, msg::Id text, const msg::Parameters& parameters = {})
{
    dvkMessageBox(title, text, MB_OK | MB_WARNING | MB_MOVEABLE, parameters);
    return false;
}

} // namespace

bool dvkIsBelowRoot(const BSString& path)
{
    return path.size() > std::string_view("C:\\").size() && path[1] == ':' && path[2] == '\\';
}

// Returns true only when nothing was found. It returns false even after the user has accepted an
// offer, so the caller stops and the check has to be run again on the new selection.
bool dvkCheckRequirements()
{
    const Findings findings;
    if (findings.reportMissing())
        return false;
    if (findings.toSelect.empty() && findings.toKeep.empty())
        return true;

    // Only one offer is made for each call, and packages to select come before removals to drop.
    const bool changed = !findings.toSelect.empty()
                             ? findings.toSelect.offer(RequiredHeading, SelectQuestion, FEJobBase::Install)
                             : findings.toKeep.offer(KeepHeading, KeepQuestion, FEJobBase::Ignore);
    // Further questions wait until the user has seen the new selection, but not the news that it cannot work.
    if (changed)
        Findings().reportMissing();
    return false;
}

bool dvkCheckBeforeInstall(bool fAskCreateDirs)
{
    if (!dvkCheckRequirements())
        return false;

    const auto jobs = dvkJobsToInstall();
    std::vector<BSString> invalid, toCreate;
    bool newerInstalled = false;
    for (const FEPackageJob* job : jobs) {
        const BSString& target = job->getTarget();
        // An invalid target is never also listed for creation. The root test comes first, so the
        // file name check sees only paths with a drive and a backslash.
        if (!dvkIsBelowRoot(target) || doshIsValidFileName(target.c_str(), TRUE) != NO_ERROR)
            invalid.push_back(target);
        else if (fAskCreateDirs && !doshQueryDirExist(target.c_str()))
            toCreate.push_back(target);
        newerInstalled |= job->status() == FEPackageJob::NewerInstalled;
    }

    if (newerInstalled && !confirm(msg::Warning, msg::NewerVersionInstalled))
        return false;
    // A selection that only removes packages is valid; it has no targets, so the lists of paths
    // stay empty.
    if (jobs.empty() && dvkJobsToDeinstall().empty())
        return refuse(msg::Error, msg::NothingSelected);
    if (!invalid.empty())
        return refuse(msg::InvalidPathsTitle, msg::InvalidPaths, {listOf(invalid)});
    if (!G_DvkGlobals.drivesHaveSpace && !confirm(msg::Warning, msg::NotEnoughSpace))
        return false;
    // Asked last, when no other objection is left. Nothing is created here; the answer only
    // decides whether the installation may go ahead.
    return toCreate.empty() || confirm(msg::CreateDirectoriesTitle, msg::CreateDirectories, {listOf(toCreate)});
}
