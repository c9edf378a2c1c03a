#pragma once
/// What a package of a script and a package of the database have in common.

#include "installer/config/bs_config.h"
#include "rtl/archive/format.h"

class FEArcPackagePck;

// Configuration flags: the kinds of item that a package declares, and that a run allows.
constexpr ULONG CONFIG_CONFIGSYS = 0x01;
constexpr ULONG CONFIG_CLASSES = 0x02;
constexpr ULONG CONFIG_OBJECTS = 0x04;
constexpr ULONG CONFIG_CLEARPROFILE = 0x08;
constexpr ULONG CONFIG_WRITEPROFILE = 0x10;
constexpr ULONG CONFIG_EXECUTE = 0x20;
constexpr ULONG CONFIG_KILLPROCESS = 0x40;

class FEPackageBase {
public:
    enum Kind : ULONG { Base, Pck, Group, Database };

    FEPackageBase(const FEPackageBase&) = delete;
    FEPackageBase& operator=(const FEPackageBase&) = delete;
    virtual ~FEPackageBase() = default;

    virtual FEArcPackagePck* asPackage() { return nullptr; }

    const Kind kind;
    BSString title;
    BSString description;
    /// The text of its PackageID.
    BSString id;
    /// The identifiers of the packages that it needs.
    BSDataBlock requirements;
    BSString targetPath;
    bool selected = false;
    bool noDeselect = false;
    DVPackHeader packHeader{};
    /// For each installed file: its name, a NUL, lastWrite, creation, origSize and a zero byte.
    BSDataBlock files;

    ULONG configFlags = 0;
    /// A script's package has the changes to make, a package of the database those that undo them.
    BSConfigList configItems;

    // The values of the configuration attributes, as the script has them.
    BSDataBlock configSysAttrs;
    BSDataBlock registerAttrs;
    BSDataBlock replaceAttrs;
    BSDataBlock wpsObjectAttrs;
    BSDataBlock executeAttrs;
    BSDataBlock clearPrfAttrs;
    BSDataBlock writePrfAttrs;
    BSDataBlock killProcessAttrs;

    // The logs of the changes that were made.
    BSDataBlock configSysDone;
    BSDataBlock registerDone;
    BSDataBlock replaceDone;
    BSDataBlock wpsObjectDone;
    BSDataBlock executeDone;
    BSDataBlock writePrfDone;

protected:
    explicit FEPackageBase(Kind packageKind) : kind(packageKind) {}
};
