#pragma once
/// Routines that the wizard, the unattended run and the worker threads share.

#include "installer/engine/fe_job.h"

#include <os2/files.h>

// Macros

/// Resolves a leading "?:\" and every $(...), which names an installed package, a package's INDEX or a variable, and
/// returns the number of the latter. The prompt for a variable may throw BSCancelExcpt; a package that is not installed
/// and a macro that leads back to itself give FEFatalErrorExcpt.
ULONG dvkResolveMacros(BSString& text);
/// The same for a heap string, which is replaced.
ULONG dvkResolveMacrosPsz(PSZ* text);

// Dates

void dvkTimeToFDateFTime(std::time_t time, FDATE* date, FTIME* timeOfDay);
/// Above 0 when the archive's file is newer, in steps of two seconds. Its date and time go to the two records, which
/// may be null.
int dvkCompareFileDates(const DVFileHeader& header, const FILESTATUS& onDisk, FDATE* date, FTIME* timeOfDay);

// Packages and jobs. An identifier matches any version; null when there is none.

/// `comparison`, which may be null, gets the result of comparing the identifiers.
FEArcPackagePck* dvkFindArcPackage(const BSString& id, ULONG* comparison = nullptr);
FEPackageJob* dvkFindJob(const FEArcPackagePck* package);
FEPackageJob* dvkFindJobByID(const BSString& id);
FEGroupJob* dvkFindGroupJob(const FEArcPackageGroup* group);
FEPackageJob* dvkFindDeinstallJob(const BSString& id);

std::vector<FEPackageJob*> dvkJobsToInstall();
std::vector<FEPackageJob*> dvkJobsToDeinstall();
/// `configFlags` gets the allowed kinds of configuration that the packages to install have. Each may be null.
void dvkCountSelections(ULONG* toInstall, ULONG* toDeinstall, ULONG* configFlags);

/// Whether a path begins with a drive and its root, and goes on from there.
bool dvkIsBelowRoot(const BSString& path);

// Checks, which tell the user why they refuse

/// False when anything was reported, even if the user had the selection put right.
bool dvkCheckRequirements();
bool dvkCheckBeforeInstall(bool fAskCreateDirs);

// Unattended installation

/// Writes the command file that sets the variables for the present selection. `error`, which may be null, gets the
/// cause of a failure, after which an existing file is as it was.
bool dvkWriteCIDFile(const BSString& fileName, APIRET* error = nullptr);
