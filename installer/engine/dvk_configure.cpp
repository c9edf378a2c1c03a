#include "installer/engine/dvk_configure.h"

#include "installer/config/bs_config_sys_file.h"
#include "installer/engine/config_sys_failure.h"
#include "installer/engine/config_undo.h"
#include "installer/engine/dvk_helpers.h"
#include "installer/engine/end_signals.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/system/exc.h"
#include "rtl/helpers/system/prc.h"

#include <os2/codepages.h>
#include <os2/format.h>

#include <set>

namespace {

/// The time that a process is given to end, in milliseconds.
constexpr ULONG KillPause = 1000;

/// A kind of change that the user can switch off, and that an EXECUTE program can declare to make.
struct ChangeKind {
    BSConfigBase::Type keyword;
    ULONG flag;
    InstallStep step;
    std::atomic<bool> DvkGlobals::*made;
};

constexpr ChangeKind ConfigSysKind = {BSConfigBase::ConfigSys, CONFIG_CONFIGSYS, InstallStep::ConfigSys,
                                      &DvkGlobals::configSysChanged};
constexpr ChangeKind ClassesKind = {BSConfigBase::RegisterClass, CONFIG_CLASSES, InstallStep::Classes,
                                    &DvkGlobals::classesChanged};
constexpr ChangeKind ObjectsKind = {BSConfigBase::CreateObject, CONFIG_OBJECTS, InstallStep::Objects,
                                    &DvkGlobals::objectsCreated};

bool isAllowed(const ChangeKind& kind)
{
    return G_DvkGlobals.configFlags & kind.flag;
}

/// Profile entries have no switch; they are left out when the user has turned off all that the packages offer.
bool isConfigurationDeclined()
{
    constexpr ULONG Switches = CONFIG_CONFIGSYS | CONFIG_CLASSES | CONFIG_OBJECTS;
    return !(G_DvkGlobals.configFlags & Switches) &&
           std::ranges::any_of(dvkJobsToInstall(), [](auto* job) { return job->package().configFlags & Switches; });
}

/// Shows the step, unless it is switched off.
bool begin(const ChangeKind& kind)
{
    if (isAllowed(kind))
        guiSetStatus(kind.step);
    return isAllowed(kind);
}

/// Whether the action succeeded for each of a package's items of one kind. After an end signal, the item in hand is
/// the last.
template <class Item, class Action>
bool forItems(FEPackageBase& package, Item* (BSConfigBase::*downcast)(), Action action)
{
    bool succeeded = true;
    for (Item* item : itemsOf(package.configItems, downcast)) {
        if (dvkIsEnding())
            break;
        succeeded &= action(*item, package);
    }
    if (!succeeded)
        dvkNoteFailure();
    return succeeded;
}

/// The same for all packages to install.
template <class Item, class Action>
bool forAllItems(Item* (BSConfigBase::*downcast)(), Action action)
{
    bool succeeded = true;
    for (const FEPackageJob* job : dvkJobsToInstall())
        succeeded &= forItems(job->package(), downcast, action);
    return succeeded;
}

/// Takes the installer and the processes that it descends from out of a snapshot. The program that started it may
/// well have a name that a package gives, since a self-extracting program is named after its archive; ending it would
/// leave its archives behind and lose the installer's exit code.
void leaveOutOwnLine(PRC16INFO& processes)
{
    std::set<PID> line;
    const PRC16PROCESS* process = prc16FindProcessByID(&processes, os2::currentProcessId());
    // Ids are given again, so a parent that has ended may have passed its id on to a descendant.
    while (process && line.insert(process->pid).second)
        process = prc16FindProcessByID(&processes, process->parentPid);
    std::erase_if(processes.processes, [&](const PRC16PROCESS& each) { return line.contains(each.pid); });
}

/// Gives 0 when no such process runs but the installer's own line; false when that cannot be found out.
bool findProcess(const BSString& name, PID& id)
{
    PRC16INFO* processes = nullptr;
    const ULONG trap = excGuard([&] {
        processes = prc16GetInfo(nullptr);
        if (processes)
            leaveOutOwnLine(*processes);
        const PRC16PROCESS* const process = processes ? prc16FindProcessFromName(processes, name.c_str()) : nullptr;
        id = process ? process->pid : 0;
    });
    prc16FreeInfo(processes);
    return trap == 0 && processes;
}

bool changeConfigSys(BSConfigSysFile& file, BSConfigSys& item, const FEPackageBase& package, BSDataBlock& log)
{
    const BSString written = item.pszLine;
    dvkResolveMacros(item.pszLine);
    // An empty line is no change, but it would still cost a backup and a restart. Nothing has failed: there is
    // simply nothing to do.
    if (isBlank(item.pszLine)) {
        dvkMessageBox(msg::Warning, msg::EmptyStatement, MB_OK | MB_WARNING, {package.title, written});
        return true;
    }
    try {
        file.applyChange(&item, &log);
        return true;
    } catch (const BSConfigExcpt&) {
        dvkErrorBox(msg::Error, msg::ConfigSysChangeFailed, {item.describe()});
        return false;
    }
}

bool editConfigSys()
{
    BSConfigSysFile file;
    // No change has taken effect until the file is written, so the packages get their logs only then.
    std::map<FEPackageBase*, BSDataBlock> logs;
    const bool succeeded = forAllItems(&BSConfigBase::asConfigSys, [&](BSConfigSys& item, FEPackageBase& package) {
        return changeConfigSys(file, item, package, logs[&package]);
    });
    // After an end signal the file stays as it was, since none of the changes has taken effect yet.
    if (dvkIsEnding())
        return succeeded;

    if (const bool unchanged = file.writeBack(G_DvkGlobals.configSysBackup); !unchanged)
        G_DvkGlobals.configSysChanged = true;
    for (const auto& [package, log] : logs)
        package->configSysDone.append(log.bytes());
    return succeeded;
}

bool mayRegisterAgain(const BSRegisterClass& item, const BSString& presentModule)
{
    return os2::equalIgnoringCase(presentModule, item.pszClassDll) ||
           dvkMessageBox(msg::ClassRegistrationTitle, msg::ClassAlreadyRegistered, MB_YESNO | MB_QUERY,
                         {item.pszClassName, presentModule}) == MBID_YES;
}

bool tryRegistration(const BSRegisterClass& item, bool replace, BSDataBlock& log)
{
    try {
        item.registerClass(replace, &log);
        G_DvkGlobals.classesChanged = true;
        return true;
    } catch (const BSConfigExcpt& failure) {
        if (failure.code == cfg::ClassExists)
            return mayRegisterAgain(item, failure.description) && tryRegistration(item, true, log);
        if (failure.code == cfg::NoClassList)
            dvkErrorBox(msg::ClassRegistrationTitle, msg::NoClassList);
        else
            dvkErrorBox(msg::ClassRegistrationTitle, msg::ClassNotRegistered,
                        {item.pszClassName, dvkSystemText(failure.arc)});
        return false;
    }
}

bool registerClass(BSRegisterClass& item, FEPackageBase& package)
{
    dvkResolveMacros(item.pszClassDll);
    return tryRegistration(item, false, package.registerDone);
}

bool replaceClass(BSReplaceClass& item, FEPackageBase& package)
{
    try {
        item.replaceClass(&package.replaceDone);
        G_DvkGlobals.classesChanged = true;
        return true;
    } catch (const BSConfigExcpt& failure) {
        if (failure.code == cfg::ReplacementFailed)
            dvkErrorBox(msg::ClassReplacementTitle, msg::ClassNotReplaced,
                        {item.pszOldClassName, item.pszNewClassName});
        else
            dvkErrorBox(msg::ClassReplacementTitle, msg::ReplacementFailed);
        return false;
    }
}

bool createObject(BSCreateWPSObject& item, FEPackageBase& package)
{
    dvkResolveMacros(item.pszSetupString);
    dvkResolveMacros(item.pszLocation);
    try {
        item.createObject(&package.wpsObjectDone);
        G_DvkGlobals.objectsCreated = true;
        return true;
    } catch (const BSConfigExcpt&) {
        dvkErrorBox(msg::Error, msg::ObjectNotCreated,
                    {item.pszTitle, item.pszClassName, item.pszLocation, item.pszSetupString});
        return false;
    }
}

bool writeProfile(BSWriteProfile& item, FEPackageBase& package)
{
    dvkResolveMacros(item.pszProfile);
    dvkResolveMacros(item.pszWriteString);
    try {
        return item.writeEntry(G_DvkGlobals.hab, &package.writePrfDone);
    } catch (const BSConfigExcpt&) {
        dvkErrorBox(msg::Error, msg::ProfileNotWritten, {item.describe()});
        return false;
    }
}

bool execute(BSExecute& item, FEPackageBase&)
{
    std::vector kinds = {ConfigSysKind, ClassesKind, ObjectsKind};
    std::erase_if(kinds, [&](const ChangeKind& kind) { return !(item.ulExecuteFlags & kind.keyword); });
    if (!std::ranges::all_of(kinds, isAllowed))
        return true;

    dvkResolveMacros(item.pszExecutable);
    if (!kinds.empty())
        guiSetStatus(kinds.back().step);
    const bool started = guiRunExecute(item, dvkFollowProgram);
    dvkFollowProgram(0);
    for (const ChangeKind& kind : kinds)
        G_DvkGlobals.*kind.made = true;
    return started;
}

/// A package that the database could not record, and what the run has changed for it.
struct Unrecorded {
    const FEPackageJob* job;
    APIRET error;
    BSConfigList changes;
    /// Taken back in the text of CONFIG.SYS, which counts for nothing until that is written.
    std::vector<BSConfigBase*> unwritten{};
    /// What could not be taken back.
    std::vector<BSConfigBase*> kept{};
};

/// Nothing could undo later what the database does not know of, so it is taken back now, as a de-installation would
/// take it back. What the programs of EXECUTE items did stays.
void takeBack(std::vector<Unrecorded>& packages)
{
    if (packages.empty())
        return;
    std::optional<BSConfigSysFile> configSys;
    try {
        configSys.emplace();
    } catch (const BSConfigExcpt&) {
        // Then each change to it is kept.
    }
    for (Unrecorded& package : packages) {
        std::vector<BSConfigBase*> items;
        for (const auto& item : package.changes)
            items.push_back(item.get());
        dvkUndoConfiguration(items, configSys ? &*configSys : nullptr, G_DvkGlobals.hab,
                             [&](BSConfigBase& item, db::Event event) {
                                 if (db::isError(event))
                                     package.kept.push_back(&item);
                                 else if (item.asConfigSys())
                                     package.unwritten.push_back(&item);
                             });
    }
    try {
        // The summary goes on naming the backup of the file as it was before the run.
        BSString backup;
        if (configSys)
            configSys->writeBack(backup);
    } catch (const BSConfigExcpt&) {
        for (Unrecorded& package : packages)
            std::ranges::copy(package.unwritten, std::back_inserter(package.kept));
    }
}

/// Each item on a line of its own, by the type and the description that the database browser shows.
BSString listOf(const std::vector<BSConfigBase*>& items)
{
    BSString list;
    for (const BSConfigBase* item : items)
        list += (list.empty() ? "" : "\n") + BSString(item->getTypeName()) + ": " + item->describe();
    return list;
}

void recordPackages()
{
    std::vector<Unrecorded> unrecorded;
    for (const FEPackageJob* job : dvkJobsToInstall())
        if (APIRET error = NO_ERROR; !job->storeInDatabase(*G_pDatabase, &error))
            unrecorded.push_back({job, error, G_pDatabase->unrecordedChanges(job->package())});
    takeBack(unrecorded);

    for (const Unrecorded& package : unrecorded) {
        msg::Parameters parameters = {package.job->package().title, G_pDatabase->fileName(),
                                      dvkSystemText(package.error)};
        if (package.kept.empty()) {
            dvkErrorBox(msg::Error, msg::PackageNotRecorded, parameters);
        } else {
            parameters.push_back(listOf(package.kept));
            dvkErrorBox(msg::Error, msg::ChangesNotTakenBack, parameters);
        }
    }
}

/// Once the packages are recorded, or their changes taken back, an end signal that has come ends the installer.
void recordPackages(FEHeldEndSignals& endSignals)
{
    try {
        recordPackages();
    } catch (...) {
        endSignals.endIfSignalled();
        throw;
    }
    endSignals.endIfSignalled();
}

} // namespace

void dvkKillProcesses()
{
    for (const FEPackageJob* job : dvkJobsToInstall())
        for (const BSKillProcess* item : itemsOf(job->package().configItems, &BSConfigBase::asKillProcess))
            while (dvkKillOneProcess(item)) {
            }
}

bool dvkKillOneProcess(const BSKillProcess* item)
{
    PID id = 0;
    if (!findProcess(item->pszProcessName, id)) {
        dvkMessageBox(msg::Warning, msg::CannotListProcesses, MB_OK | MB_WARNING, {item->pszProcessName});
        return false;
    }
    if (id == 0)
        return false;

    const ULONG answer = dvkMessageBox(msg::Warning, msg::ProcessRunning, MB_YESNOCANCEL | MB_WARNING,
                                       {item->pszProcessName, os2::format("0x%X", id)});
    if (answer == MBID_YES) {
        DosKillProcess(DKP_PROCESS, id);
        guiSleep(KillPause);
    } else if (answer != MBID_NO) {
        throw BSCancelExcpt();
    }
    return true;
}

void dvkConfigureAndRecord()
{
    FEHeldEndSignals endSignals;
    ULONG trap = 0;
    try {
        trap = excGuard(dvkConfigure);
    } catch (const std::exception&) {
        dvkNoteFailure();
        recordPackages(endSignals);
        throw;
    }
    recordPackages(endSignals);
    if (trap != 0) {
        dvkErrorBox(msg::Problem, msg::Trap);
        throw BSCancelExcpt();
    }
}

void dvkConfigure()
{
    if (!isConfigurationDeclined()) {
        dvkConfigureConfigSys();
        dvkConfigureClasses();
        dvkConfigureObjects();
        dvkConfigureProfiles();
    }
    dvkConfigureExecutes();
}

bool dvkConfigureConfigSys()
{
    try {
        return !begin(ConfigSysKind) || editConfigSys();
    } catch (BSConfigExcpt& failure) {
        failure.description = describeConfigSysFailure(failure);
        throw;
    }
}

bool dvkConfigureClasses()
{
    if (!begin(ClassesKind))
        return true;
    bool succeeded = true;
    for (const FEPackageJob* job : dvkJobsToInstall()) {
        succeeded &= forItems(job->package(), &BSConfigBase::asRegisterClass, registerClass);
        succeeded &= forItems(job->package(), &BSConfigBase::asReplaceClass, replaceClass);
    }
    return succeeded;
}

bool dvkConfigureObjects()
{
    return !begin(ObjectsKind) || forAllItems(&BSConfigBase::asCreateWPSObject, createObject);
}

bool dvkConfigureProfiles()
{
    return forAllItems(&BSConfigBase::asWriteProfile, writeProfile);
}

bool dvkConfigureExecutes()
{
    return forAllItems(&BSConfigBase::asExecute, execute);
}
