/*
 * Runs the file dialog against three small files and checks the paths and the result it hands
 * back. Each test passes run() a function that plays the user, and test::drive gets it together
 * with the call that opens the dialog. What the dialog wrote into its FILEDLG comes back by value
 * for the checks.
 */
#include "tests/support/controls.h"
#include "tests/support/system.h"

#include <os2/file_dialog.h>

namespace {

using Texts = std::vector<std::string>;

class FileDialog : public test::WindowTest {
protected:
    FileDialog()
    {
        // The spelling matters: expected results repeat the case used here even where a test types
        // another.
        for (const auto* path : {"C:\\Docs\\one.txt", "C:\\Docs\\README", "C:\\Other\\two.txt"})
            test::writeFile(path, "x");
    }

    static FILEDLG run(ULONG flags, const std::string& initial, const std::function<void()>& user)
    {
        // The tests find the dialog by this title, so it must match the "Choose" they pass.
        FILEDLG dialog{.fl = flags, .title = "Choose", .fullFile = initial};
        test::drive([&] { EXPECT_TRUE(WinFileDlg(HWND_DESKTOP, &dialog)); }, user);
        return dialog;
    }
};

TEST_F(FileDialog, GivesFullDrivePaths)
{
    // Typing "c:\\other\\TWO.TXT" yields the stored spelling "C:\\Other\\two.txt". The directory
    // on Q: gives way to the root of C:, and an empty typed name stands for cancelling.
    const struct {
        ULONG flags;
        PCSZ initial, typed;
        Texts files;
    } cases[] = {
        {FDS_OPEN_DIALOG, "C:\\DOCS\\*.*", "README", {"C:\\Docs\\README"}},
        {FDS_OPEN_DIALOG, "*.txt", "c:\\other\\TWO.TXT", {"C:\\Other\\two.txt"}},
        {FDS_OPEN_DIALOG | FDS_MULTIPLESEL,
         "Docs\\*.*",
         R"("one.txt" "README")",
         {"C:\\Docs\\one.txt", "C:\\Docs\\README"}},
        {FDS_SAVEAS_DIALOG, "Q:\\GONE\\*.log", "\x84.log", {"C:\\\x84.log"}},
        {FDS_SAVEAS_DIALOG, "", "C:\\Docs\\one.txt", {"C:\\Docs\\one.txt"}},
        {FDS_SAVEAS_DIALOG, "kept.cmd", "", {}},
    };
    for (const auto& c : cases) {
        const FILEDLG dialog = run(c.flags, c.initial, [&] { test::answerFileDialog("Choose", c.typed); });
        EXPECT_EQ(dialog.files, c.files) << c.typed;
        EXPECT_EQ(dialog.lReturn, c.files.empty() ? DID_CANCEL : DID_OK);
        // After cancelling, fullFile still holds the initial text, such as "kept.cmd"; otherwise
        // it equals the first of the files.
        EXPECT_EQ(dialog.fullFile, c.files.empty() ? c.initial : c.files.front());
    }
}

TEST_F(FileDialog, ProposesTheInitialName)
{
    const FILEDLG dialog =
        run(FDS_SAVEAS_DIALOG, "C:\\Docs\\app.cmd", [] { test::Window::find("Choose").press("Return"); });
    EXPECT_EQ(dialog.fullFile, "C:\\Docs\\app.cmd");
}

TEST_F(FileDialog, StaysOpenForWhatIsNoUsableFile)
{
    const FILEDLG dialog = run(FDS_OPEN_DIALOG, "", [] {
        // The first name lacks its directory, the second just the file; both must bring a
        // complaint and leave the dialog open.
        for (const auto* name : {"C:\\Missing\\x", "C:\\Docs\\missing"}) {
            test::answerFileDialog("Choose", name);
            EXPECT_TRUE(test::dismissFileComplaint().ends_with("does not exist.")) << name;
        }
        // Naming a directory enters it instead of closing the dialog, so the bare "one.txt" that
        // follows is found in C:\\Docs.
        test::answerFileDialog("Choose", "C:\\Docs");
        test::answerFileDialog("Choose", "one.txt");
    });
    EXPECT_EQ(dialog.fullFile, "C:\\Docs\\one.txt");
}

TEST_F(FileDialog, RefusesANameThatTheSystemCannotExpress)
{
    // This code page lets the user type an omega, which that of file names lacks.
    WinSetCp(HMQ_CURRENT, 437);
    const FILEDLG dialog = run(FDS_SAVEAS_DIALOG, "", [] {
        test::answerFileDialog("Choose", "\xEA.txt");
        EXPECT_TRUE(test::dismissFileComplaint().ends_with("cannot use in file names."));
        // The dialog must still be open after the complaint for this answer to cancel it.
        test::answerFileDialog("Choose", "");
    });
    EXPECT_EQ(dialog.lReturn, DID_CANCEL);
}

} // namespace
