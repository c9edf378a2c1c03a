#pragma once
/// The PCK and GROUP tags of an installation script.

#include "installer/engine/fe_package.h"
#include "installer/engine/fe_script_tag.h"

class FEArcPackageGroup;

class FEArcPackageBase : public FEPackageBase {
public:
    /// Holds the package's header and files; never null.
    FEArchive* const archive;
    FEArcPackageGroup* const parentGroup;
    ULONG sizeKB = 0;

protected:
    /// Appends the object to its group's members.
    FEArcPackageBase(Kind packageKind, FEArchive* holder, FEArcPackageGroup* group);
};

class FEArcPackagePck : public FEArcPackageBase {
public:
    enum Flags : ULONG { TargetChangeable = 0x01, BasePackage = 0x02 };

    FEArcPackagePck(FEArchive* holder, FEArcPackageGroup* group, BSString content, const FEScriptTag& tag);

    FEArcPackagePck* asPackage() override { return this; }

    ULONG codePage() const;
    /// Adds a record to `files`.
    void appendFile(const DVFileHeader& header);

    /// The INDEX attribute, which is the number of the package in its archive.
    ULONG index = 0;
    /// The REQUIRES values as written: identifiers and indices.
    BSDataBlock rawRequirements;
    ULONG flags = 0;

private:
    void readIndex(const FEScriptTag& tag);
    void readIdentity(const FEScriptTag& tag);
    void readRequirements(const FEScriptTag& tag);
    void readConfiguration(const FEScriptTag& tag);
};

class FEArcPackageGroup : public FEArcPackageBase {
public:
    FEArcPackageGroup(FEArchive* holder, FEArcPackageGroup* group, const FEScriptTag& tag);

    /// In script order; they belong to the archive.
    std::vector<FEArcPackageBase*> members;
    bool expanded = false;
};

/// The INDEX that a REQUIRES value names; 0 when it is an identifier.
ULONG requiredIndex(const BSString& value);
