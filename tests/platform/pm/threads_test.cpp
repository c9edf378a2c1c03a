/*
 * Drives dialogs, message boxes and a container from a second thread while the test's own thread
 * processes messages. In the first test a worker posts questions to a dialog and sleeps on an
 * event semaphore until the dialog's thread has stored the answer; in the second the other thread
 * runs the dialogs and fills a container that the main thread created. The side that clicks and
 * the side that checks both take the expected button from answerFor, so their rounds must stay in
 * step.
 */
#include "tests/platform/pm/ids.h"
#include "tests/platform/pm/procedures.h"

#include <os2/container.h>
#include <os2/semaphores.h>
#include <os2/threads.h>

namespace test {
namespace {

using WindowThreads = WindowTest;

constexpr int Repetitions = 200;

ULONG answerFor(int round)
{
    // Rounds 0, 3, 6 and so on give No, the others Yes, so an answer left over from the round
    // before shows up where the two change.
    return round % 3 ? MBID_YES : MBID_NO;
}

void fill(HWND container, ULONG count)
{
    auto* const first = pointerFrom<RECORDCORE>(WinSendMsg(container, CM_ALLOCRECORD, 0, count));
    for (auto* record = first; record; record = record->preccNextRecord)
        record->pszTree = "record";
    const RECORDINSERT insertion{.cRecordsInsert = count};
    WinSendMsg(container, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&insertion));
}

TEST_F(WindowThreads, AWorkerAsksADialogAndWaitsForTheAnswer)
{
    HEV answered;
    DosCreateEventSem(nullptr, &answered, FALSE);
    ULONG answer = 0;
    const HWND dialog = loadDialog(id::Progress);
    watch(dialog, WM_USER, [&](MPARAM round, MPARAM) {
        answer = WinMessageBox(dialog, "Overwrite?", "File " + std::to_string(round) + '.', MB_YESNO);
        DosPostEventSem(answered);
    });

    TID worker;
    DosCreateThread(&worker, [&] {
        for (int round = 0; round < Repetitions; ++round) {
            // The reset must come before the post: done afterwards, it could wipe out a reply that
            // was already given, and the wait would never end.
            DosResetEventSem(answered);
            WinPostMsg(dialog, WM_USER, round);
            DosWaitEventSem(answered, SEM_INDEFINITE_WAIT);
            EXPECT_EQ(answer, answerFor(round));
        }
        WinPostMsg(dialog, WM_COMMAND, DID_OK);
    });
    drive([&] { EXPECT_EQ(runDialog(dialog), DID_OK); },
          [] {
              for (int round = 0; round < Repetitions; ++round)
                  Window::find("File " + std::to_string(round) + '.')[answerFor(round)].click();
          });
    DosKillThread(worker);
    DosWaitThread(worker);
}

TEST_F(WindowThreads, ASecondThreadFillsAContainerAndRunsADialogWithAMessageBox)
{
    constexpr ULONG RecordsEachTime = 5;
    const HWND client = createMain();
    const HWND container = WinCreateWindow(client, WC_CONTAINER, "", WS_VISIBLE, 0, 0, 300, 200, client, HWND_TOP, 1);

    TID second;
    DosCreateThread(&second, [&] {
        // A thread needs a message queue of its own before it can create windows.
        const HMQ queue = WinCreateMsgQueue(0);
        for (int round = 0; round < Repetitions && !HasFailure(); ++round) {
            fill(container, RecordsEachTime);
            const HWND dialog = loadDialog(id::Form, client);
            watch(dialog, WM_COMMAND, [=](MPARAM, MPARAM) {
                EXPECT_EQ(WinQueryDlgItemText(dialog, id::Name), std::to_string(round));
                EXPECT_EQ(WinMessageBox(dialog, "Sure?", "Path", MB_YESNO), answerFor(round));
            });
            EXPECT_EQ(runDialog(dialog), DID_OK);
        }
        WinDestroyMsgQueue(queue);
        WinPostMsg(client, WM_QUIT);
    });
    drive(runMessageLoop, [] {
        for (int round = 0; round < Repetitions; ++round) {
            const auto dialog = Window::find("File Exists");
            dialog[id::Name].type(std::to_string(round));
            dialog[DID_OK].click();
            Window::find("Path")[answerFor(round)].click();
            // The next round's dialog has the same title, so without this wait find could return
            // the one that is still closing.
            dialog.waitUntilGone();
        }
    });
    DosWaitThread(second);

    CNRINFO info{};
    WinSendMsg(container, CM_QUERYCNRINFO, MPFROMP(&info));
    EXPECT_EQ(info.cRecords, Repetitions * RecordsEachTime);
    EXPECT_TRUE(WinIsWindowEnabled(parentOf(client)));
}

} // namespace
} // namespace test
