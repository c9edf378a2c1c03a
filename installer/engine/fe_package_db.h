#pragma once

#include "installer/engine/fe_package.h"
#include "installer/engine/package_id.h"

#include <os2/datetime.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

class FEDatabase;

/// What a de-installation has taken off the system of a package whose entry stays.
struct FERemovedParts {
    std::vector<const BSConfigBase*> items;
    std::vector<BSString> files; ///< by their recorded names
};

/// An installed package, as its database entry describes it. The database thread may shorten `files` and
/// `configItems` at any time, so read them through fileList() and items().
class FEDBPackage : public FEPackageBase {
public:
    enum Result : ULONG { Untouched, Failed, Succeeded };
    using FileList = std::vector<DVFileHeader>;

    /// Both throw FEDatabaseExcpt for a missing or damaged entry; a bad name gives FEConstructorExcpt.
    FEDBPackage(const FEDatabase& database, const BSString& application);
    FEDBPackage(const FEDatabase& database, const PackageID& packageID);

    /// Fills in each file's name, times and size. Nothing when the package has no file list or a damaged one;
    /// `count`, which may be null, gets the number of sound records even then.
    static std::optional<FileList> decodeFiles(const FEPackageBase& package, ULONG* count = nullptr);

    const PackageID& packageID() const { return m_id; }
    /// Empty when the list is damaged.
    FileList fileList() const;
    /// What a de-installation has still to do. An item lives as long as its package.
    std::vector<BSConfigBase*> items() const;

    template <class Item>
    std::vector<Item*> items(Item* (BSConfigBase::*downcast)()) const
    {
        std::vector<Item*> ofKind;
        for (BSConfigBase* item : items())
            if (Item* wanted = (item->*downcast)())
                ofKind.push_back(wanted);
        return ofKind;
    }

    /// Whether the item undoes something that the installation did, rather than standing for an attribute.
    bool isLogged(const BSConfigBase& item) const;

    /// How the latest verification or de-installation went.
    std::atomic<Result> result = Untouched;
    /// The package's record in the browser.
    PVOID record = nullptr;
    /// All zero when the entry has none.
    DATETIME installDateTime{};
    ULONG codePage = 0;

private:
    friend class FEDatabase;

    struct LogEntry {
        BSDataBlock* log;
        BSString text;
    };

    FEDBPackage(const FEDatabase& database, const PackageID& packageID, const BSString& nameInErrors);

    bool readEntry(const FEDatabase& database);
    void parseItems();
    /// Takes the parts out of the lists, and writes what is left to the entry if that still exists.
    APIRET forget(const FERemovedParts& parts, HINI profile);
    void forgetItem(const BSConfigBase* item);
    void forgetFiles(const std::vector<BSString>& names);

    PackageID m_id;
    mutable std::mutex m_mutex;
    std::map<const BSConfigBase*, LogEntry> m_logEntries;
    BSConfigList m_undoneItems; ///< a window may still point to them
};

using FEDBPackageList = std::vector<FEDBPackage*>;
