/*
 * Holds the steps that both ways of rewriting the live profiles rely on: reading entries, deriving
 * the names of copies and backups, and exchanging a profile for its copy. A LiveProfile goes
 * through clearAttributes, moveToBackup and moveCopyIn in that order, recording what worked, and
 * undo reads that record to go back. The names come from queryLiveProfiles.
 */
#include "rtl/helpers/data/prfh_common.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/files.h>

#include <new>
#include <utility>

namespace prfh {

APIRET readKey(HINI profile, PCSZ application, PCSZ key, std::string& data)
try {
    ULONG size = 0;
    // Only success matters here, not the size: it tells an entry that cannot be found from one
    // that cannot be read.
    if (!PrfQueryProfileSize(profile, application, key, &size))
        return PRFERR_DATASIZE;
    auto value = os2::profileData(profile, application, key);
    if (!value)
        return PRFERR_READ;
    data = std::move(*value);
    return NO_ERROR;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

std::string withExtension(const std::string& path, PCSZ extension)
{
    // The search ignores case, but the result keeps the case of the path: "Os2.ini" gives
    // "Os2.XFL". Whatever follows the match is dropped as well.
    const auto end = os2::upperCase(path).find(".INI");
    return end == path.npos ? "" : path.substr(0, end) + extension;
}

bool removeOldCopy(PCSZ path)
{
    FILESTATUS status;
    return DosDelete(path) == NO_ERROR || DosQueryPathInfo(path, &status) != NO_ERROR;
}

APIRET LiveProfile::clearAttributes()
{
    // Only the first call records the attributes. A later attempt may find them already cleared,
    // and would otherwise make undo restore the wrong ones.
    if (FILESTATUS status; !oldAttributes && DosQueryPathInfo(path.c_str(), &status) == NO_ERROR)
        oldAttributes = status.attributes;
    return doshSetPathAttr(path.c_str(), FILE_NORMAL);
}

APIRET LiveProfile::moveToBackup()
{
    const APIRET rc = DosMove(path.c_str(), backupPath().c_str());
    backedUp = rc == NO_ERROR;
    return rc;
}

APIRET LiveProfile::moveCopyIn()
{
    const APIRET rc = DosMove(copyPath().c_str(), path.c_str());
    replaced = rc == NO_ERROR;
    return rc;
}

void LiveProfile::undo()
{
    const os2::ProfileUpdate keepWritersOut(handle);
    // The copy has to leave the profile's name before the backup can return to it. Each flag stays
    // true when its move back fails, so it keeps telling where the files are.
    if (backedUp && replaced)
        replaced = DosMove(path.c_str(), copyPath().c_str()) != NO_ERROR;
    if (backedUp && !replaced) {
        backedUp = DosMove(backupPath().c_str(), path.c_str()) != NO_ERROR;
        // The copy has the same entries, and is better than no profile.
        if (backedUp)
            moveCopyIn();
    }
    if (oldAttributes)
        doshSetPathAttr(path.c_str(), *oldAttributes);
}

NamesError queryLiveProfiles(LiveProfiles& profiles)
{
    PRFPROFILE names{};
    // With zero lengths the first call only fills in the lengths needed; the second fetches the
    // names into the blocks allocated from them.
    if (!PrfQueryProfile(&names))
        return NamesError::Sizes;
    const heap::Block<char> user(names.pszUserName = static_cast<PSZ>(std::malloc(names.cchUserName)));
    const heap::Block<char> system(names.pszSysName = static_cast<PSZ>(std::malloc(names.cchSysName)));
    if (!user || !system)
        return NamesError::Memory;
    if (!PrfQueryProfile(&names))
        return NamesError::Names;
    profiles = {{{HINI_SYSTEMPROFILE, "system", system.get()}, {HINI_USERPROFILE, "user", user.get()}}};
    return NamesError::None;
}

bool haveOwnNames(const LiveProfiles& profiles)
{
    const auto& [system, user] = profiles;
    // Comparing the copies is enough, because the backup names have the same stems. "A.INI" and
    // "A.INIX" would both give "A.XFL".
    return !system.copyPath().empty() && !user.copyPath().empty() &&
           !os2::equalIgnoringCase(system.copyPath(), user.copyPath());
}

} // namespace prfh
