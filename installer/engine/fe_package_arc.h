#pragma once
/// The PCK and GROUP tags of an installation script.

#include "installer/engine/fe_package.h"

#include <optional>

class FEArchive;
class FEArcPackageGroup;

/// An opening tag, from its '<' up to its '>', and where it stands.
struct FEScriptTag {
    /// Throws FEFatalErrorExcpt with the archive's name and the tag's line.
    [[noreturn]] void reportError(const BSString& text) const;

    /// A word inside a quoted value is no attribute.
    bool has(std::string_view name) const;
    std::optional<BSString> text(std::string_view name) const;
    std::optional<LONG> number(std::string_view name) const;
    std::vector<BSString> all(std::string_view name) const;

    /// The archive in whose script the tag stands; for an EXTERNAL package not the one that holds the files.
    const FEArchive* script;
    std::size_t position;
    BSString attributes;
};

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
