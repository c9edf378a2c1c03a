/*
 * Stands in for the windows that the engine calls upon. Each call is noted in the shared object ui
 * or answered from its queues and callbacks, so a test fills ui before it starts the engine and
 * looks at the records afterwards.
 */
#include "tests/installer/engine/support/scripted_ui.h"

#include "installer/config/bs_config.h"

#include <os2/threads.h>

using test::ui;

namespace {

// The low four bits of a message box style choose its buttons; icon and other flags must be masked
// off before comparing.
constexpr ULONG ButtonBits = 0x0F;
constexpr ULONG SleepStep = 50;

// The queue must not be empty; callers check that first.
template <class T>
T takeFirst(std::deque<T>& queue)
{
    T first = queue.front();
    queue.pop_front();
    return first;
}

} // namespace

ULONG guiMessageBox(const BSString& title, const BSString& text, ULONG style)
{
    ui.boxes.push_back({title, text, style});
    // The box is recorded before this call, so it is still found in the list when the callback
    // throws.
    if (ui.onBox)
        ui.onBox(text);
    const ULONG buttons = style & ButtonBits;
    if (buttons == MB_OK)
        return MBID_OK;
    // A box that has only a Cancel button does not use up an answer.
    if (buttons != MB_CANCEL && !ui.answers.empty())
        return takeFirst(ui.answers);
    return buttons == MB_YESNO ? MBID_NO : buttons == MB_ABORTRETRYIGNORE ? MBID_ABORT : MBID_CANCEL;
}

BSString guiPromptVariable(const FEVarPrompt& variable)
{
    ui.prompts.push_back(variable);
    // This comes before the check for values, so the callback can still supply one.
    if (ui.onPrompt)
        ui.onPrompt();
    if (ui.values.empty())
        throw BSCancelExcpt();
    return takeFirst(ui.values);
}

void guiSetStatus(InstallStep step)
{
    ui.steps.push_back(step);
}

CodePageResult guiSwitchCodePage(ULONG codePage, BSString& script)
{
    return ui.switchCodePage ? ui.switchCodePage(codePage, script) : CodePageResult::Switched;
}

// Only a BSConfigExcpt counts as a failed start; other exceptions go on to the caller.
bool guiRunExecute(const BSExecute& item, const std::function<void(PID)>& started)
try {
    item.execute(started);
    return true;
} catch (const BSConfigExcpt&) {
    return false;
}

void guiRedrawJobRecord(FEJobBase* job)
{
    ui.redrawnJobs.push_back(job);
}

ULONG guiSleep(ULONG milliseconds)
{
    DosSleep(milliseconds);
    // The result counts steps of 50 ms, rounded down: 120 gives 2, and less than 50 gives 0.
    return milliseconds / SleepStep;
}

ULONG guiDatabaseCallback(db::Event event, const FEDBProgress* progress, USERVALUE value, HWND)
{
    return ui.databaseCallback ? ui.databaseCallback(event, progress, value) : 0;
}
