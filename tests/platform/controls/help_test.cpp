/*
 * Writes a small help file, creates a help instance from it and compares the text that its window
 * shows. Panels are reached by number, by a link, through the contents, and by F1 or the help
 * button once the instance is associated with the dialog.
 */
#include "tests/platform/controls/fixture.h"
#include "tests/support/system.h"

#include <os2/help.h>

namespace {

// Line ends are mixed on purpose. The tags, the double space and the braces in the indented line
// must appear unchanged, whereas {2 a link} becomes a link to panel 2.
constexpr PCSZ HelpFile = ".panel 1 The <gallery>\r\n"
                          "Two lines\r\nof one paragraph, {2 a link} & <b>no</b> tags.\r\n"
                          "# Größe\n"
                          "- An item\n  continued\n- Another\n\n"
                          "    SET  A={1 b}\n"
                          ".panel 2 The name\n";

class Help : public SampleDialog {
protected:
    static HWND create(PCSZ content, ULONG table = id::HelpTable)
    {
        // With a null content nothing is written, which lets a test run without the file.
        if (content)
            test::writeFile("C:\\SAMPLE.HLP", content);
        const HELPINIT init{NULLHANDLE, table, "Sample help", "C:\\SAMPLE.HLP"};
        return WinCreateHelpInstance(&init);
    }

    static std::string shown() { return test::helpText("Sample help"); }
};

TEST_F(Help, NeedsItsFileAndItsTable)
{
    // This must come first, since the next call writes the file.
    EXPECT_EQ(create(nullptr), NULLHANDLE);
    EXPECT_EQ(create("no panels\n.panel x\n"), NULLHANDLE);
    EXPECT_EQ(create(HelpFile, id::HelpTable + 1), NULLHANDLE);
    EXPECT_FALSE(WinDestroyHelpInstance(m_dialog));
}

TEST_F(Help, ShowsPanelsAsTheyAreWritten)
{
    // Table 0 creates the instance without a help table.
    const HWND help = create(HelpFile, 0);
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, 1), 0u);
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, 3), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(shown(), "The <gallery>\nTwo lines of one paragraph, a link & <b>no</b> tags.\nGröße\n"
                       "An item continued\nAnother\nSET  A={1 b}");
    // Tab reaches the link and Return follows it to panel 2.
    test::Window(help).press("Tab, Return");
    EXPECT_EQ(shown(), "The name");
    WinSendMsg(help, HM_HELP_CONTENTS);
    EXPECT_EQ(shown(), "Contents\nUsing help\nThe <gallery>\nThe name");
}

TEST_F(Help, F1AndTheHelpButtonFollowTheTable)
{
    const HWND help = create(HelpFile);
    ASSERT_TRUE(WinAssociateHelpInstance(help, m_dialog));
    m_dialog.press("F1");
    EXPECT_TRUE(shown().starts_with("The <gallery>"));
    // Panel 2 is put up in between so that the button's return to panel 1 can be seen.
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, 2), 0u);
    EXPECT_EQ(shown(), "The name");
    m_dialog[id::Help].click();
    EXPECT_TRUE(shown().starts_with("The <gallery>"));

    // A control finds the instance through the dialog that it belongs to.
    EXPECT_EQ(WinQueryHelpInstance(m_dialog[id::Name]), help);
    EXPECT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_EQ(WinQueryHelpInstance(m_dialog), NULLHANDLE);
}

} // namespace
