/*
 * Carries out one work order on a thread of its own: verifies the files of the listed packages, or
 * undoes their configuration and deletes their files. The pass over the packages notes in a Work
 * record what has really gone from each. For a de-installation, tidyUp then brings the database
 * into line with these records and removes emptied profiles and directories. Events go out through
 * guiDatabaseCallback, whose answer also decides what happens to a locked file; a call with null
 * progress marks the end.
 */
#include "installer/engine/fe_db_thread.h"

#include "installer/config/bs_config_sys_file.h"
#include "installer/engine/config_sys_failure.h"
#include "installer/engine/config_undo.h"
#include "installer/engine/dvk_helpers.h"
#include "installer/engine/installed_files.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/exc.h"

#include <os2/resources.h>

#include <deque>
#include <set>
#include <utility>

namespace {

THREADINFO G_thread;

bool isEmptyProfile(const BSString& path)
{
    // Opening it would create it.
    FILESTATUS status{};
    const HINI profile =
        DosQueryPathInfo(path.c_str(), &status) == NO_ERROR ? PrfOpenProfile(path.c_str()) : NULLHANDLE;
    // With neither application nor key named, this asks for the application names; an empty answer
    // means that no entry is left.
    const bool empty = os2::profileData(profile, nullptr, nullptr) == "";
    PrfCloseProfile(profile);
    return empty;
}

bool isInstalledFile(const FEDatabase& database, const BSString& path)
{
    // Packages that updateEntry has removed are no longer in this list, so their files do not
    // count. The target is tested first, which spares walking the file lists of packages installed
    // elsewhere.
    for (const FEDBPackage* package : database.packages())
        if (isWithin(path, package->targetPath))
            for (const DVFileHeader& file : package->fileList())
                if (const auto installed = installedPath(*package, file.name); installed && isWithin(*installed, path))
                    return true;
    return false;
}

/// One pass over the packages of a work order.
class Run {
public:
    explicit Run(FEDBThreadJob& order) : m_order(order), m_progress(order.progress) {}

    void carryOut();

private:
    /// What has been done to one package.
    struct Work {
        FEDBPackage& package;
        FERemovedParts removed{};
        /// Undone in the text of CONFIG.SYS, which counts for nothing until that is written.
        std::vector<const BSConfigBase*> unwritten{};
        std::set<BSString> clearedProfiles{};
        bool entryRemoved = false;
    };

    // False for a verification whatever its flags are. Given several flags, it asks whether at
    // least one of them is set.
    bool does(ULONG flag) const { return m_order.mode == FEDBThreadJob::Deinstall && (m_order.flags & flag); }

    ULONG report(db::Event event, USERVALUE value = 0);
    void reportAbout(db::Event event, const void* subject) { report(event, reinterpret_cast<USERVALUE>(subject)); }
    void reportFailure(BSString line);
    void guarded(void (Run::*steps)());

    void processPackages();
    bool canRecord();
    void readConfigSys();
    void writeConfigSys();
    void undoConfiguration(Work& work);
    static void noteUndone(Work& work, BSConfigBase& item);
    void processFiles(Work& work);
    void verifyFile(const std::string& path);
    bool deleteFile(const std::string& path);

    void tidyUp();
    void updateEntry(Work& work);
    void deleteEmptiedProfiles(const Work& work);
    void removeTarget(FEDBPackage& package);

    FEDBThreadJob& m_order;
    FEDBProgress& m_progress;
    std::optional<BSConfigSysFile> m_configSys;
    // Packages that the pass did not reach have no record here, so tidyUp leaves them alone.
    // Growing a deque at its end keeps references to its elements valid.
    std::deque<Work> m_work;
};

void Run::carryOut()
{
    guarded(&Run::processPackages);
    // What is gone must be taken out of the database even when the run has broken off.
    if (m_order.mode == FEDBThreadJob::Deinstall)
        guarded(&Run::tidyUp);
}

/// An error counts against the current package.
ULONG Run::report(db::Event event, USERVALUE value)
{
    // The package is null before the first one and while CONFIG.SYS is written, and then an error
    // counts against none. A differing file date makes a package fail too.
    if (m_progress.package && (db::isError(event) || event == db::FileNewer || event == db::FileOlder))
        m_progress.package->result = FEDBPackage::Failed;
    // A directory that stays for the sake of somebody else's files is no failure of the program.
    if (m_order.mode == FEDBThreadJob::Deinstall && db::isError(event) && event != db::DirectoryNotRemoved)
        dvkNoteFailure();
    return guiDatabaseCallback(event, &m_progress, value, m_order.notifyWindow);
}

void Run::reportFailure(BSString line)
{
    // The parameter is a copy that dies with this call, so the receiver of the event must copy any
    // text it wants to keep.
    line.stripWhitespace();
    reportAbout(db::Failure, line.c_str());
}

void Run::guarded(void (Run::*steps)())
{
    BSString failure;
    try {
        if (excGuard([&] { (this->*steps)(); }) != 0)
            failure = dvkMessage(msg::DatabaseRunTrapped);
    } catch (const std::exception& exception) {
        failure = *exception.what() ? exception.what() : dvkMessage(msg::DatabaseRunTrapped);
    }
    // The failure may have struck in the middle of a file. The package is left set, so that the
    // failure counts against it.
    m_progress.file = nullptr;
    if (failure.notEmpty())
        reportFailure(failure);
}

void Run::processPackages()
{
    if (does(DEINSTALL_FILES | DEINSTALL_CONFIG) && !canRecord())
        return;
    if (does(DEINSTALL_CONFIG))
        readConfigSys();
    for (const FEDBPackage* package : m_order.packages)
        m_progress.filesTotal += package->packHeader.fileCount;

    for (FEDBPackage* package : m_order.packages) {
        Work& work = m_work.emplace_back(Work{*package});
        package->result = FEDBPackage::Succeeded;
        m_progress.package = package;
        report(db::NextPackage);
        // The work goes on regardless, since configuration can be undone without the directory.
        if (!doshQueryDirExist(package->targetPath.c_str()))
            report(db::TargetMissing);
        if (does(DEINSTALL_CONFIG))
            undoConfiguration(work);
        if (m_order.mode == FEDBThreadJob::Verify || does(DEINSTALL_FILES))
            processFiles(work);
    }
    m_progress.package = nullptr;
    // All packages share one CONFIG.SYS text, so it is written once, after the last of them. If
    // the loop breaks off, it stays unwritten and the items wait in Work::unwritten.
    writeConfigSys();
}

/// What is undone without the database learning of it would be undone again by the next attempt.
bool Run::canRecord()
{
    const BSString& fileName = m_order.database.fileName();
    // The replacement is begun on a temporary object merely to learn whether it can be; nothing is
    // written here.
    const APIRET error = os2::FileReplacement().begin(fileName);
    if (error != NO_ERROR)
        reportFailure(dvkMessage(msg::DatabaseNotWritable, {fileName, dvkSystemText(error)}));
    return error == NO_ERROR;
}

void Run::readConfigSys()
{
    try {
        // If this throws, the optional stays empty: the run continues, undoConfiguration passes
        // null for the file, and writeConfigSys has nothing to write.
        m_configSys.emplace();
    } catch (const BSConfigExcpt& failure) {
        reportFailure(describeConfigSysFailure(failure));
    }
}

void Run::writeConfigSys()
{
    try {
        if (m_configSys && !m_configSys->writeBack(G_DvkGlobals.configSysBackup))
            G_DvkGlobals.configSysChanged = true;
    } catch (const BSConfigExcpt& failure) {
        // Leaving before the loop below keeps the items in unwritten. updateEntry then fails their
        // packages, and forget is not told of them, so the entries still list them for another
        // attempt.
        return reportFailure(describeConfigSysFailure(failure));
    }
    for (Work& work : m_work)
        std::ranges::copy(std::exchange(work.unwritten, {}), std::back_inserter(work.removed.items));
}

void Run::undoConfiguration(Work& work)
{
    dvkUndoConfiguration(work.package.items(), m_configSys ? &*m_configSys : nullptr, m_order.anchorBlock,
                         [&](BSConfigBase& item, db::Event event) {
                             // An item reported with an error is not noted, so forget will not
                             // take it out of the entry.
                             if (!db::isError(event))
                                 noteUndone(work, item);
                             reportAbout(event, &item);
                         });
}

void Run::noteUndone(Work& work, BSConfigBase& item)
{
    (item.asConfigSys() ? work.unwritten : work.removed.items).push_back(&item);
    if (const BSClearProfile* entry = item.asClearProfile(); entry && entry->isFile() && work.package.isLogged(item))
        work.clearedProfiles.insert(entry->pszProfile);
}

void Run::processFiles(Work& work)
{
    for (const DVFileHeader& file : work.package.fileList()) {
        // verifyFile takes the header to compare with from here, so this must be set before it is
        // called.
        m_progress.file = &file;
        report(db::NextFile);
        if (const auto path = installedPath(work.package, file.name); !path)
            report(db::FileError, ERROR_INVALID_NAME);
        else if (m_order.mode == FEDBThreadJob::Verify)
            verifyFile(*path);
        else if (deleteFile(*path))
            work.removed.files.emplace_back(file.name);
        ++m_progress.filesDone;
    }
    m_progress.file = nullptr;
}

void Run::verifyFile(const std::string& path)
{
    FILESTATUS status{};
    if (const APIRET error = DosQueryPathInfo(path.c_str(), &status))
        report(db::FileError, error);
    else if (const int order = dvkCompareFileDates(*m_progress.file, status, nullptr, nullptr))
        reportAbout(order < 0 ? db::FileNewer : db::FileOlder, &status);
}

bool Run::deleteFile(const std::string& path)
{
    for (;;) {
        // DosDelete refuses read-only files, so the attributes are reset first.
        const APIRET notWritable = doshSetPathAttr(path.c_str(), FILE_NORMAL);
        const APIRET error = notWritable ? notWritable : DosDelete(path.c_str());
        if (error == NO_ERROR)
            return true;

        // Either call may be the one that notices the lock.
        const bool locked = error == ERROR_SHARING_VIOLATION;
        // The window is asked about locks only. After Unlock the loop tries again and asks again
        // if the file is still locked, so it ends with success, another error or another answer.
        if (!locked || report(db::FileLocked) != db::Unlock) {
            report(notWritable || locked ? db::FileError : db::FileNotDeleted, error);
            return false;
        }
        // Makes the system let go of a module file that is in use. The result is not needed, since
        // the next round shows whether it helped.
        DosReplaceModule(path.c_str());
    }
}

void Run::tidyUp()
{
    // Each step is taken for all packages before the next, since their targets may lie in one another.
    for (Work& work : m_work)
        updateEntry(work);
    // Must follow the entries, because isInstalledFile goes by the packages that are still listed.
    for (const Work& work : m_work)
        deleteEmptiedProfiles(work);
    for (const Work& work : m_work)
        removeEmptiedDirectories(work.package, work.removed.files);

    std::set<BSString> targets;
    // The entry is tested before the target is inserted. If A and B share C:\APP and only B's
    // entry is gone, A does not claim the path, and B still has it removed.
    for (const Work& work : m_work)
        if (work.entryRemoved && targets.insert(work.package.targetPath).second)
            removeTarget(work.package);
}

void Run::updateEntry(Work& work)
{
    FEDatabase& database = m_order.database;
    m_progress.package = &work.package;
    // Items left here mean that CONFIG.SYS was not written, so the package must keep its entry.
    if (!work.unwritten.empty())
        work.package.result = FEDBPackage::Failed;

    APIRET error = NO_ERROR;
    // A run that undoes the configuration alone keeps the entry, since the files are still there.
    if (does(DEINSTALL_FILES) && work.package.result == FEDBPackage::Succeeded)
        work.entryRemoved = database.removePackage(work.package, &error);
    // Covers both a removal that was not tried and one that failed. In the latter case the
    // removal's error is still reported if forget succeeds; otherwise forget's error replaces it.
    if (!work.entryRemoved)
        if (const APIRET notForgotten = database.forget(work.package, work.removed))
            error = notForgotten;
    if (error != NO_ERROR)
        reportFailure(dvkMessage(msg::EntryNotUpdated, {work.package.id, database.fileName(), dvkSystemText(error)}));
}

/// Writing an entry has created the profile, unless a package has brought it along.
void Run::deleteEmptiedProfiles(const Work& work)
{
    m_progress.package = &work.package;
    // The tests run from left to right, so a profile outside the package's target is not even
    // opened.
    for (const BSString& path : work.clearedProfiles)
        if (isWithin(path, work.package.targetPath) && isEmptyProfile(path) && !isInstalledFile(m_order.database, path))
            if (const APIRET error = DosDelete(path.c_str()))
                reportFailure(dvkMessage(msg::CannotDeleteProfile, {path, dvkSystemText(error)}));
}

void Run::removeTarget(FEDBPackage& package)
{
    m_progress.package = &package;
    const APIRET error = removeTreeWithoutFiles(package.targetPath, m_progress.directoriesLeft, m_progress.filesLeft);
    // Files that remain explain why the directory stays, so they take precedence over the error
    // code.
    if (m_progress.filesLeft > 0)
        report(db::DirectoryNotRemoved, error);
    else if (error != NO_ERROR)
        reportFailure(dvkMessage(msg::CannotRemoveDirectory, {package.targetPath, dvkSystemText(error)}));
}

} // namespace

bool FEDBThreadJob::start(FEDBThreadJob order)
{
    if (isRunning())
        return false;
    // The last thread may still be using the record.
    waitForEnd();

    auto owned = std::make_unique<FEDBThreadJob>(std::move(order));
    // Until this succeeds the order belongs to `owned`. Afterwards the thread deletes it, perhaps
    // before release() is reached, which does no harm because release() gives up the pointer
    // without touching the order.
    if (!thrCreate(&G_thread, datDatabaseThread, nullptr, 0, reinterpret_cast<USERVALUE>(owned.get())))
        return false;
    owned.release();
    return true;
}

bool FEDBThreadJob::isRunning()
{
    return thrQueryID(&G_thread) != 0;
}

void FEDBThreadJob::waitForEnd()
{
    thrWaitEnd(&G_thread);
}

void datDatabaseThread(PTHREADINFO info)
{
    const std::unique_ptr<FEDBThreadJob> order(reinterpret_cast<FEDBThreadJob*>(info->userData));
    // An anchor block belongs to the thread that obtains it, so it is made here and not in
    // start().
    order->anchorBlock = WinInitialize();
    Run(*order).carryOut();
    // Whoever hears of the end may look at this at once.
    G_DvkGlobals.deinstalled = true;
    // The null progress tells the end from the same event sent for each package.
    guiDatabaseCallback(db::NextPackage, nullptr, 0, order->notifyWindow);
    WinTerminate(order->anchorBlock);
}
