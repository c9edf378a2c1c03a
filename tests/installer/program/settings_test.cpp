/*
 * Works the settings dialogs, the text dialog, the help panels and the status window without
 * running an installation. The fixture brings up the user interface by itself, with a profile of
 * its own. A test opens a dialog through command() or drive(), acts as its user and then looks at
 * the profile, the globals or the windows. Several tests go through a dialog twice, first with
 * Cancel and then with OK, so that the second round also shows that the first changed nothing.
 */
#include "installer/engine/dvk_environment.h"
#include "installer/gui/dialog_utilities.h"
#include "installer/gui/gui.h"
#include "installer/gui/settings.h"
#include "installer/gui/status_window.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"
#include "tests/installer/program/program.h"

#include <os2/controls.h>

namespace test {
namespace {

/// The user interface without a run.
class Interface : public Program {
protected:
    void SetUp() override
    {
        // These steps replace what a run would do at start-up. The globals are filled in before
        // guiInitialize(), and the profile stays open for the whole test because the dialogs store
        // into it.
        useOffscreenWindows();
        useMessageFile();
        G_DvkGlobals.programDirectory = "C:\\DORVAK";
        G_DvkGlobals.profile = PrfOpenProfile("C:\\DORVAK\\dorvak.ini");
        // If this fails, the test's body is skipped, but TearDown() still runs.
        ASSERT_TRUE(guiInitialize());
        guiEndPleaseWait();
    }

    void TearDown() override
    {
        // The interface ends before the profile it uses is closed.
        guiTerminate();
        PrfCloseProfile(G_DvkGlobals.profile);
    }

    static void command(ULONG item, const std::function<void()>& user)
    {
        // The menu command runs while the user function works the dialog that it opens. The
        // command must also report that it was handled.
        drive([&] { EXPECT_TRUE(guiMenuCommand(HWND_DESKTOP, WM_COMMAND, item, 0, panel::TextPage)); }, user);
    }

    static std::optional<std::string> stored(PCSZ key)
    {
        // An absent key gives nullopt, which differs from a stored empty value.
        return os2::profileData(G_DvkGlobals.profile, "Settings", key);
    }
};

TEST_F(Interface, ConfirmationsAreStoredOnlyByOk)
{
    for (const ULONG button : {DID_CANCEL, DID_OK}) {
        // In the second round this proves that Cancel stored nothing, and the standard buttons
        // below prove that it changed nothing in memory either.
        EXPECT_EQ(stored("ulIfSameDate"), std::nullopt);
        command(id::Confirmations, [&] {
            const Window dialog = Window::find("Confirmations");
            for (const ULONG standard : {id::OlderOverwrite, id::SameOverwrite, id::NewerPrompt})
                EXPECT_TRUE(dialog[standard].isChecked()) << standard;
            // The closing button is last in the list, after the three choices.
            for (const ULONG item : {id::OlderPrompt, id::SameSkip, id::NewerOverwrite, button})
                dialog[item].click();
        });
    }
    // The length is given because the data begins with a null byte, at which a plain literal would
    // end. The four bytes are a ULONG with the lowest byte first.
    EXPECT_EQ(stored("ulIfExistingOlder"), std::string("\0\0\0\0", 4));
    EXPECT_EQ(stored("ulIfSameDate"), std::string("\1\0\0\0", 4));
    EXPECT_EQ(stored("ulIfExistingNewer"), std::string("\2\0\0\0", 4));

    // Memory now differs from the profile, so the check below can tell whether the stored choice
    // is really loaded.
    G_DvkGlobals.ulIfSameDate = EXISTING_PROMPT;
    // With the literal's own terminator these are four bytes, the number 9. That is no valid
    // choice, so loading must keep the current one, Overwrite.
    PrfWriteProfileData(G_DvkGlobals.profile, "Settings", "ulIfExistingNewer", "\x09\0\0", 4);
    guiLoadSettings();
    EXPECT_EQ(G_DvkGlobals.ulIfSameDate, EXISTING_SKIP);
    EXPECT_EQ(G_DvkGlobals.ulIfExistingNewer, EXISTING_OVERWRITE);
}

TEST_F(Interface, DefaultDirectoriesAreStoredAndYieldToTheEnvironment)
{
    dvkReadEnvironment();
    for (const ULONG button : {DID_CANCEL, DID_OK})
        command(id::DefaultDirectories, [&] {
            const Window dialog = Window::find("Default Directories");
            // The second round still sees C:\APPS, so the text typed before Cancel was dropped.
            EXPECT_EQ(dialog[id::AppsDirectory].text(), "C:\\APPS");
            dialog[id::AppsDirectory].replaceText("C:\\PROGRAMS");
            WinSetDlgItemText(dialog, id::ToolsDirectory, "");
            dialog[button].click();
        });
    // The field was emptied before OK, but an empty directory does not replace the one in use.
    EXPECT_EQ(dvkVariable(ToolsPathVariable), "C:\\TOOLS");

    // An empty variable lets the stored directory through, whereas one with a value wins over it.
    os2::setEnvironment(AppsPathVariable, "");
    os2::setEnvironment(ToolsPathVariable, "C:\\MINE");
    guiLoadSettings();
    EXPECT_EQ(dvkVariable(AppsPathVariable), "C:\\PROGRAMS");
    EXPECT_EQ(dvkVariable(ToolsPathVariable), "C:\\MINE");
}

TEST_F(Interface, ALongTextIsReachedByTabAndScrolledByKeys)
{
    std::string lines;
    // Forty lines are more than the view shows at once, so there is something to scroll.
    for (int line = 1; line <= 40; ++line)
        lines += "line " + std::to_string(line) + "\n";
    drive([&] { guiTextDialog(msg::Error, msg::ReportNotSaved, false, {lines}); },
          [] {
              const Window dialog = Window::find("Dorvak: Error");
              const Window view = dialog[id::Text];
              dialog.press("Tab");
              ASSERT_TRUE(view.hasFocus());
              view.press("PgDown");
              constexpr ULONG VerticalBar = 100;
              // The bar starts at 0, so a greater position means that the key reached the view and
              // moved the text.
              EXPECT_GT(LONGFROMMP(WinSendMsg(WinWindowFromID(view, VerticalBar), SBM_QUERYPOS)), 0);
              dialog[DID_OK].click();
          });
}

TEST_F(Interface, EveryHelpPanelExists)
{
    // This relies on the panel numbers being consecutive between these two. A panel added after
    // DatabaseStatus is only covered when the bound moves along.
    for (ULONG number = panel::UsingHelp; number <= panel::DatabaseStatus; ++number)
        EXPECT_TRUE(guiDisplayHelp(number)) << number;
}

TEST_F(Interface, TheStatusWindowMarksOneStep)
{
    guiCreateStatusWindow(true);
    const Window status = Window::find("Install Status");
    const auto font = [&](ULONG item) { return heap::take(winhGetFontParam(status[item])); };
    const auto height = [&](ULONG item) {
        SWP position;
        WinQueryWindowPos(status[item], &position);
        return position.y;
    };

    guiSetStatus(InstallStep::Classes);
    // Setting the same step again must not change anything, such as adding Bold to the font a
    // second time.
    guiSetStatus(InstallStep::Classes);
    EXPECT_EQ(font(id::StepCollecting), "9.WarpSans");
    EXPECT_EQ(font(id::StepClasses), "9.WarpSans Bold");
    // The marker stands level with the step that is under way.
    EXPECT_EQ(height(id::StepMarker), height(id::StepClasses));
    // This is a second window beside the status window; it shows the step in words and disappears
    // when all is done.
    EXPECT_EQ(Window::find("Dorvak")[id::Text].text(), "Registering Workplace Shell classes...");

    guiSetStatus(InstallStep::Done);
    EXPECT_EQ(font(id::StepClasses), "9.WarpSans");
    EXPECT_FALSE(status[id::StepMarker].isVisible());
    EXPECT_FALSE(Window::exists("Dorvak"));
}

} // namespace
} // namespace test
