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

#include <array>
#include <set>

namespace {

/// The time that a process is given to end, in milliseconds.
constexpr ULONG KillPause = 1000;

/// A kind of change that the user can switch off, that an EXECUTE program can declare to make, and that the summary
/// tells of.
struct ChangeKind {
    BSConfigBase::Type keyword;
    ULONG flag;
    InstallStep step;
    std::atomic<bool> DvkGlobals::*made;
    /// The logs of a package that hold the changes of this kind, and the types of the items that take them back.
    std::array<BSDataBlock FEPackageBase::*, 2> logs;
    ULONG undoneBy;
};

constexpr ChangeKind ConfigSysKind = {BSConfigBase::ConfigSys,
                                      CONFIG_CONFIGSYS,
                                      InstallStep::ConfigSys,
                                      &DvkGlobals::configSysChanged,
                                      {&FEPackageBase::configSysDone, nullptr},
                                      BSConfigBase::ConfigSys};
constexpr ChangeKind ClassesKind = {BSConfigBase::RegisterClass,
                                    CONFIG_CLASSES,
                                    InstallStep::Classes,
                                    &DvkGlobals::classesChanged,
                                    {&FEPackageBase::registerDone, &FEPackageBase::replaceDone},
                                    BSConfigBase::DeregisterClass | BSConfigBase::ReplaceClass};
constexpr ChangeKind ObjectsKind = {BSConfigBase::CreateObject,
                                    CONFIG_OBJECTS,
                                    InstallStep::Objects,
                                    &DvkGlobals::objectsCreated,
                                    {&FEPackageBase::wpsObjectDone, nullptr},
                                    BSConfigBase::DeleteObject};
constexpr std::array Kinds = {ConfigSysKind, ClassesKind, ObjectsKind};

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

/// The kinds of change that an EXECUTE item declares to make, in the order of their steps.
std::vector<ChangeKind> declaredKinds(const BSExecute& item)
{
    std::vector<ChangeKind> kinds(Kinds.begin(), Kinds.end());
    std::erase_if(kinds, [&](const ChangeKind& kind) { return !(item.ulExecuteFlags & kind.keyword); });
    return kinds;
}

/// A program runs only when every kind of change that it declares is allowed.
bool mayRun(const BSExecute& item)
{
    return std::ranges::all_of(declaredKinds(item), isAllowed);
}

bool execute(BSExecute& item, FEPackageBase&)
{
    if (!mayRun(item))
        return true;
    const std::vector kinds = declaredKinds(item);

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

/// What the summary could tell of the run before the phase, since a de-installation in it may have made changes too.
struct Told {
    std::array<bool, Kinds.size()> made;
    BSString configSysBackup;
};

Told toldSoFar()
{
    Told told = {{}, G_DvkGlobals.configSysBackup};
    for (std::size_t each = 0; each < Kinds.size(); ++each)
        told.made[each] = G_DvkGlobals.*Kinds[each].made;
    return told;
}

/// The number of the items that take back changes of a kind.
template <class Items>
std::size_t countOf(const ChangeKind& kind, const Items& items)
{
    return std::ranges::count_if(items, [&](const auto& item) { return (item->ulType & kind.undoneBy) != 0; });
}

/// Whether the phase made changes of a kind that the take-back has left: those of a recorded package, those that an
/// unrecorded package's installed version has logged too, and those that could not be taken back.
bool phaseChangesStay(const ChangeKind& kind, const std::vector<Unrecorded>& unrecorded)
{
    for (const FEPackageJob* job : dvkJobsToInstall()) {
        std::size_t made = 0;
        for (const auto log : kind.logs)
            if (log)
                made += (job->package().*log).strings().size();
        std::size_t takenBack = 0;
        if (const auto package = std::ranges::find(unrecorded, job, &Unrecorded::job); package != unrecorded.end())
            takenBack = countOf(kind, package->changes) - countOf(kind, package->kept);
        if (made > takenBack)
            return true;
    }
    return false;
}

/// Whether a program that ran has declared to make a change of the kind; what it did stays.
bool programsDeclared(const ChangeKind& kind)
{
    for (const FEPackageJob* job : dvkJobsToInstall())
        for (const BSExecute* item : itemsOf(job->package().configItems, &BSConfigBase::asExecute))
            if ((item->ulExecuteFlags & kind.keyword) && mayRun(*item))
                return true;
    return false;
}

/// After a take-back the summary tells only of what stays changed. Where none of the phase's own CONFIG.SYS changes
/// stays, it names the backup made before the phase, if any; without one, what a program did is told as a program's.
void tellOnlyWhatStays(const Told& before, const std::vector<Unrecorded>& unrecorded)
{
    for (std::size_t each = 0; each < Kinds.size(); ++each) {
        const ChangeKind& kind = Kinds[each];
        const bool stays = phaseChangesStay(kind, unrecorded);
        G_DvkGlobals.*kind.made = before.made[each] || stays || programsDeclared(kind);
        if (kind.keyword == ConfigSysKind.keyword && !stays)
            G_DvkGlobals.configSysBackup = before.configSysBackup;
    }
}

void recordPackages(const Told& before)
{
    std::vector<Unrecorded> unrecorded;
    for (const FEPackageJob* job : dvkJobsToInstall())
        if (APIRET error = NO_ERROR; !job->storeInDatabase(*G_pDatabase, &error))
            unrecorded.push_back({job, error, G_pDatabase->unrecordedChanges(job->package())});
    takeBack(unrecorded);
    if (!unrecorded.empty())
        tellOnlyWhatStays(before, unrecorded);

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
void recordPackages(FEHeldEndSignals& endSignals, const Told& before)
{
    try {
        recordPackages(before);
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
    const Told before = toldSoFar();
    ULONG trap = 0;
    try {
        trap = excGuard(dvkConfigure);
    } catch (const std::exception&) {
        dvkNoteFailure();
        recordPackages(endSignals, before);
        throw;
    }
    recordPackages(endSignals, before);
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
