// Dates, and looking up packages and jobs.

#include "installer/engine/dvk_helpers.h"

#include "rtl/helpers/system/dt.h"

namespace {

std::string stampOf(const os2::PackedTime& time)
{
    char stamp[DT_STAMP_SIZE];
    dtFormatFileStamp(stamp, &time.date, &time.time);
    return stamp;
}

std::vector<FEPackageJob*> jobsSelectedAs(FEJobBase::Selection selection)
{
    auto jobs = packageJobsOf(G_DvkGlobals.jobs);
    std::erase_if(jobs, [&](const FEPackageJob* job) { return job->getSelection() != selection; });
    return jobs;
}

} // namespace

void dvkTimeToFDateFTime(std::time_t time, FDATE* date, FTIME* timeOfDay)
{
    const os2::PackedTime packed = os2::packTime(time);
    if (date)
        *date = packed.date;
    if (timeOfDay)
        *timeOfDay = packed.time;
}

int dvkCompareFileDates(const DVFileHeader& header, const FILESTATUS& onDisk, FDATE* date, FTIME* timeOfDay)
{
    dvkTimeToFDateFTime(header.lastWrite, date, timeOfDay);
    return stampOf(os2::packTime(header.lastWrite)).compare(stampOf(os2::packTime(onDisk.lastWrite)));
}

FEArcPackagePck* dvkFindArcPackage(const BSString& id, ULONG* comparison)
{
    for (const FEArchive* archive : G_DvkGlobals.archives)
        if (FEArcPackagePck* package = archive->findPackageByID(id, comparison))
            return package;
    return nullptr;
}

FEPackageJob* dvkFindJob(const FEArcPackagePck* package)
{
    for (FEPackageJob* job : packageJobsOf(G_DvkGlobals.jobs))
        if (&job->package() == package)
            return job;
    return nullptr;
}

FEPackageJob* dvkFindJobByID(const BSString& id)
{
    return dvkFindJob(dvkFindArcPackage(id));
}

FEGroupJob* dvkFindGroupJob(const FEArcPackageGroup* group)
{
    for (const auto& entry : G_DvkGlobals.jobs)
        if (FEGroupJob* job = entry->asGroupJob(); job && &job->group() == group)
            return job;
    return nullptr;
}

FEPackageJob* dvkFindDeinstallJob(const BSString& id)
{
    FEPackageJob* const job = dvkFindJobByID(id);
    return job && job->isToDeinstall() ? job : nullptr;
}

std::vector<FEPackageJob*> dvkJobsToInstall()
{
    return jobsSelectedAs(FEJobBase::Install);
}

std::vector<FEPackageJob*> dvkJobsToDeinstall()
{
    return jobsSelectedAs(FEJobBase::Deinstall);
}

void dvkCountSelections(ULONG* toInstall, ULONG* toDeinstall, ULONG* configFlags)
{
    const auto jobs = dvkJobsToInstall();
    if (toInstall)
        *toInstall = jobs.size();
    if (toDeinstall)
        *toDeinstall = dvkJobsToDeinstall().size();
    if (configFlags) {
        *configFlags = 0;
        for (const FEPackageJob* job : jobs)
            *configFlags |= G_DvkGlobals.configFlags & job->package().configFlags;
    }
}
