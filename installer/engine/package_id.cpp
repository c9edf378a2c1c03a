#include "installer/engine/package_id.h"

#include "installer/engine/decimal.h"

#include <os2/format.h>

#include <tuple>

namespace {

enum Part : std::size_t { Vendor, Application, Package, Major, Minor, Revision, PartCount };

/// The last part takes whatever is left.
std::vector<std::string_view> splitParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (auto end = text.find('\\'); end != text.npos && parts.size() < Revision; end = text.find('\\')) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

PackageID::PackageID(PCSZ text, Version version, std::source_location where)
{
    const auto fault = [&](msg::Id message) { return FEConstructorExcpt("PackageID", message, where); };
    if (!text)
        throw fault(msg::IdMissing);

    auto parts = splitParts(text);
    const std::size_t last = parts.size() - 1;
    if (last == Vendor)
        throw fault(msg::IdEndsAfterVendor);
    if (last == Application)
        throw fault(msg::IdEndsAfterApplication);
    if (version == Version::Required && last == Package)
        throw fault(msg::IdEndsAfterPackage);
    if (version == Version::Required && (last == Major || (last == Minor && parts[Minor].empty())))
        throw fault(msg::IdLacksVersion);

    parts.resize(PartCount);
    vendor = parts[Vendor];
    application = parts[Application];
    package = parts[Package];
    if (last > Major) {
        major = leadingDecimal(parts[Major]);
        minor = leadingDecimal(parts[Minor]);
        revision = leadingDecimal(parts[Revision]);
    }
}

ULONG PackageID::compare(const PackageID& other) const
{
    if (vendor != other.vendor || application != other.application || package != other.package)
        return 0;
    const auto order = std::tie(major, minor, revision) <=> std::tie(other.major, other.minor, other.revision);
    return order == 0 ? IDCOMP_SAMEVERSION : order > 0 ? IDCOMP_THISNEWER : IDCOMP_THISOLDER;
}

BSString PackageID::name() const
{
    return vendor + '\\' + application + '\\' + package;
}

BSString PackageID::text() const
{
    return name() + os2::format("\\%u\\%u\\%u", major, minor, revision);
}
