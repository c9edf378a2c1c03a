/*
 * Plays installer runs against a C: drive and the engine's global state. open() writes an archive,
 * reopens the database and builds the jobs; install() goes on to select all packages, unpack them,
 * configure and record, and then reopens the database. A test usually calls install() for what is
 * already there and open() for the run it examines. The globals point into members of the fixture,
 * so they are usable only while it lives.
 */
#pragma once
/// Runs of the installer, taken step by step.

#include "installer/engine/dvk_configure.h"
#include "installer/engine/dvk_helpers.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/fe_rexx.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/installer/engine/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace test {

using Strings = std::vector<BSString>;

class Installation : public testing::Test {
protected:
    static constexpr PCSZ ConfigSys = "C:\\CONFIG.SYS";
    static constexpr PCSZ UserLines = "SET PATH=C:\\OS2\r\nSET TOOL=MINE\r\n";
    static constexpr PCSZ DatabaseFile = "C:\\DORVAK\\datbas_C.ini";

    Installation()
    {
        useMessageFile();
        DosCreateDir("C:\\DORVAK");
        writeFile(ConfigSys, UserLines);
        // The members are already constructed when this body runs, so their addresses can be
        // handed out here.
        G_pRexx = &m_rexx;
        reopen();
    }

    FEDatabase& database() { return *m_database; }
    /// As a new run would find it.
    FEDatabase& reopen()
    {
        // Destroys the previous database object, so package references taken from it must not be
        // used afterwards.
        G_pDatabase = &m_database.emplace(NULLHANDLE, "C:\\DORVAK");
        return database();
    }
    FEDBPackage& installed(int index = 1)
    {
        // Index 2 looks for V, A, P2. A missing package throws, so callers need no null check.
        FEDBPackage* const package = database().findPackage("V", "A", 'P' + std::to_string(index));
        return package ? *package : throw std::runtime_error("not installed");
    }

    /// Begins a run on an archive: the jobs have their targets and their default selection.
    void open(const std::string& head, const std::vector<Tree>& packages = {})
    {
        // Clears recorded boxes and scripted answers alike, so a test must set its answers after
        // open() or install().
        ui = {};
        // The jobs refer to packages of the archive and therefore go before it is reset.
        G_DvkGlobals.jobs.clear();
        G_DvkGlobals.configFlags = 0;
        G_DvkGlobals.failed = G_DvkGlobals.configSysChanged = G_DvkGlobals.classesChanged =
            G_DvkGlobals.objectsCreated = false;
        G_DvkGlobals.configSysBackup.clear();
        m_archive.reset();
        writeArchive("C:\\TEST.DVK", script(head), packages);
        G_DvkGlobals.archives = {&m_archive.emplace("C:\\TEST.DVK")};
        // Must come before the jobs are added, since addJob() compares each package with the
        // database.
        reopen();
        for (const auto& entry : m_archive->packages())
            addJob(*entry);
        for (FEPackageJob* each : packageJobsOf(G_DvkGlobals.jobs))
            each->selectDefault();
    }

    // Counts from 1 and skips group jobs; an index out of range throws.
    static FEPackageJob& job(int index) { return *packageJobsOf(G_DvkGlobals.jobs).at(index - 1); }

    void unpack()
    {
        for (const FEPackageJob* each : dvkJobsToInstall()) {
            FEArcPackagePck& package = each->package();
            setField(m_archive->data().getArcHeader()->basePath, each->getTarget() + '\\');
            m_archive->data().setCallbackFunc([](short, short, DVFileHeader*) { return ARCREPLY_EXTRACT; });
            ASSERT_TRUE(m_archive->data().unpack(package.index));
            // The lambda captures nothing, so the package travels through the user value.
            const auto record = [](DVFileHeader* file, USERVALUE owner) {
                reinterpret_cast<FEArcPackagePck*>(owner)->appendFile(*file);
                return 0;
            };
            m_archive->data().forAllFiles(&package.packHeader, record, reinterpret_cast<USERVALUE>(&package));
        }
    }

    /// A whole run that installs every package.
    void install(const std::string& head, const std::vector<Tree>& packages = {})
    {
        open(head, packages);
        // Overrides the defaults, so packages without SELECT are installed too.
        for (FEPackageJob* each : packageJobsOf(G_DvkGlobals.jobs))
            each->setSelection(FEJobBase::Install);
        unpack();
        dvkConfigureAndRecord();
        // Later checks see what was stored, not what the old object held in memory.
        reopen();
    }

    static bool shown(std::string_view text)
    {
        return std::ranges::any_of(ui.boxes, [&](const auto& box) { return box.text.find(text) != BSString::npos; });
    }

private:
    void addJob(FEArcPackageBase& entry)
    {
        FEGroupJob* const parent = dvkFindGroupJob(entry.parentGroup);
        FEArcPackagePck* const package = entry.asPackage();
        // An entry that is not a package is a group, which has no target or installed state.
        if (!package) {
            G_DvkGlobals.jobs.push_back(std::make_shared<FEGroupJob>(static_cast<FEArcPackageGroup&>(entry), parent));
            return;
        }
        const auto added = std::make_shared<FEPackageJob>(*package, parent);
        // Added before its target is set, so the list passed to setTarget() already contains this
        // job.
        G_DvkGlobals.jobs.push_back(added);
        // Collects the flags of all packages in the archive, selected or not.
        G_DvkGlobals.configFlags |= package->configFlags;
        added->checkInstalled(database());
        added->setTarget(package->targetPath, G_DvkGlobals.jobs);
    }

    FERexx m_rexx;
    std::optional<FEDatabase> m_database;
    std::optional<FEArchive> m_archive;
};

} // namespace test
