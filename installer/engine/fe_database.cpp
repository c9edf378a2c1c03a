/*
 * Keeps the record of installed packages in a profile, one per boot drive, and beside it a list of
 * objects read from that profile at construction. Changes to the profile are made within an
 * os2::ProfileUpdate, and a package leaves the list only after the commit has succeeded. m_owned
 * keeps the objects of unlisted packages alive, so pointers handed out earlier stay valid;
 * m_listed, guarded by m_mutex, says which still count. Some lookups use the list and others read
 * the profile afresh, so the two can differ during a run: storePackage() writes an entry but lists
 * no object for it.
 */
#include "installer/engine/fe_database.h"

#include "installer/config/config_sys_log.h"
#include "installer/engine/database_keys.h"
#include "installer/engine/fe_db_thread.h"
#include "installer/engine/fe_package_arc.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/files.h>
#include <os2/format.h>

namespace {

// The name without a version, in the form that isVersionOf() expects.
BSString nameOf(std::string_view vendor, std::string_view application, std::string_view package)
{
    return std::string(vendor).append("\\").append(application).append("\\").append(package);
}

/// Whether an application is the entry of some version of vendor\application\package.
bool isVersionOf(std::string_view application, const BSString& name)
{
    // The backslash keeps similar names apart: for "V\A\P", the entry "V\A\P\1" matches but
    // "V\A\P2\1" does not. The length test demands at least one character of version, so "V\A\P\"
    // fails too.
    return application.size() > name.size() + 1 && application.starts_with(name) && application[name.size()] == '\\';
}

bool deleteApplication(HINI profile, const std::string& application)
{
    // A null key deletes the application with all its keys.
    return PrfWriteProfileString(profile, application.c_str(), nullptr, nullptr);
}

// Stops at the first write that fails and leaves a partial entry, so it must run inside an update
// that the caller then does not commit.
bool writeEntry(HINI profile, const FEArcPackagePck& package, const BSString& target, const BSDataBlock& configSysDone)
{
    const BSString name = PackageID(package.id).text();
    const PCSZ application = name.c_str();
    if (!db::writeFiles(profile, application, package.files) ||
        !PrfWriteProfileString(profile, application, db::TargetPathKey, target.c_str()))
        return false;

    for (const db::ListKey& key : db::ListKeys) {
        // The merged CONFIG.SYS log from the caller takes the place of the package's own; the
        // other lists are written as the package has them.
        const BSDataBlock& block = key.block == &FEPackageBase::configSysDone ? configSysDone : package.*key.block;
        if (!block.writeKey(profile, application, key.name))
            return false;
    }

    DATETIME now{};
    DosGetDateTime(&now);
    // The header and the time are stored as raw bytes, so changing the layout of DVPackHeader
    // changes the format of the database.
    return PrfWriteProfileData(profile, application, db::PackHeaderKey, &package.packHeader, sizeof(DVPackHeader)) &&
           PrfWriteProfileData(profile, application, db::InstallDateTimeKey, &now, sizeof now) &&
           PrfWriteProfileString(profile, application, db::CodePageKey, std::to_string(package.codePage()).c_str());
}

} // namespace

FEDatabase::FEDatabase(HAB, const BSString& directory, PCSZ applicationToDelete)
    : m_fileName(os2::format("%s\\datbas_%c.ini", directory.c_str(), doshQueryBootDrive()))
{
    // This is the name from before each boot drive had its own database. It never replaces the new file.
    DosMove((directory + "\\database.ini").c_str(), m_fileName.c_str());

    APIRET error = NO_ERROR;
    m_profile.handle = PrfOpenProfile(m_fileName.c_str(), &error);
    if (!profile())
        throwUnusable(error);

    // With an application to delete, the entries are not parsed, so an entry on which
    // readPackages() would throw can still be removed. The package list stays empty in that case.
    if (!applicationToDelete) {
        readPackages();
        return;
    }
    os2::ProfileUpdate update(profile());
    deleteApplication(profile(), applicationToDelete);
    if (const APIRET rc = update.commit())
        throwUnusable(rc);
}

void FEDatabase::readPackages()
{
    for (const BSString application : applications()) {
        try {
            m_owned.push_back(std::make_unique<FEDBPackage>(*this, application));
        } catch (const FEConstructorExcpt& failure) {
            // The exception names the entry and marks it as one that may be deleted, whereas
            // throwUnusable() names none and says to keep.
            throw FEDatabaseExcpt(application, failure.description, FEDatabaseExcpt::DeleteEntry);
        }
        m_listed.push_back(m_owned.back().get());
    }
}

void FEDatabase::throwUnusable(APIRET error) const
{
    throw FEDatabaseExcpt({}, dvkMessage(msg::CannotOpenDatabase, {m_fileName, dvkSystemText(error)}),
                          FEDatabaseExcpt::KeepEntry);
}

void FEDatabase::requireReadable() const
{
    if (const APIRET error = os2::profileError(profile()))
        throwUnusable(error);
}

FEDBPackageList FEDatabase::packages() const
{
    const std::lock_guard lock(m_mutex);
    // Callers get a copy made under the lock and can walk it without holding the lock, even while
    // another thread unlists a package.
    return m_listed;
}

// The version is ignored, and the three parts must match exactly, including case.
FEDBPackage* FEDatabase::findPackage(std::string_view vendor, std::string_view application,
                                     std::string_view package) const
{
    for (FEDBPackage* candidate : packages())
        if (const PackageID& id = candidate->packageID();
            id.vendor == vendor && id.application == application && id.package == package)
            return candidate;
    return nullptr;
}

FEDBPackage* FEDatabase::findPackage(const PackageID& id) const
{
    return findPackage(id.vendor, id.application, id.package);
}

std::vector<std::string> FEDatabase::applications() const
{
    auto names = os2::profileNames(profile());
    // No names can mean an empty database or a failed read; only the profile's error code tells
    // them apart.
    if (names.empty())
        requireReadable();
    return names;
}

std::optional<BSString> FEDatabase::nextApplication(PCSZ previous) const
{
    // The names are read again on each call. With A, B and C, null gives A, "B" gives C and "C"
    // gives nothing. A previous name that is gone also gives nothing, so ask for the next one
    // before deleting the current one.
    const auto names = applications();
    auto next = previous ? std::ranges::find(names, previous) : names.begin();
    if (previous && next != names.end())
        ++next;
    return next == names.end() ? std::nullopt : std::optional<BSString>(*next);
}

std::optional<PackageID> FEDatabase::findInstalledID(std::string_view vendor, std::string_view application,
                                                     std::string_view package) const
{
    const BSString name = nameOf(vendor, application, package);
    // Asks the profile rather than the list, so it also finds a package stored during this run.
    // The identifier returned includes the installed version.
    for (const std::string& entry : applications())
        if (isVersionOf(entry, name))
            return PackageID(entry.c_str());
    return std::nullopt;
}

std::optional<PackageID> FEDatabase::findInstalledID(const PackageID& id) const
{
    return findInstalledID(id.vendor, id.application, id.package);
}

// Appends to `result` without clearing it, and returns only how many entries were added.
ULONG FEDatabase::listDependants(const PackageID& id, FEDBPackageList& result, const FEDBPackageList* excluded) const
{
    const auto isExcluded = [&](const FEDBPackage& candidate) {
        return excluded && std::ranges::any_of(*excluded, [&](const FEDBPackage* package) {
                   return package->packageID().isSamePackage(candidate.packageID());
               });
    };
    // Keyed by the name without version, so a package is found even if its entry in the profile
    // has another version than the listed object.
    std::map<std::string, FEDBPackage*> byName;
    for (FEDBPackage* package : packages())
        byName.emplace(package->packageID().name(), package);

    const std::size_t before = result.size();
    for (const std::string& application : applications()) {
        const auto found = byName.find(PackageID(application.c_str()).name());
        // Every entry in the profile must have a listed package here; one without is a fatal error
        // rather than skipped, since its requirements would go unseen.
        if (found == byName.end())
            throw FEFatalErrorExcpt("database package not found");
        for (const BSString& requirement : found->second->requirements.strings())
            if (isVersionOf(requirement, id.name()) && !isExcluded(*found->second))
                result.push_back(found->second);
    }
    return result.size() - before;
}

APIRET FEDatabase::storePackage(const FEArcPackagePck& package, const BSString& target)
{
    const PackageID id(package.id);
    os2::ProfileUpdate update(profile());

    // Has to be read before the old entries are deleted below, or the CONFIG.SYS changes of the
    // earlier installation would be lost from the record.
    const BSDataBlock configSysDone =
        config_sys_log::merged(installedLog(id, db::ConfigSysDoneKey), package.configSysDone);
    // Deletes every version, also the same one, so no key of an earlier installation remains
    // beside the new ones.
    for (const std::string& application : os2::profileNames(profile()))
        if (isVersionOf(application, id.name()))
            deleteApplication(profile(), application);

    if (!writeEntry(profile(), package, target, configSysDone)) {
        const APIRET error = os2::profileError(profile());
        // A write can fail without the profile reporting an error. The substitute code keeps the
        // caller from taking NO_ERROR for success.
        return error != NO_ERROR ? error : ERROR_INVALID_NAME;
    }
    // The list is changed only after this, so after a failure it still shows the old version.
    if (const APIRET error = update.commit())
        return error;

    // Ends because each unlist() removes at least the package just found.
    while (FEDBPackage* replaced = findPackage(id))
        unlist(*replaced);
    return NO_ERROR;
}

BSDataBlock FEDatabase::installedLog(const PackageID& id, PCSZ key) const
{
    // The file is asked, not the list: this run may have undone some of the installed version's changes.
    BSDataBlock log;
    // Calls profileNames() directly, so unlike applications() it does not throw when the profile
    // cannot be read; the log is then empty.
    for (const std::string& application : os2::profileNames(profile())) {
        if (!isVersionOf(application, id.name()))
            continue;
        BSDataBlock installed;
        installed.readKey(profile(), application.c_str(), key);
        log.append(installed.bytes());
    }
    return log;
}

// Gives the changes that this run logged and the installed entry does not have: with A and B
// logged and A already recorded, B remains. Call it before storePackage() commits, since
// afterwards the entry holds the same logs and little would be left.
BSConfigList FEDatabase::unrecordedChanges(const FEArcPackagePck& package) const
{
    const PackageID id(package.id);
    BSConfigList items;
    for (const db::ListKey& key : db::ListKeys) {
        if (key.kind != db::ListKey::Log || !key.parse)
            continue;
        // A copy, so removing strings leaves the package's own log whole.
        BSDataBlock log = package.*key.block;
        // CONFIG.SYS changes are logged as the lines that they made and took away, so each one is this run's own.
        if (key.block != &FEPackageBase::configSysDone)
            for (const BSString& entry : installedLog(id, key.name).strings())
                log.removeString(entry);
        key.parse(items, log);
    }
    return items;
}

bool FEDatabase::removePackage(FEDBPackage& package, APIRET* error)
{
    os2::ProfileUpdate update(profile());
    deleteApplication(profile(), package.id);
    const APIRET rc = update.commit();
    if (error)
        *error = rc;
    // The object stays in m_owned, so `package` may still be used after a successful removal.
    if (rc == NO_ERROR)
        unlist(package);
    return rc == NO_ERROR;
}

/// An archive run de-installs copies of the listed packages, so they are told by their names.
void FEDatabase::unlist(FEDBPackage& package)
{
    {
        // The inner scope releases the lock before the callback, so whoever handles that can call
        // packages(). The callback gets the object passed in, which may be a copy and not the
        // listed one.
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_listed, [&](const FEDBPackage* listed) { return listed->id == package.id; });
    }
    guiDatabaseCallback(db::PackageRemoved, nullptr, reinterpret_cast<USERVALUE>(&package), NULLHANDLE);
}

APIRET FEDatabase::forget(FEDBPackage& package, const FERemovedParts& parts)
{
    // When nothing was removed, the profile is not touched and the call succeeds.
    return parts.items.empty() && parts.files.empty() ? NO_ERROR : package.forget(parts, profile());
}

bool FEDatabase::verifyPackages(const FEDBPackageList* list, HWND notifyWindow)
{
    // A null list starts no job and gives false.
    return list && FEDBThreadJob::start({*this, *list, FEDBThreadJob::Verify, 0, notifyWindow});
}

bool FEDatabase::deinstallPackages(const FEDBPackageList* list, ULONG flags, HWND notifyWindow)
{
    return list && FEDBThreadJob::start({*this, *list, FEDBThreadJob::Deinstall, flags, notifyWindow});
}
