// What a script needs of the user interface: values for its variables, its code page, and its programs run.

#include "installer/base/exceptions.h"
#include "installer/engine/globals.h"
#include "installer/engine/user_interface.h"
#include "installer/gui/dialog_utilities.h"

#include <os2/controls.h>

namespace {

constexpr ULONG LongestValue = 255;

BSString askForValue(const FEVarPrompt& variable)
{
    const HelpDialog dialog(guiOwnerWindow(), id::VariableDialog, panel::Variable);
    // Read before guiMakeTextView puts a view in place of the control: the text from the dialog
    // template serves for variables without a description.
    const BSString standard = WinQueryDlgItemText(dialog, id::VariableDescription);
    guiSetViewText(guiMakeTextView(dialog, id::VariableDescription),
                   variable.description.empty() ? standard : variable.description);
    WinSetDlgItemText(dialog, id::VariableName, "SET " + variable.name + "=");
    WinSendDlgItemMsg(dialog, id::VariableValue, EM_SETTEXTLIMIT, LongestValue);
    if (dialog.run() != DID_OK)
        throw BSCancelExcpt();
    return WinQueryDlgItemText(dialog, id::VariableValue);
}

// `item` is only referred to, so it must live until the thread has finished with it.
struct ExecuteRun {
    const BSExecute& item;
    std::function<void(PID)> started;
};

void guiExecuteThread(PTHREADINFO info)
{
    const ExecuteRun& run = *pointerFrom<const ExecuteRun>(info->userData);
    APIRET rc;
    try {
        // A failure is turned into its code, since no exception may leave the thread's function.
        // Either way the message below is posted, without which guiRunExecute would go on waiting.
        rc = run.item.execute(run.started);
    } catch (const BSConfigExcpt& failure) {
        rc = failure.arc;
    }
    WinPostMsg(info->notifyWindow, WM_USER, rc);
}

} // namespace

BSString guiPromptVariable(const FEVarPrompt& variable)
{
    // Repeats until the value is valid or the user cancels, here or in the dialog; both ways of
    // cancelling throw BSCancelExcpt. An empty entry is checked as a null pointer and appears as
    // "NULL" in the message.
    for (;;) {
        const BSString value = askForValue(variable);
        if (variable.isValid(value.empty() ? nullptr : value.c_str()))
            return value;
        if (dvkMessageBox(msg::Error, msg::InvalidVariableValue, MB_RETRYCANCEL | MB_WARNING,
                          {value.empty() ? "NULL" : value}) != MBID_RETRY)
            throw BSCancelExcpt();
    }
}

CodePageResult guiSwitchCodePage(ULONG codePage, BSString& script)
{
    // Switching the message queue is tried first, as it leaves the script untouched. Failing that,
    // the script is translated from `codePage` to the queue's present one, and replaced only if
    // that succeeds.
    if (WinSetCp(HMQ_CURRENT, codePage))
        return CodePageResult::Switched;
    const auto translated = WinCpTranslateString(codePage, script, WinQueryCp(HMQ_CURRENT));
    if (!translated)
        return CodePageResult::Failed;
    script = *translated;
    return CodePageResult::Translated;
}

bool guiRunExecute(const BSExecute& item, const std::function<void(PID)>& started)
{
    // Not on the stack: the thread goes on using it when a trap makes this one jump away.
    const auto run = std::make_unique<const ExecuteRun>(item, started);
    // Waits for the code that guiExecuteThread posts, so `item` and `started` need to live no
    // longer than this call in the normal course.
    const auto rc = static_cast<APIRET>(thrRunSync(G_DvkGlobals.hab, guiExecuteThread, MPFROMP(run.get())));
    if (rc != NO_ERROR)
        dvkErrorBox(msg::Error, msg::ProgramNotStarted, {item.pszExecutable, dvkSystemText(rc)});
    return rc == NO_ERROR;
}
