#pragma once
/// The state of one run of the installer.

#include "installer/engine/fe_archive.h"
#include "installer/engine/fe_var_prompt.h"
#include "rtl/helpers/system/thr.h"

#include <os2/dialogs.h>

#include <map>

class FEDatabase;
class FEJobBase;
class FERexx;

constexpr PCSZ DorvakVersion = "0.9.6";

// What to do about a file that exists already.
constexpr ULONG EXISTING_PROMPT = 0;
constexpr ULONG EXISTING_SKIP = 1;
constexpr ULONG EXISTING_OVERWRITE = 2;

/// Shared pointers can destroy a job where its class is not known, as here.
using FEJobList = std::vector<std::shared_ptr<FEJobBase>>;

struct DvkGlobals {
    HAB hab = NULLHANDLE;
    BSString programPath;
    /// Without a backslash at its end.
    BSString programDirectory;
    /// dorvak.ini
    HINI profile = NULLHANDLE;

    BSString title;
    bool showPages = true;
    /// Every archive that has packages, the main one first. They belong to whoever opened that.
    std::vector<FEArchive*> archives;
    FEArchive* mainArchive = nullptr;
    /// One for each package and group, in script order.
    FEJobList jobs;
    const FEPageList* pPageInfoList = nullptr;
    /// The indices of the pages that Back leads to.
    std::vector<ULONG> history;
    /// The CONFIG_* kinds of change that are allowed.
    ULONG configFlags = 0;

    // The results of the run. Any thread may set them, and none is cleared but for what a take-back has undone.
    std::atomic<bool> installed = false;
    std::atomic<bool> deinstalled = false;
    /// The archive run had packages to remove and none to install.
    bool removingOnly = false;
    std::atomic<bool> configSysChanged = false;
    std::atomic<bool> classesChanged = false;
    std::atomic<bool> objectsCreated = false;
    std::atomic<bool> failed = false;
    BSString configSysBackup;

    /// Every target drive has the space that its packages need.
    bool drivesHaveSpace = true;
    ULONG ulIfSameDate = EXISTING_OVERWRITE;
    ULONG ulIfExistingOlder = EXISTING_OVERWRITE;
    ULONG ulIfExistingNewer = EXISTING_PROMPT;
    THREADINFO installThread;
};

inline DvkGlobals G_DvkGlobals;

// main() owns these two.
inline FEDatabase* G_pDatabase = nullptr;
inline FERexx* G_pRexx = nullptr;

/// Owns the message boxes while it is visible.
inline std::atomic<HWND> G_hwndMain = NULLHANDLE;

/// The main archive's full directory, with a backslash at its end.
inline BSString G_archiveDirectory;
/// The VARPROMPT definitions of all archives, by name.
inline std::map<std::string, FEVarPrompt> G_varPrompts;

/// Notes that something that was asked for has not been done, so that the program ends with the exit code of a
/// failure. Any thread may call it.
inline void dvkNoteFailure()
{
    G_DvkGlobals.failed = true;
}

/// Shows two messages as the title and the text of a box and returns the MBID_* of the answer.
ULONG dvkMessageBox(msg::Id title, msg::Id text, ULONG style, const msg::Parameters& parameters = {});

/// Reports a failure in a box with the warning icon and an OK button, and notes it.
void dvkErrorBox(msg::Id title, msg::Id text, const msg::Parameters& parameters = {});
