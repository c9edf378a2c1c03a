#include "builder/gui/records.h"

#include <os2/format.h>

void PACKAGERECORD::describe(const SCPckTag& package)
{
    const SCPackageIdAttr& identifier = package.getPackageIdAttr();
    index = package.getIndex();
    name = identifier.getPackage();
    application = identifier.getApplication();
    vendor = identifier.getVendor();
    version = os2::format("%i.%i.%i", identifier.getMajor(), identifier.getMinor(), identifier.getRevision());
    target = package.getTarget();
}

PACKAGERECORD* findPackageRecord(PackageList& packages, USHORT index)
{
    const auto found = std::ranges::find(packages, index, &PACKAGERECORD::index);
    return found == packages.end() ? nullptr : &*found;
}

USHORT freePackageIndex(PackageList& packages)
{
    auto index = static_cast<USHORT>(packages.size() + 1);
    while (findPackageRecord(packages, index))
        ++index;
    return index;
}

SCPckTag* findPck(SCGroupTag& group, USHORT index, SCGroupTag** holder)
{
    for (USHORT id = 1; SCPckTag* package = group.getPck(id); ++id)
        if (package->getIndex() == index) {
            if (holder)
                *holder = &group;
            return package;
        }
    for (USHORT id = 1; SCGroupTag* subGroup = group.getGroup(id); ++id)
        if (SCPckTag* package = findPck(*subGroup, index, holder))
            return package;
    return nullptr;
}
