/*
 * Carries the user's preferences between the profile, G_DvkGlobals and the environment, and runs
 * the two dialogs that edit them. Two tables drive the work: one ties a profile key to a field of
 * DvkGlobals and its radio buttons, the other a key to an environment variable and an entry field.
 * Loading, saving and the dialogs loop over these tables, so a new row is picked up throughout. A
 * dialog changes the globals or the environment first and then calls guiSaveSettings, which reads
 * them from there.
 */
#include "installer/gui/settings.h"

#include "installer/engine/dvk_environment.h"
#include "installer/engine/globals.h"
#include "installer/gui/dialog_utilities.h"

#include <os2/controls.h>
#include <os2/environment.h>

#include <cstring>

namespace {

constexpr PCSZ SettingsApplication = "Settings";
constexpr PCSZ ViewsKey = "Database";

// The value of the setting is itself the index into buttons, so a valid choice is below 3.
struct ExistingFileSetting {
    PCSZ key;
    ULONG DvkGlobals::*choice;
    /// The radio button of each EXISTING_* value.
    ULONG buttons[3];
};

constexpr ExistingFileSetting ExistingFileSettings[] = {
    {"ulIfSameDate", &DvkGlobals::ulIfSameDate, {id::SamePrompt, id::SameSkip, id::SameOverwrite}},
    {"ulIfExistingOlder", &DvkGlobals::ulIfExistingOlder, {id::OlderPrompt, id::OlderSkip, id::OlderOverwrite}},
    {"ulIfExistingNewer", &DvkGlobals::ulIfExistingNewer, {id::NewerPrompt, id::NewerSkip, id::NewerOverwrite}},
};

constexpr struct {
    PCSZ key;
    PCSZ variable;
    ULONG field;
} DirectorySettings[] = {
    {"DefaultAppsPath", AppsPathVariable, id::AppsDirectory},
    {"DefaultToolsPath", ToolsPathVariable, id::ToolsDirectory},
};

template <class Value>
std::optional<Value> readValue(PCSZ application, PCSZ key)
{
    const auto data = os2::profileData(G_DvkGlobals.profile, application, key);
    // Data of another size counts as missing; otherwise memcpy could read past its end.
    if (!data || data->size() != sizeof(Value))
        return std::nullopt;
    Value value;
    std::memcpy(&value, data->data(), sizeof value);
    return value;
}

// Stores the bytes as they lie in memory, so readValue must be given a type of the same size and
// layout.
template <class Value>
void writeValue(PCSZ application, PCSZ key, const Value& value)
{
    PrfWriteProfileData(G_DvkGlobals.profile, application, key, &value, sizeof value);
}

/// The profile may hold any number for a view; what is not the other choice is the default.
void loadViews()
{
    G_browserViews = {};
    // The defaults set just before also stand in for an entry that is missing or has the wrong
    // size.
    const BrowserViews stored = readValue<BrowserViews>(GuiApplication, ViewsKey).value_or(G_browserViews);
    if (stored.packages == id::ViewTree)
        G_browserViews.packages = stored.packages;
    if (stored.files == id::ViewConfiguration)
        G_browserViews.files = stored.files;
}

} // namespace

void guiLoadSettings()
{
    loadViews();
    // A stored number of 3 or more is ignored and the present choice stays, because
    // guiConfirmationsDlg uses the choice as an index.
    for (const auto& setting : ExistingFileSettings)
        if (const auto value = readValue<ULONG>(SettingsApplication, setting.key);
            value && *value < std::size(setting.buttons))
            G_DvkGlobals.*setting.choice = *value;
    // The environment takes precedence: the profile is asked only for a variable that is empty.
    for (const auto& setting : DirectorySettings)
        if (dvkVariable(setting.variable).empty())
            os2::setEnvironment(setting.variable,
                                os2::profileString(G_DvkGlobals.profile, SettingsApplication, setting.key));
}

void guiSaveSettings()
{
    os2::ProfileUpdate update(G_DvkGlobals.profile);
    writeValue(GuiApplication, ViewsKey, G_browserViews);
    for (const auto& setting : ExistingFileSettings)
        writeValue(SettingsApplication, setting.key, G_DvkGlobals.*setting.choice);
    // An empty variable leaves the directory in the profile as it was.
    for (const auto& setting : DirectorySettings)
        if (const BSString directory = dvkVariable(setting.variable); directory.notEmpty())
            PrfWriteProfileString(G_DvkGlobals.profile, SettingsApplication, setting.key, directory.c_str());
    update.commit();
}

void guiConfirmationsDlg(HWND owner)
{
    const HelpDialog dialog(owner, id::ConfirmationsDialog, panel::Confirmations);
    for (const auto& setting : ExistingFileSettings)
        WinCheckButton(dialog, setting.buttons[G_DvkGlobals.*setting.choice], TRUE);
    if (dialog.run() != DID_OK)
        return;

    // The dialog window outlives run, so its buttons can still be asked for their state.
    for (const auto& setting : ExistingFileSettings)
        for (const ULONG value : {EXISTING_PROMPT, EXISTING_SKIP, EXISTING_OVERWRITE})
            if (WinQueryButtonCheckstate(dialog, setting.buttons[value]))
                G_DvkGlobals.*setting.choice = value;
    guiSaveSettings();
}

void guiDefaultDirsDlg(HWND owner)
{
    const HelpDialog dialog(owner, id::DefaultDirsDialog, panel::DefaultDirectories);
    for (const auto& setting : DirectorySettings) {
        // The limit comes before the text, since an entry field takes only 32 characters by
        // default and would cut a longer path. It does not count the terminating zero, hence the
        // one less.
        WinSendDlgItemMsg(dialog, setting.field, EM_SETTEXTLIMIT, CCHMAXPATH - 1);
        WinSetDlgItemText(dialog, setting.field, dvkVariable(setting.variable));
    }
    if (dialog.run() != DID_OK)
        return;

    // An emptied field leaves its variable alone, so a directory can be replaced here but not
    // removed.
    for (const auto& setting : DirectorySettings)
        if (const std::string directory = WinQueryDlgItemText(dialog, setting.field); !directory.empty())
            os2::setEnvironment(setting.variable, directory);
    guiSaveSettings();
}
