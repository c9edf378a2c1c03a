/*
 * Saves the live profiles by copying each through the profile calls into a new file and then
 * exchanging the files, with a log and a prompt on errors. prfhSaveINIs runs in phases: find the
 * profiles, copy both, check their names, swap them one by one. The local flag `ok` stops the
 * later phases after a failure and finally decides whether swaps already made are undone. A
 * Reporter travels through all phases and turns the user's answer into a retry, a skip or an
 * abort.
 */
#include "rtl/helpers/data/prfh_save.h"

#include "rtl/helpers/data/prfh_common.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/dialogs.h>
#include <os2/files.h>
#include <os2/format.h>

#include <algorithm>
#include <cinttypes>

using namespace os2;
using namespace prfh;

namespace {

constexpr std::size_t MaxCopyError = 2000;

/// The log and the error prompt.
class Reporter {
public:
    Reporter(std::FILE* log, PFNWP prompt) : m_log(log), m_prompt(prompt) {}

    void log(const std::string& text) const
    {
        if (m_log) {
            std::fputs(text.c_str(), m_log);
            // Flushed after each text, so that the log is not left in the C buffer if the process
            // ends abruptly.
            std::fflush(m_log);
        }
    }

    /// Gives MBID_RETRY, MBID_IGNORE, or anything else to abort.
    ULONG ask(const std::string& error) const
    {
        return prompt(error, MB_ABORTRETRYIGNORE,
                      "\nPress 'Abort' to abort saving the INI files. This will restart the WPS to avoid loss of data."
                      "\nPress 'Retry' to attempt saving this INI file again. "
                      "\nPress 'Ignore' to ignore this error. This might help, but also lead to more errors or loss "
                      "of the currently processed data.");
    }

    /// Reports an error that leaves no choice.
    bool fail(const std::string& error) const
    {
        prompt(error, MB_CANCEL, "\nPress 'Cancel' to abort shutdown. ");
        return false;
    }

private:
    // Only for the log. Other answers, Cancel among them, show as "unknown" with their number
    // behind.
    static PCSZ nameOf(ULONG answer)
    {
        switch (answer) {
        case MBID_ABORT: return "MBID_ABORT";
        case MBID_RETRY: return "MBID_RETRY";
        case MBID_IGNORE: return "MBID_IGNORE";
        default: return "unknown";
        }
    }

    ULONG prompt(const std::string& error, ULONG style, PCSZ choices) const
    {
        const std::string text = error + choices;
        // The prompt has the signature of a window procedure but gets no window or message: the
        // first parameter carries the text, valid only during the call, and the second the style.
        // Without a prompt the answer is Abort, so an unattended run cannot loop on Retry.
        const auto answer = static_cast<ULONG>(
            m_prompt ? m_prompt(NULLHANDLE, 0, reinterpret_cast<MPARAM>(text.c_str()), style) : MBID_ABORT);
        log(format("    Error occured: %s\n    Return code: %s (%u)\n", error.c_str(), nameOf(answer), answer));
        return answer;
    }

    std::FILE* m_log;
    PFNWP m_prompt;
};

// Passes the current and the maximum value in the two message parameters. The callback should use
// their ratio, because the scale differs between callers.
struct Progress {
    PFNWP callback;
    HWND window;
    ULONG message;
    ULONG step;
    ULONG stepCount;

    void show(ULONG current, ULONG maximum) const
    {
        if (callback)
            callback(window, message, current, maximum);
    }
};

std::string describeFailure(APIRET rc, PCSZ application, PCSZ key)
{
    switch (rc) {
    case ERROR_NOT_ENOUGH_MEMORY: return format("Error allocating memory for copying \"%s\"/\"%s\".", application, key);
    case PRFERR_DATASIZE: return format("Error querying data size for \"%s\"/\"%s\".", application, key);
    case PRFERR_READ: return format("Error reading data from app \"%s\", key \"%s\".", application, key);
    case PRFERR_WRITE: return format("Error writing data to app \"%s\", key \"%s\".", application, key);
    // Covers PRFERR_KEYSLIST, where the failure comes before any key is known.
    default: return format("Error querying keys list for \"%s\".", application);
    }
}

// One profile's copying, from composing the new name to closing the new file. The source name must
// be writable, since copy() changes it.
struct ProfileCopier {
    Reporter reporter;
    Progress progress;
    HINI source;
    PSZ sourceName;

    PCSZ shownName() const { return sourceName ? sourceName : "(null)"; }

    std::string errorText(const std::string& error) const
    {
        // The whole message is cut to the limit, so a long profile name leaves less room for the
        // error.
        return format("An error occured copying the profile %s: \n%s", shownName(), error.c_str())
            .substr(0, MaxCopyError);
    }

    bool fail(PCSZ error) const { return reporter.fail(errorText(error)); }

    bool copy(std::string* newName) const
    {
        if (!sourceName || !newName)
            return fail("Invalid name buffers given.");
        // Turns the caller's buffer into upper case in place. The NUL is not copied, so this
        // relies on the converted text having the same length.
        std::ranges::copy(upperCase(sourceName), sourceName);
        *newName = withExtension(sourceName, CopyExtension);
        if (newName->empty())
            return fail("Error composing new filename.");

        reporter.log(format("    DEL %s\n", newName->c_str()));
        const bool isFresh = removeOldCopy(newName->c_str());
        reporter.log(format("    PrfOpenProfile %s\n", newName->c_str()));
        const HINI target = isFresh ? PrfOpenProfile(newName->c_str()) : NULLHANDLE;
        if (!target)
            return fail("Error creating temporary profile.");

        const bool copied = copyApplications(target);
        reporter.log(format("    PrfCloseProfile %s\n", newName->c_str()));
        // Closed after a failed copy too, since the file must not stay open when the caller goes
        // on.
        PrfCloseProfile(target);
        return copied;
    }

    bool copyApplications(HINI target) const
    {
        ULONG size = 0;
        if (!PrfQueryProfileSize(source, nullptr, nullptr, &size))
            return fail("Error querying applications list size.");
        if (size == 0)
            return fail("Size of applications list cannot be 0.");

        ULONG answer = MBID_RETRY;
        // Retry fetches the list anew and starts again with the first application, so entries that
        // were already copied are written a second time. Ignore means that the walk reached its
        // end; any other answer makes the copy fail.
        while (answer == MBID_RETRY) {
            const auto list = profileData(source, nullptr, nullptr);
            if (!list)
                return fail("Could not query application list.");
            answer = copyList(*list, target);
        }
        reporter.log("    Done copying apps\n");
        return answer == MBID_IGNORE;
    }

    /// Gives the answer that ended the walk, or MBID_IGNORE when it reached the end.
    ULONG copyList(const std::string& list, HINI target) const
    {
        std::size_t offset = 0;
        for (const auto& application : splitNames(list)) {
            PCSZ const name = application.c_str();
            std::string key;
            const APIRET rc = prfhCopyAllKeys(source, name, target, name, &key);
            // prfhCopyAllKeys stops at its first bad key, so Ignore goes on with the next
            // application and the remaining keys of this one are not copied.
            const ULONG answer = rc ? reporter.ask(errorText(describeFailure(rc, name, key.c_str()))) : MBID_IGNORE;
            // Shown before the answer is examined, so the progress also moves for an application
            // that ends the walk.
            progress.show(progressAt(progress.step, offset, list.size()), progressAt(progress.stepCount + 1));
            if (answer != MBID_IGNORE)
                return answer;
            offset += application.size() + 1;
        }
        return MBID_IGNORE;
    }
};

/// Gives the error's text, with the profile as it was, or nothing.
std::string swapIn(LiveProfile& profile, const Reporter& reporter)
{
    // Logs the step before running it, so the log shows which one was under way, and then its code
    // under the label. True means success.
    const auto command = [&reporter](const std::string& text, PCSZ label, const auto& action) {
        reporter.log("  " + text + '\n');
        const APIRET rc = action();
        reporter.log(format("    %s: %u\n", label, rc));
        return rc == NO_ERROR;
    };
    const std::string attrib = "ATTRIB -R -S -H -A ";
    const std::string backup = profile.backupPath();

    const ProfileUpdate keepWritersOut(profile.handle);
    // The results of these three steps are only logged: without an older backup the first two fail
    // as a matter of course. A real obstacle shows in the moves below, as a backup that is still
    // there keeps the profile from taking its name.
    command(attrib + backup, "rc2", [&] { return doshSetPathAttr(backup.c_str(), FILE_NORMAL); });
    command("DEL " + backup, "rc2", [&] { return DosDelete(backup.c_str()); });
    command(attrib + profile.path, "rc2", [&] { return profile.clearAttributes(); });

    std::string error;
    // The copy is moved in only after the original has left its name.
    if (!command("MOVE " + profile.path + ' ' + backup, "rc", [&] { return profile.moveToBackup(); }))
        error = format("Error moving original %s profile to backup.", profile.kind);
    else if (!command("MOVE " + profile.copyPath() + ' ' + profile.path, "rc", [&] { return profile.moveCopyIn(); }))
        error = format("Error moving newly created profile to %s profile.", profile.kind);
    // Whatever the answer will be: Retry deletes the backup, and Ignore would leave no profile.
    if (!error.empty())
        profile.undo();
    return error;
}

bool swapInAsking(LiveProfile& profile, const Reporter& reporter)
{
    ULONG answer = MBID_RETRY;
    while (answer == MBID_RETRY) {
        const std::string error = swapIn(profile, reporter);
        if (error.empty())
            return true;
        // Each Retry repeats the entire exchange, which works because swapIn calls undo before it
        // returns an error.
        answer = reporter.ask(error);
    }
    // Ignore counts as success: the caller goes on to the other profile.
    return answer == MBID_IGNORE;
}

bool findProfiles(LiveProfiles& profiles, const Reporter& reporter)
{
    // Each failure has its own message, and `fail` supplies the false result.
    switch (queryLiveProfiles(profiles)) {
    case NamesError::Sizes: return reporter.fail("Error querying system profiles size.");
    case NamesError::Memory: return reporter.fail("Error allocating memory (1).");
    case NamesError::Names: return reporter.fail("Error querying profiles (2).");
    case NamesError::None: break;
    }
    const auto& [system, user] = profiles;
    reporter.log(format("  System profiles are %s, %s\n", user.path.c_str(), system.path.c_str()));
    return true;
}

} // namespace

BOOL prfhSwitchUserProfile(HAB, PCSZ userProfile)
{
    LiveProfiles profiles;
    if (!userProfile || queryLiveProfiles(profiles) != NamesError::None)
        return FALSE;
    std::string user = userProfile;
    // The system profile comes first in the array. Its current path is passed back unchanged, so
    // that PrfReset switches only the user profile.
    std::string& system = profiles.front().path;
    // The lengths include the NUL. The names are held in strings of their own because the
    // structure takes writable pointers.
    const PRFPROFILE names{static_cast<ULONG>(user.size() + 1), user.data(), static_cast<ULONG>(system.size() + 1),
                           system.data()};
    return PrfReset(&names);
}

BOOL prfhCopyProfile(HAB, std::FILE* log, HINI source, PSZ sourceName, std::string* newName, PFNWP progress,
                     HWND window, ULONG message, ULONG step, ULONG stepCount, PFNWP prompt)
{
    const ProfileCopier copier{{log, prompt}, {progress, window, message, step, stepCount}, source, sourceName};
    copier.reporter.log(format(
        "    Entering prfhCopyProfile, params: hiniOld 0x%X, pszOld %s, pfnwpCallback 0x%" PRIXPTR
        ", hwnd 0x%X, msg 0x%X, ulCount 0x%X, ulMax 0x%X\n",
        source, copier.shownName(), reinterpret_cast<std::uintptr_t>(progress), window, message, step, stepCount));
    const bool copied = copier.copy(newName);
    // Shown after a failure too. With a last step of 1 the first profile ends at 1 of 2, the same
    // fraction as 1000 of 2000 on the scale used during copying.
    copier.progress.show(step + 1, stepCount + 1);
    copier.reporter.log("    Leaving prfhCopyProfile.\n");
    return copied;
}

APIRET prfhSaveINIs(HAB hab, std::FILE* log, PFNWP progress, HWND window, ULONG message, PFNWP prompt)
{
    const Reporter reporter(log, prompt);
    reporter.log("  Entering prfhSaveINIs...\n");
    LiveProfiles profiles;
    bool ok = findProfiles(profiles, reporter);

    for (ULONG step = 0; ok && step <= LastStep; ++step) {
        LiveProfile& profile = profiles[step];
        std::string copy;
        reporter.log(format("  Storing %s in *.XFL\n", profile.path.c_str()));
        // The path is handed over as the writable name, so it is in upper case from here on. The
        // returned name is not needed later, since swapIn derives the same one from the path.
        ok = prfhCopyProfile(hab, log, profile.handle, profile.path.data(), &copy, progress, window, message, step,
                             LastStep, prompt);
    }
    // No live file has been moved yet. With a shared backup name, swapping the second profile
    // would delete the first one's backup.
    ok = ok && (haveOwnNames(profiles) || reporter.fail("Error composing new filename."));

    for (auto& profile : profiles)
        ok = ok && swapInAsking(profile, reporter);
    // After an abort this takes back a swap that had succeeded: if the system profile was
    // exchanged and the user profile's swap was aborted, the old system profile returns. A profile
    // without a backup of this run is left alone.
    for (auto& profile : profiles)
        if (!ok && profile.backedUp)
            profile.undo();

    reporter.log("  Done with prfhSaveINIs\n");
    return ok ? NO_ERROR : PRFERR_SAVE_FAILED;
}
