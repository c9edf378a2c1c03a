#include "installer/archive_run.h"

#include "installer/engine/dvk_configure.h"
#include "installer/engine/dvk_environment.h"
#include "installer/engine/dvk_helpers.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/globals.h"
#include "installer/gui/gui.h"
#include "installer/gui/status_window.h"

namespace {

/// The main archive, and with it whatever in G_DvkGlobals points into it.
class OpenArchive {
public:
    explicit OpenArchive(PCSZ path) : m_archive(std::make_unique<FEArchive>(path)) {}
    OpenArchive(const OpenArchive&) = delete;
    ~OpenArchive()
    {
        G_DvkGlobals.jobs.clear();
        G_DvkGlobals.archives.clear();
        G_DvkGlobals.mainArchive = nullptr;
        G_DvkGlobals.pPageInfoList = nullptr;
    }

    FEArchive& operator*() const { return *m_archive; }

private:
    /// Not on the stack: the install thread goes on using it when a trap makes the main thread jump away.
    std::unique_ptr<FEArchive> m_archive;
};

/// One line for each.
BSString missingRequirements(const FEArcPackagePck& package)
{
    BSString missing;
    for (const BSString& requirement : package.requirements.strings())
        if (const PackageID id(requirement); !G_pDatabase->findPackage(id) && !dvkFindArcPackage(requirement))
            missing += id.name() + '\n';
    return missing;
}

void chooseTarget(FEPackageJob& job)
{
    // A base package must not take along one that is installed: its files are where the database says.
    FEJobList movable = G_DvkGlobals.jobs;
    std::erase_if(movable, [](auto& other) { return other->asPackageJob() && other->asPackageJob()->installedID(); });

    BSString target = job.package().targetPath;
    job.setTarget(target, movable);
    if (const FEDBPackage* installed = job.installedID() ? G_pDatabase->findPackage(*job.installedID()) : nullptr)
        target = installed->targetPath;
    else
        dvkResolveMacros(target);
    job.setTarget(target, movable);
}

void prepare(FEArchive& archive)
{
    G_DvkGlobals.title = archive.title();
    dvkCreateJobs(archive);
    dvkCheckArchiveRequirements();
    archive.parsePages();
    G_DvkGlobals.pPageInfoList = &archive.pages();
    dvkApplyEnvironment();
}

bool isAnyInstalled()
{
    return std::ranges::any_of(packageJobsOf(G_DvkGlobals.jobs),
                               [](const FEPackageJob* job) { return job->installedID().has_value(); });
}

bool agreeInWizard()
{
    if (guiMainWindow())
        return true;
    if (!os2::hasDisplay())
        dvkErrorBox(msg::Error, msg::NoDisplay);
    return false;
}

bool agreeWithoutPages()
{
    guiEndPleaseWait();
    if (dvkCheckBeforeInstall(false))
        return true;
    dvkNoteFailure();
    return false;
}

void deinstallSelected()
{
    std::vector<std::unique_ptr<FEDBPackage>> owned;
    FEDBPackageList packages;
    for (const FEPackageJob* job : dvkJobsToDeinstall())
        packages.push_back(owned.emplace_back(std::make_unique<FEDBPackage>(*G_pDatabase, *job->installedID())).get());
    if (packages.empty())
        return;
    G_DvkGlobals.removingOnly = dvkJobsToInstall().empty();
    guiSetStatus(InstallStep::Removing);
    guiDeinstallPackages(packages, DEINSTALL_FILES | DEINSTALL_CONFIG, true);
}

} // namespace

void dvkProcessArchive(PCSZ path)
{
    dvkReadEnvironment();
    const OpenArchive archive(path);
    prepare(*archive);

    guiCreateStatusWindow(!isAnyInstalled());
    if (!(G_DvkGlobals.showPages ? agreeInWizard() : agreeWithoutPages()))
        return;

    dvkKillProcesses();
    deinstallSelected();

    guiSetStatus(InstallStep::Unpacking);
    guiInstallDialog();
    if (!G_DvkGlobals.installed) {
        dvkNoteFailure();
        return;
    }
    dvkConfigureAndRecord();
    guiSetStatus(InstallStep::Done);
}

void dvkCreateJobs(FEArchive& archive)
{
    for (const auto& entry : archive.packages()) {
        G_DvkGlobals.configFlags |= entry->configFlags;
        FEGroupJob* const parent = entry->parentGroup ? dvkFindGroupJob(entry->parentGroup) : nullptr;
        if (FEArcPackagePck* package = entry->asPackage()) {
            auto job = std::make_unique<FEPackageJob>(*package, parent);
            job->checkInstalled(*G_pDatabase);
            G_DvkGlobals.jobs.push_back(std::move(job));
        } else {
            G_DvkGlobals.jobs.push_back(std::make_unique<FEGroupJob>(static_cast<FEArcPackageGroup&>(*entry), parent));
        }
    }
    if (archive.packages().empty())
        return;
    G_DvkGlobals.archives.push_back(&archive);
    if (!G_DvkGlobals.mainArchive)
        G_DvkGlobals.mainArchive = &archive;
}

void dvkCheckArchiveRequirements()
{
    BSString missing;
    for (FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs)) {
        missing += missingRequirements(job->package());
        if (missing.empty()) {
            chooseTarget(*job);
            job->selectDefault();
        }
    }
    if (missing.notEmpty()) {
        dvkMessageBox(msg::Error, msg::RequiredPackagesMissing, MB_CANCEL | MB_WARNING, {missing});
        throw BSCancelExcpt();
    }
}
