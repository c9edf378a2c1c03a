/*
 * Rebuilds the two live profiles by reading them through the profile calls and writing fresh files
 * with the INIFILE functions. prfhRebuildINIs makes both copies first, going down from profile to
 * application to key, and only then does swapIn move the originals away and the copies in. An
 * error or a cancelled progress before that point leaves the live files in place.
 */
#include "rtl/helpers/data/prfh_common.h"
#include "rtl/helpers/data/prfh_save.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/files.h>

using namespace os2;
using namespace prfh;

namespace {

template <class Progress>
APIRET rebuildApplications(HINI source, INIFILE* target, ULONG step, const Progress& goOn)
{
    const std::string list = profileData(source, nullptr, nullptr).value_or("");
    if (list.empty())
        return PRFERR_APPSLIST;
    std::size_t offset = 0;
    for (const auto& application : splitNames(list)) {
        if (const APIRET rc = prfhRebuildApp(source, application.c_str(), target))
            return rc;
        // With step 1, offset 50 and a list of 200 bytes this reports 1000 + 50 * 1000 / 200 =
        // 1250. The offset counts each name with its NUL, as the list does.
        if (!goOn(progressAt(step, offset, list.size())))
            return PRFERR_ABORTED;
        offset += application.size() + 1;
    }
    return NO_ERROR;
}

APIRET swapIn(LiveProfiles& profiles)
{
    const ProfileUpdate keepUserWritersOut(HINI_USERPROFILE);
    const ProfileUpdate keepSystemWritersOut(HINI_SYSTEMPROFILE);
    // A profile that could not be moved away shows when its copy finds the name taken.
    for (auto& profile : profiles) {
        doshSetPathAttr(profile.backupPath().c_str(), FILE_NORMAL);
        DosDelete(profile.backupPath().c_str());
        profile.clearAttributes();
        profile.moveToBackup();
    }
    APIRET rc = NO_ERROR;
    // After a first failure no further copy is moved in, yet undo runs for both profiles, since
    // either may already have been moved to its backup.
    for (auto& profile : profiles)
        rc = rc ? rc : profile.moveCopyIn();
    if (rc)
        for (auto& profile : profiles)
            profile.undo();
    return rc;
}

} // namespace

APIRET prfhRebuildKey(HINI source, PCSZ application, PCSZ key, INIFILE* target)
{
    std::string data;
    if (const APIRET rc = readKey(source, application, key, data))
        return rc;
    // A refusal by iniWrite, such as for a value of more than 65,535 bytes, becomes PRFERR_WRITE.
    return iniWrite(target, application, key, data.data(), static_cast<ULONG>(data.size())) ? NO_ERROR : PRFERR_WRITE;
}

APIRET prfhRebuildApp(HINI source, PCSZ application, INIFILE* target)
{
    const auto list = profileData(source, application, nullptr);
    if (!list)
        return PRFERR_KEYSLIST;
    for (const auto& key : splitNames(*list))
        if (const APIRET rc = prfhRebuildKey(source, application, key.c_str(), target))
            return rc;
    return NO_ERROR;
}

APIRET prfhRebuildOne(HINI source, PCSZ newName, PFNREBUILDPROGRESS progress, USERVALUE user, ULONG step,
                      ULONG stepCount)
{
    if (!newName)
        return ERROR_INVALID_PARAMETER;
    const bool isFresh = removeOldCopy(newName);
    INIFILE* target = nullptr;
    if (const APIRET rc = iniOpen(newName, &target))
        return rc;

    // `stepCount` is the number of the last step, counted from 0, so a value of 1 gives a maximum
    // of 2000. Without a callback nothing can cancel.
    const auto goOn = [=](ULONG current) { return !progress || progress(user, current, progressAt(stepCount + 1)); };
    // When the old copy could not be removed, iniOpen has loaded its entries. Nothing is added
    // then, and closing the unchanged handle does not rewrite the file.
    APIRET rc = isFresh ? rebuildApplications(source, target, step, goOn) : ERROR_ACCESS_DENIED;
    if (!iniClose(target)) {
        // A failed iniClose has not freed the handle. An earlier error is kept, as it is nearer to
        // the cause.
        iniDiscard(target);
        rc = rc ? rc : PRFERR_WRITE;
    }
    goOn(progressAt(step + 1));
    return rc;
}

APIRET prfhRebuildINIs(HAB, PFNREBUILDPROGRESS progress, USERVALUE user)
{
    LiveProfiles profiles;
    if (queryLiveProfiles(profiles) != NamesError::None)
        return PRFERR_ABORTED;
    // Checked before anything is written, because with a shared name the second copy would replace
    // the first.
    if (!haveOwnNames(profiles))
        return PRFERR_INVALID_FILE_NAME;
    for (ULONG step = 0; step <= LastStep; ++step) {
        const LiveProfile& profile = profiles[step];
        if (const APIRET rc =
                prfhRebuildOne(profile.handle, profile.copyPath().c_str(), progress, user, step, LastStep))
            return rc;
    }
    return swapIn(profiles);
}
