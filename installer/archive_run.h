#pragma once
/// One installation, from opening the archive to recording its packages.

#include "installer/engine/fe_archive.h"

/// The results are in G_DvkGlobals. Whatever ends the run early is thrown or noted as a failure there, except that a
/// person leaves the wizard.
void dvkProcessArchive(PCSZ path);

/// Adds a job for each of the archive's packages and groups.
void dvkCreateJobs(FEArchive& archive);

/// Gives each package job its target and its default selection. BSCancelExcpt, after a message, when a required
/// package is neither installed nor in an archive.
void dvkCheckArchiveRequirements();
