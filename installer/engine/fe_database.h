#pragma once
/// The record of all installed packages; docs/database-format.md describes its file.

#include "installer/engine/fe_package_db.h"

class FEArcPackagePck;

// What a de-installation does.
constexpr ULONG DEINSTALL_FILES = 0x01;
constexpr ULONG DEINSTALL_CONFIG = 0x02;

/// May be used by several threads. Whatever reads the file throws FEDatabaseExcpt when that is damaged.
class FEDatabase {
public:
    /// Reads every entry. Given an application, even an empty one, it deletes that entry instead and reads nothing.
    FEDatabase(HAB anchorBlock, const BSString& directory, PCSZ applicationToDelete = nullptr);
    FEDatabase(const FEDatabase&) = delete;

    HINI profile() const { return m_profile.handle; }
    const BSString& fileName() const { return m_fileName; }
    /// Tells an entry that is missing from a file that cannot be read, by throwing for the latter.
    void requireReadable() const;

    /// The entries that were there at the start and still are. A package lives as long as the database, removed or not.
    FEDBPackageList packages() const;
    /// Any version, among packages().
    FEDBPackage* findPackage(std::string_view vendor, std::string_view application, std::string_view package) const;
    FEDBPackage* findPackage(const PackageID& id) const;

    /// The names of the entries that the file has now.
    std::vector<std::string> applications() const;
    /// The first for null. Each call reads all names, so a loop is better off with applications().
    std::optional<BSString> nextApplication(PCSZ previous) const;
    std::optional<PackageID> findInstalledID(std::string_view vendor, std::string_view application,
                                             std::string_view package) const;
    std::optional<PackageID> findInstalledID(const PackageID& id) const;

    /// Appends the packages that require any version of this one, once for each such requirement, and returns their
    /// number. `excluded` may be null.
    ULONG listDependants(const PackageID& id, FEDBPackageList& result, const FEDBPackageList* excluded) const;

    /// Writes an entry in place of any installed version's, in one step. It does not join packages().
    APIRET storePackage(const FEArcPackagePck& package, const BSString& target);
    /// The items that take back the changes in the package's logs, for a package whose entry could not be written.
    /// A change that an installed version has logged too is left out, since that version's entry still records it.
    BSConfigList unrecordedChanges(const FEArcPackagePck& package) const;
    /// Deletes the package's entry and tells guiDatabaseCallback. `error` may be null.
    bool removePackage(FEDBPackage& package, APIRET* error = nullptr);
    /// Takes out of an entry what has been removed from the system, so that it is not removed a second time.
    APIRET forget(FEDBPackage& package, const FERemovedParts& parts);

    /// These start the database thread, which reports to the window through guiDatabaseCallback. False, and no report
    /// at all, without a list, while the thread is still running, or when it cannot be started.
    bool verifyPackages(const FEDBPackageList* list, HWND notifyWindow);
    bool deinstallPackages(const FEDBPackageList* list, ULONG flags, HWND notifyWindow);

private:
    struct OpenProfile {
        ~OpenProfile() { PrfCloseProfile(handle); }
        HINI handle = NULLHANDLE;
    };

    void readPackages();
    /// The entries of one log of every installed version of the package, as the file has them.
    BSDataBlock installedLog(const PackageID& id, PCSZ key) const;
    void unlist(FEDBPackage& package);
    [[noreturn]] void throwUnusable(APIRET error) const;

    BSString m_fileName;
    OpenProfile m_profile;
    std::vector<std::unique_ptr<FEDBPackage>> m_owned;
    mutable std::mutex m_mutex; ///< for m_listed
    FEDBPackageList m_listed;
};
