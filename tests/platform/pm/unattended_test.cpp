/*
 * Runs window programs in processes of their own without a display, and checks what they print on
 * standard error instead of showing windows and which button they take by themselves. Answers come
 * from OS2_ANSWERS; when none fits, the expected button is a declining one where there is a
 * choice, such as Cancel, No or Abort. A program's return value becomes the exit code, which is
 * how a dialog's result gets back to the test.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"
#include "tests/support/process.h"

#include <os2/semaphores.h>
#include <os2/threads.h>

namespace test {
namespace {

using Environment = std::map<std::string, std::string>;

Outcome runWithoutDisplay(const Environment& environment, const std::function<int()>& program)
{
    return Process([&] {
               for (const auto& [name, value] : environment)
                   setenv(name.c_str(), value.c_str(), 1);
               WinCreateMsgQueue(0);
               return program();
           })
        .wait();
}

TEST(Unattended, MessageBoxesPrintAndTakeTheAnswersInTurn)
{
    const Outcome outcome = runWithoutDisplay({{"OS2_ANSWERS", "yes,Retry"}, {"DISPLAY", ":9999"}}, [] {
        WinMessageBox(0, "Caf\x82\x1B[2J\r\nis open.", "Note", MB_OK);
        // An answer waits until a box offers its button. Retry or Cancel has no Yes, so it gives
        // Cancel (2); then Yes (6) and Retry (4) are used up, and the last three boxes fall back
        // to Abort (3), No (7) and Cancel (2).
        for (const ULONG style :
             {MB_RETRYCANCEL, MB_YESNO, MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE, MB_YESNO, MB_YESNOCANCEL})
            std::printf("%u", WinMessageBox(0, "", "", style));
        return 0;
    });
    EXPECT_TRUE(outcome.errors.starts_with("== Note ==\nCafé[2J\nis open.\n-> OK\n")) << outcome.errors;
    EXPECT_EQ(outcome.output, "264372");
}

TEST(Unattended, AnIdleDialogPrintsItsTextsAndIsAnswered)
{
    // In the last case yes fits no button of the dialog and stays first in line, so the ok behind
    // it is not reached.
    for (const auto& [answers, result, button] :
         {std::tuple{"", DID_CANCEL, "Cancel"}, {"ok", DID_OK, "OK"}, {"yes,ok", DID_CANCEL, "Cancel"}}) {
        const Outcome outcome = runWithoutDisplay({{"OS2_ANSWERS", answers}}, [] {
            const HWND dialog = loadDialog(id::Form);
            WinSetDlgItemText(dialog, id::Name, "A.TXT");
            WinShowControl(dialog, id::Backup, FALSE);
            // The timer keeps messages coming without end; the dialog must count as idle all the
            // same, or it would never be answered.
            WinStartTimer(dialog, 1, 1);
            watch(dialog, WM_TIMER, [](MPARAM, MPARAM) { DosSleep(2); });
            return runDialog(dialog);
        });
        EXPECT_EQ(outcome.exitCode, result) << answers;
        EXPECT_EQ(outcome.errors, "== File Exists ==\nName:\nA.TXT\nExisting file\nSkip this file\nOverwrite it\n-> " +
                                      std::string(button) + '\n');
    }
}

TEST(Unattended, ADialogIsLeftAloneWhileItsWorkerIsBusy)
{
    const Outcome outcome = runWithoutDisplay({}, [] {
        HEV answered;
        DosCreateEventSem(nullptr, &answered, FALSE);
        const HWND dialog = loadDialog(id::Progress);
        watch(dialog, WM_USER, [&](MPARAM, MPARAM) { DosPostEventSem(answered); });
        TID worker;
        DosCreateThread(&worker, [&] {
            DosSleep(200);
            // Each time, the dialog goes back to waiting just when it has woken the worker.
            for (int round = 0; round < 2000; ++round) {
                DosResetEventSem(answered);
                WinPostMsg(dialog, WM_USER);
                DosWaitEventSem(answered, SEM_INDEFINITE_WAIT);
            }
            WinPostMsg(dialog, WM_COMMAND, 42);
        });
        return runDialog(dialog);
    });
    // 42 comes from the worker's last message; an automatic answer would have ended the dialog
    // earlier and printed its texts.
    EXPECT_EQ(outcome.exitCode, 42);
    EXPECT_EQ(outcome.errors, "");
}

TEST(Unattended, TheInnermostWindowOfAnyThreadComesFirstAndNoneIsAskedForEver)
{
    const Outcome outcome = runWithoutDisplay({}, [] {
        const auto refuse = [](ULONG refused) {
            // Returning 0 keeps the message from the previous procedure, so the window stays open
            // after it has been answered.
            return [=](HWND, ULONG msg, MPARAM, MPARAM) {
                return msg == refused ? std::optional<MRESULT>(0) : std::nullopt;
            };
        };
        const HWND client = handle(createMain(), refuse(WM_CLOSE));
        TID second;
        DosCreateThread(&second, [&] {
            WinCreateMsgQueue(0);
            runDialog(handle(loadDialog(id::Progress, client), refuse(WM_COMMAND)));
            runMessageLoop();
        });
        runMessageLoop();
        return 0;
    });
    EXPECT_EQ(outcome.exitCode, 0);
    // The dialog, being innermost, is asked twice before the main window gets its turn, although
    // another thread runs it.
    EXPECT_EQ(outcome.errors, "== Working ==\nUnpacking files\n-> Stop\n"
                              "== Working ==\nUnpacking files\n-> Cancel\n"
                              "== Main ==\n-> Close\n"
                              "== Main ==\n-> Close\n");
}

} // namespace
} // namespace test
