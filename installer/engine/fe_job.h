#pragma once
/// What the user wants done with each package and group of the archive. Jobs refer to packages and never own them.

#include "installer/engine/globals.h"
#include "installer/engine/package_id.h"

class FEGroupJob;
class FEPackageJob;

class FEJobBase {
public:
    enum Selection : ULONG {
        Ignore = 0x10000,
        Install = 0x10001,
        Deinstall = 0x10002,
        Mixed = 0x20004, ///< a group whose children differ
    };

    FEJobBase(const FEJobBase&) = delete;
    virtual ~FEJobBase() = default;

    virtual FEPackageJob* asPackageJob() { return nullptr; }
    virtual FEGroupJob* asGroupJob() { return nullptr; }
    virtual Selection cycleSelection() = 0;
    /// Returns 1 for a package, and for a group the number of its children.
    virtual ULONG setSelection(Selection selection) = 0;

    Selection getSelection() const { return m_selection; }
    /// Null at the top level.
    FEGroupJob* parent() const { return m_parent; }

    /// The job's record in the wizard's container, once that has been filled.
    PVOID record = nullptr;

protected:
    explicit FEJobBase(FEGroupJob* parent);
    /// Takes the selection, has it shown and brings the groups above up to date.
    void select(Selection selection);

private:
    Selection m_selection = Ignore;
    FEGroupJob* m_parent;
};

std::vector<FEPackageJob*> packageJobsOf(const FEJobList& jobs);

class FEPackageJob : public FEJobBase {
public:
    enum Status : ULONG { Unchecked, NotInstalled, OlderInstalled, NewerInstalled, SameInstalled };

    FEPackageJob(FEArcPackagePck& package, FEGroupJob* parent) : FEJobBase(parent), m_package(package) {}

    FEPackageJob* asPackageJob() override { return this; }
    /// Returns the selection that the job has afterwards.
    Selection cycleSelection() override;
    /// A package with NODESELECT is installed instead of ignored, and one that is not installed is ignored instead of
    /// de-installed.
    ULONG setSelection(Selection selection) override;

    void selectDefault();
    void selectRepair();
    void selectUpdate();

    bool isToInstall() const { return getSelection() == Install; }
    bool isToDeinstall() const { return getSelection() == Deinstall; }

    FEArcPackagePck& package() const { return m_package; }

    /// Sets the status and the installed identifier; true when some version is installed.
    bool checkInstalled(const FEDatabase& database);
    Status status() const { return m_status; }
    const std::optional<PackageID>& installedID() const { return m_installedID; }

    const BSString& getTarget() const { return m_target; }
    /// The targets that contain a BASE package's move along with it. True when the drive letter has changed.
    bool setTarget(BSString target, const FEJobList& jobs);

    /// Writes the package's entry in place of any installed version's. `error`, which may be null, gets the cause of
    /// a failure, after which the database is as it was.
    bool storeInDatabase(FEDatabase& database, APIRET* error = nullptr) const;

private:
    friend class FETargetEdit;

    FEArcPackagePck& m_package;
    BSString m_target;
    std::optional<PackageID> m_installedID;
    Status m_status = Unchecked;
};

class FEGroupJob : public FEJobBase {
public:
    FEGroupJob(FEArcPackageGroup& group, FEGroupJob* parent) : FEJobBase(parent), m_group(group) {}

    FEGroupJob* asGroupJob() override { return this; }
    /// Returns the selection that the children were asked to take.
    Selection cycleSelection() override;
    ULONG setSelection(Selection selection) override;

    void updateFromChildren();

    FEArcPackageGroup& group() const { return m_group; }

private:
    friend class FEJobBase;

    FEArcPackageGroup& m_group;
    std::vector<FEJobBase*> m_children;
};

/// A target while it is being typed. Make a new one whenever the entry field is given another job's target.
class FETargetEdit {
public:
    FETargetEdit(FEPackageJob& job, const FEJobList& jobs);

    /// Leaves all targets as if this text, and none before it, had been given to setTarget. True when the drive letter
    /// differs from the previous text's.
    bool setText(const BSString& text);

private:
    FEPackageJob& m_job;
    const FEJobList& m_jobs;
    std::vector<std::pair<FEPackageJob*, BSString>> m_targetsBefore;
};
