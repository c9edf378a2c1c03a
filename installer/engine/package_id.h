#pragma once

#include "installer/base/exceptions.h"

// Results of PackageID::compare; 0 stands for different packages.
constexpr ULONG IDCOMP_SAMEPACKAGE = 0x10000; ///< set in the three that follow
constexpr ULONG IDCOMP_SAMEVERSION = 0x10001;
constexpr ULONG IDCOMP_THISNEWER = 0x10002;
constexpr ULONG IDCOMP_THISOLDER = 0x10004;

/// vendor\application\package\major\minor[\revision]
class PackageID {
public:
    enum class Version { Required, Optional };

    /// Throws FEConstructorExcpt, which names the caller's source file and line.
    explicit PackageID(PCSZ text, Version version = Version::Required,
                       std::source_location where = std::source_location::current());
    explicit PackageID(const BSString& text, Version version = Version::Required,
                       std::source_location where = std::source_location::current())
        : PackageID(text.c_str(), version, where)
    {}

    ULONG compare(const PackageID& other) const;
    bool isSamePackage(const PackageID& other) const { return compare(other) & IDCOMP_SAMEPACKAGE; }

    /// vendor\application\package
    BSString name() const;
    /// All six parts.
    BSString text() const;

    BSString vendor;
    BSString application;
    BSString package;
    ULONG major = 0;
    ULONG minor = 0;
    ULONG revision = 0;
};
