/*
 * Unpacks archives with a real installing thread and answers whatever it asks: about existing,
 * locked or unwritable files, damaged archives, aborts and traps. A test first calls pack(), then
 * places files with existing() or hold(), and then starts run() with a function that works the
 * windows. Afterwards it compares the exit code, the target directory and the database record.
 * Files are unpacked in the order of their names, so a stop at B.TXT leaves A.TXT new and C.TXT
 * absent.
 */
#include "tests/installer/program/program.h"
#include "tests/support/process.h"
#include "tests/support/sanitizers.h"

#include <os2/controls.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>

namespace test {
namespace {

using Names = std::vector<std::string>;
using namespace std::chrono_literals;

// Reads through a null pointer. The volatile pointer keeps the compiler from foreseeing that, and
// the attributes keep the sanitizers from reporting it first, so a real trap reaches the
// installer's handler.
__attribute__((no_sanitize("address", "undefined"), noinline)) int trap()
{
    int* volatile nowhere = nullptr;
    return *nowhere;
}

// Adds helpers that prepare the target, steer the dialogs and damage archives. Files in the target
// get dates relative to the packed ones, which decides whether the installer asks, overwrites or
// skips.
class Unpacking : public Program {
protected:
    /// Puts a file into the target whose date is so much later than that of the archive's.
    static void existing(const std::string& name, std::chrono::seconds later, std::string_view content = "old",
                         const std::string& directory = "C:\\APP1\\")
    {
        writeFile(directory + name, content);
        // The date is taken from the source file that pack() wrote, so pack() has to come first
        // and the name must belong to package 1. The directory is joined to the name as it is and
        // needs its final backslash.
        last_write_time(hostPath(directory + name), last_write_time(hostPath("C:\\SOURCES\\1\\" + name)) + later);
    }

    static void hold(os2::File& file, const std::string& name)
    {
        // An older file is overwritten without a question, so the lock is the first thing the
        // installer stumbles over. The caller's file object keeps the file locked until it is
        // closed.
        existing(name, -1h);
        ASSERT_EQ(file.open("C:\\APP1\\" + name), NO_ERROR);
    }

    static void choose(const Window& dialog, ULONG button)
    {
        dialog[button].click();
        dialog[DID_OK].click();
    }

    /// Leaves the thread held behind its first question, with the installing dialog free to use.
    static Window holdThread()
    {
        // Needs a file that raises the question, such as a newer B.TXT. The thread is suspended
        // before the answer is given; the other way round it could finish unpacking before the
        // test takes its next step.
        const Window question = Window::find("File Exists");
        DosSuspendThread(thrQueryID(&G_DvkGlobals.installThread));
        choose(question, id::OverwriteFile);
        return Window::find("Installing");
    }

    /// Changes the header of the archive's file B.
    static void damageHeader(const std::function<void(DVFileHeader&)>& change)
    {
        std::string bytes = readFile(Archive);
        // The name is searched with its null character, hence the explicit length 6, and the
        // header starts as many bytes before it as the field's offset. The first match counts, so
        // no earlier name may end in B.TXT.
        char* const stored = bytes.data() + bytes.find(std::string_view("B.TXT\0", 6)) - offsetof(DVFileHeader, name);
        DVFileHeader header;
        // The header can lie at any address within the bytes, so it is copied out and back instead
        // of being used in place. The size of the archive stays the same.
        std::memcpy(&header, stored, sizeof header);
        change(header);
        std::memcpy(stored, &header, sizeof header);
        writeFile(Archive, bytes);
    }

    static void expectAborted(int exitCode, const Tree& files)
    {
        // An aborted run fails, keeps the files that were finished before the stop and leaves no
        // entry in the database.
        EXPECT_EQ(exitCode, ExitFailed);
        EXPECT_EQ(readTree("C:\\APP1"), files);
        EXPECT_EQ(recordedFiles(), std::nullopt);
    }

    /// A trap abandons what the code had allocated, so such a run gets a process that is not checked for leaks.
    void expectTrapSurvived(const std::function<void()>& user) const
    {
        pack(threeFiles);
        existing("B.TXT", 1h);
        const Outcome outcome = Process([&] {
                                    const int exitCode = run(user);
                                    // Failed checks inside the other process are not known here.
                                    // They are turned into ExitDone, which expectAborted()
                                    // refuses.
                                    return HasFailure() ? ExitDone : exitCode;
                                }).wait();
        expectAborted(outcome.exitCode, {{"A.TXT", "new"}, {"B.TXT", "old"}});
        EXPECT_TRUE(holds(readFile("C:\\dvktrap.log"), "An internal error occurred in Dorvak."));
    }

    const Tree threeFiles{{"A.TXT", "new"}, {"B.TXT", "new"}, {"C.TXT", "new"}};
};

TEST_F(Unpacking, AsksAboutExistingFilesAndRemembersTheChoice)
{
    // The sizes show up in the dialog: 1234 bytes appear as 1,234 and as 1 KB, against 3 for the
    // text "old".
    pack({{"A.TXT", std::string(1234, 'n')}, {"B.TXT", "new"}, {"C.TXT", "new"}, {"D.TXT", "new"}});
    existing("A.TXT", 1h);
    existing("B.TXT", 0s);
    existing("C.TXT", 1h);
    // An empty file is replaced without a question even though it is newer; only three questions
    // follow for four files.
    existing("D.TXT", 1h, "");
    // Without this, B.TXT with its equal date would not raise a question.
    os2::setEnvironment("DORVAK_IFSAMEDATE", "prompt");

    EXPECT_EQ(run([] {
                  Window dialog = Window::find("File Exists");
                  EXPECT_TRUE(
                      holds(dialog[id::ConflictText].text(), "A.TXT exists already in the directory C:\\APP1."));
                  EXPECT_EQ(dialog[id::ExistingSize].text(), "3");
                  EXPECT_EQ(dialog[id::ArchiveSize].text(), "1,234");
                  EXPECT_TRUE(dialog[id::NewerWarning].isVisible());
                  // For the first question Skip is preselected, and Return accepts it.
                  EXPECT_TRUE(dialog[id::SkipFile].isChecked());
                  const Window installing = WinQueryWindow(dialog, QW_OWNER);
                  EXPECT_EQ(installing[id::PackageCount].text(), "Package 1 out of 1");
                  EXPECT_EQ(installing[id::FileName].text(), "A.TXT (1 KB)");
                  EXPECT_EQ(installing[id::FileCount].text(), "File 1 out of 4");
                  dialog.press("Return");

                  dialog = Window::find("File Exists");
                  EXPECT_FALSE(dialog[id::NewerWarning].isVisible());
                  // Down moves from Skip to Overwrite, so B.TXT is replaced.
                  dialog.press("Down, Return");

                  dialog = Window::find("File Exists");
                  // The choice made for B.TXT is offered again for C.TXT, so OK alone overwrites
                  // it.
                  EXPECT_TRUE(dialog[id::OverwriteFile].isChecked());
                  EXPECT_TRUE(dialog[id::OverwriteFile].hasFocus());
                  dialog[DID_OK].click();
                  closeSummary();
              }),
              ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "old"}, {"B.TXT", "new"}, {"C.TXT", "new"}, {"D.TXT", "new"}}));
    // A.TXT is recorded too, although the existing file was kept.
    EXPECT_EQ(recordedFiles(), (Names{"A.TXT", "B.TXT", "C.TXT", "D.TXT"}));
}

TEST_F(Unpacking, ConfirmationsChangedInTheQuestionHoldForTheNextFiles)
{
    pack(threeFiles);
    existing("A.TXT", 1h);
    existing("B.TXT", 1h);
    existing("C.TXT", -1h);

    EXPECT_EQ(run([] {
                  const Window question = Window::find("File Exists");
                  // The settings are opened from within the question for A.TXT, which stays open
                  // behind them.
                  question[id::Confirmations].click();
                  const Window settings = Window::find("Confirmations");
                  settings[id::OlderSkip].click();
                  choose(settings, id::NewerOverwrite);
                  // The question itself still has Skip chosen, so A.TXT stays old. The new
                  // settings then overwrite the newer B.TXT and skip the older C.TXT, both without
                  // asking.
                  question[DID_OK].click();
                  closeSummary();
              }),
              ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "old"}, {"B.TXT", "new"}, {"C.TXT", "old"}}));
}

TEST_F(Unpacking, CancelInTheQuestionNeedsConfirming)
{
    pack(threeFiles, R"(CONFIGSYS="SET NEW=1")");
    existing("B.TXT", 1h);
    const std::string configSys = readFile("C:\\CONFIG.SYS");

    const int exitCode = run([] {
        // After No the same question has to come back, or the second round would not find it. Yes
        // then ends the run.
        for (const ULONG answer : {MBID_NO, MBID_YES}) {
            Window::find("File Exists")[DID_CANCEL].click();
            answerBox("Warning", "abort the installation?", answer);
        }
    });
    expectAborted(exitCode, {{"A.TXT", "new"}, {"B.TXT", "old"}});
    // CONFIG.SYS is only changed after unpacking, so an abort leaves it untouched.
    EXPECT_EQ(readFile("C:\\CONFIG.SYS"), configSys);
}

TEST_F(Unpacking, AbortStopsTheThreadAtItsNextCallback)
{
    pack(threeFiles);
    existing("B.TXT", 1h);

    const int exitCode = run([] {
        // The thread already has the answer to overwrite B.TXT when the abort is confirmed. B.TXT
        // must stay old all the same, so the thread has to stop before it writes.
        holdThread()[DID_CANCEL].click();
        answerBox("Warning", "abort the installation?", MBID_YES);
    });
    expectAborted(exitCode, {{"A.TXT", "new"}, {"B.TXT", "old"}});
}

TEST_F(Unpacking, GoesOnWhenTheAbortIsNotConfirmed)
{
    pack(threeFiles);
    existing("B.TXT", 1h);

    EXPECT_EQ(run([] {
                  // Closing the window asks the same as its Cancel button. After No, the summary
                  // can only appear if the suspended thread is running again.
                  holdThread().close();
                  answerBox("Warning", "abort the installation?", MBID_NO);
                  closeSummary();
              }),
              ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), threeFiles);
}

TEST_F(Unpacking, TheEndOfTheSessionEndsAWaitingThread)
{
    pack(threeFiles);
    existing("B.TXT", 1h);
    // WM_QUIT ends the message loop without a question to the user, and the suspended thread must
    // not keep the program from ending.
    expectAborted(run([] { WinPostMsg(holdThread(), WM_QUIT); }), {{"A.TXT", "new"}, {"B.TXT", "old"}});
}

TEST_F(Unpacking, LockedFilesAreRetriedOrUnlocked)
{
    pack({{"A.TXT", "new"}, {"TOOL.EXE", "new"}});
    os2::File held;
    hold(held, "A.TXT");
    // A real program is needed here: the running process then executes this very file, which locks
    // it.
    std::filesystem::copy("/bin/sleep", hostPath("C:\\APP1\\TOOL.EXE"));
    // The copy gets the date of A.TXT, an hour before the packed files, so that no question about
    // dates comes first.
    last_write_time(hostPath("C:\\APP1\\TOOL.EXE"), last_write_time(hostPath("C:\\APP1\\A.TXT")));
    const Process tool({.arguments = {hostPath("C:\\APP1\\TOOL.EXE"), "600"}});
    // Until the new process has loaded the tool, its link in /proc still names another program,
    // and the file would not be locked yet.
    ASSERT_TRUE(eventually([&] {
        return std::filesystem::read_symlink("/proc/" + std::to_string(tool.id()) + "/exe").filename() == "TOOL.EXE";
    }));

    EXPECT_EQ(run([&] {
                  Window dialog = Window::find("File Locked");
                  EXPECT_TRUE(holds(dialog[id::ConflictText].text(), "C:\\APP1\\A.TXT"));
                  EXPECT_FALSE(dialog[id::DeferFile].isEnabled());
                  // The file is still held, so this attempt fails and the dialog comes back.
                  choose(dialog, id::RetryFile);

                  dialog = Window::find("File Locked");
                  // The lock goes away while the dialog is open. Retry is still chosen from the
                  // last time, so OK is enough.
                  held.close();
                  dialog[DID_OK].click();

                  dialog = Window::find("File Locked");
                  EXPECT_TRUE(holds(dialog[id::ConflictText].text(), "TOOL.EXE"));
                  // TOOL.EXE keeps running, and unlocking lets its file be replaced nevertheless.
                  choose(dialog, id::UnlockFile);
                  closeSummary();
              }),
              ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "new"}, {"TOOL.EXE", "new"}}));
}

TEST_F(Unpacking, ASkippedLockedFileIsAFailure)
{
    pack(threeFiles);
    os2::File held;
    hold(held, "B.TXT");

    EXPECT_EQ(run([] {
                  // Skip is preselected for a locked file. The remaining files are still unpacked,
                  // but the run counts as failed.
                  Window::find("File Locked")[DID_OK].click();
                  closeSummary("not all of it");
              }),
              ExitFailed);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "new"}, {"B.TXT", "old"}, {"C.TXT", "new"}}));
    // Unlike after an abort, the package is recorded.
    EXPECT_NE(recordedFiles(), std::nullopt);
}

TEST_F(Unpacking, CancelAtALockedFile)
{
    pack(threeFiles);
    os2::File held;
    hold(held, "A.TXT");

    const int exitCode = run([] {
        // Esc acts as Cancel. A.TXT is the first file, so nothing has been unpacked yet.
        Window::find("File Locked").press("Esc");
        answerBox("Warning", "abort the installation?", MBID_YES);
    });
    expectAborted(exitCode, {{"A.TXT", "old"}});
}

TEST_F(Unpacking, ErrorsAreRetriedOrIgnored)
{
    pack(threeFiles);
    // A file with the name of the target directory keeps that directory from being created.
    writeFile("C:\\APP1", "in the way");

    EXPECT_EQ(run([] {
                  const Window box = Window::find("Install Error");
                  EXPECT_TRUE(holds(box.text(), "The directory C:\\APP1 could not be created"));
                  DosDelete("C:\\APP1");
                  for (const char* name : {"A.TXT", "B.TXT"}) {
                      // While the error box waits, the obstacle gives way to a directory with two
                      // read-only files. They are older than the packed ones, so the installer
                      // tries to overwrite them without asking and fails.
                      existing(name, -1h);
                      permissions(hostPath("C:\\APP1") / name, std::filesystem::perms::owner_read);
                  }
                  box[MBID_RETRY].click();

                  answerBox("Install Error", "C:\\APP1\\A.TXT could not be written", MBID_IGNORE);
                  const Window second = Window::find("Install Error");
                  // The box proves that the first attempt at B.TXT has failed. Made writable now,
                  // the file succeeds on Retry, whereas the ignored A.TXT stays old and makes the
                  // run a failure.
                  permissions(hostPath("C:\\APP1\\B.TXT"), std::filesystem::perms::owner_all);
                  second[MBID_RETRY].click();
                  closeSummary("not all of it");
              }),
              ExitFailed);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "old"}, {"B.TXT", "new"}, {"C.TXT", "new"}}));
}

TEST_F(Unpacking, LookingForTheCauseOfAWriteErrorLeavesTheFileAlone)
{
    pack(threeFiles);
    existing("A.TXT", 1h);
    // No write gets through, although the file can be opened.
    const int exitCode = run([] {
        const Window question = Window::find("File Exists");
        // Exceeding the size limit raises this signal, which would end the process; when it is
        // ignored, the write just returns an error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before;
        getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit drops to 0. The hard one is kept, so that the limit can be raised
        // again afterwards.
        const rlimit nothing{0, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &nothing);
        choose(question, id::OverwriteFile);
        const Window box = Window::find("Install Error");
        // The limit is lifted as soon as the error is shown, so that the rest of the run can write
        // its files again.
        setrlimit(RLIMIT_FSIZE, &before);
        box[MBID_ABORT].click();
    });
    // The old content must survive both the failed write and the search for its cause.
    expectAborted(exitCode, {{"A.TXT", "old"}});
}

TEST_F(Unpacking, AnUnknownMethodIsAnError)
{
    pack(threeFiles);
    // A.TXT comes before the changed header and is already unpacked when the error appears.
    damageHeader([](DVFileHeader& header) { header.method = 7; });
    expectAborted(run([] { answerBox("Install Error", "unknown method 7", MBID_CANCEL); }), {{"A.TXT", "new"}});
}

TEST_F(Unpacking, ADamagedFileHeaderEndsTheInstallation)
{
    pack(threeFiles);
    damageHeader([](DVFileHeader& header) { header.magic = 0; });
    expectAborted(run([] {
                      answerBox("Install Error",
                                "The file C:\\APP.DVK could not be unpacked: Invalid file header format in archive; "
                                "probably outdated archive format (code -99).",
                                MBID_CANCEL);
                  }),
                  {{"A.TXT", "new"}});
}

TEST_F(Unpacking, AFileNameThatWouldLeaveTheTargetIsShownAndEndsTheInstallation)
{
    pack(threeFiles);
    damageHeader([](DVFileHeader& header) { setField(header.name, "..\\\x1B[2JB.TXT"); });
    expectAborted(run([] {
                      answerBox("Install Error",
                                "The archive holds a file whose name would leave the target directory: "
                                "..\\<1B>[2JB.TXT\n\nChoose \"Cancel\" to end the installation.",
                                MBID_CANCEL);
                  }),
                  {{"A.TXT", "new"}});
    EXPECT_FALSE(exists("C:\\\x1B[2JB.TXT"));
}

TEST_F(Unpacking, DamagedDataLeavesNoPartialFile)
{
    pack({{"A.TXT", "new"}, {"B.TXT", std::string(100'000, 'b')}});
    // The header now promises one byte more than the data yields. What had been written of B.TXT
    // by then must be gone afterwards.
    damageHeader([](DVFileHeader& header) { ++header.origSize; });
    expectAborted(run([] { answerBox("Install Error", "C:\\APP1\\B.TXT could not be unpacked", MBID_CANCEL); }),
                  {{"A.TXT", "new"}});
}

TEST_F(Unpacking, ATrapInTheThreadIsReported)
{
    TRAPS_ON_PURPOSE();
    expectTrapSurvived([] {
        const Window question = Window::find("File Exists");
        // The callback is replaced while the thread waits for its answer. The thread itself calls
        // it next, so the trap happens there and not in the main thread.
        G_DvkGlobals.mainArchive->data().setCallbackFunc([](short, short, DVFileHeader*) { return trap(); });
        choose(question, id::OverwriteFile);
        answerBox("Install Error", "DVKTRAP.LOG", MBID_CANCEL);
    });
}

TEST_F(Unpacking, ATrapInTheMainThreadEndsTheOther)
{
    TRAPS_ON_PURPOSE();
    expectTrapSurvived([] {
        const Window installing = holdThread();
        // The main thread runs this procedure, so the posted WM_USER makes it trap while the
        // installing thread is suspended. The program must end that thread as well and still
        // report the trap.
        WinSubclassWindow(installing, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            return msg == WM_USER ? trap() : WinDefDlgProc(hwnd, msg, mp1, mp2);
        });
        WinPostMsg(installing, WM_USER);
        answerBox("Problem", "DVKTRAP.LOG", MBID_CANCEL);
    });
}

TEST_F(Unpacking, APackageOfEmptyFilesIsUnpacked)
{
    // The whole package comes to zero bytes, which must still count as complete.
    pack({{"EMPTY", ""}});
    EXPECT_EQ(run([] { closeSummary(); }), ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"EMPTY", ""}}));
}

TEST_F(Unpacking, TheBasePathCountsInTheQuestionAndTheRecord)
{
    pack({{"A.TXT", "new"}, {"B.TXT", "new"}}, {}, "BASE\\");
    // Only a file below BASE is in the way of the packed ones. This A.TXT lies directly in the
    // target, so it raises no question and stays as it is.
    existing("A.TXT", 1h);
    existing("B.TXT", 1h, "old", "C:\\APP1\\BASE\\");

    EXPECT_EQ(run([] {
                  const Window dialog = Window::find("File Exists");
                  EXPECT_TRUE(
                      holds(dialog[id::ConflictText].text(), "B.TXT exists already in the directory C:\\APP1\\BASE."));
                  // Skip is preselected, so BASE\B.TXT keeps its old content but is recorded with
                  // its base path.
                  dialog[DID_OK].click();
                  closeSummary();
              }),
              ExitDone);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{"A.TXT", "old"}, {"BASE\\A.TXT", "new"}, {"BASE\\B.TXT", "old"}}));
    EXPECT_EQ(recordedFiles(), (Names{"BASE\\A.TXT", "BASE\\B.TXT"}));
}

TEST_F(Unpacking, ANameTooLongForTheRecordIsNotWritten)
{
    // The record holds 255 characters of base path and name: A.TXT just fits, AB.TXT does not.
    const std::string base = std::string(249, 'B') + '\\';
    pack({{"A.TXT", "new"}, {"AB.TXT", "new"}}, {}, base);

    EXPECT_EQ(run([&] {
                  const std::string refusal = base + "AB.TXT could not be written.\nSYS0206";
                  // Retry meets the same refusal, since the name is no shorter the second time.
                  // Ignore goes on without the file, which is then neither written nor recorded.
                  answerBox("Install Error", refusal, MBID_RETRY);
                  answerBox("Install Error", refusal, MBID_IGNORE);
                  closeSummary("not all of it");
              }),
              ExitFailed);
    EXPECT_EQ(readTree("C:\\APP1"), (Tree{{base + "A.TXT", "new"}}));
    EXPECT_EQ(recordedFiles(), (Names{base + "A.TXT"}));
}

} // namespace
} // namespace test
