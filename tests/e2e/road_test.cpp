// From an archive to its removal, with real keys and clicks.

#include "tests/e2e/installation.h"
#include "tests/support/display.h"

using namespace test;

namespace {

// The titles are patterns, and the anchors matter: without them "Dorvak" would also match the
// browser, the archive creator and the sample's wizard.
constexpr PCSZ Browser = "^Dorvak Database$";
constexpr PCSZ Builder = "^Dorvak Archive Creator$";
constexpr PCSZ Box = "^Dorvak$";
constexpr PCSZ SampleWizard = "Dorvak: Example Notes";

// The helpers use fatal assertions, which leave only the helper itself, so a test wraps each call
// that can fail in ASSERT_NO_FATAL_FAILURE to stop as well.
class Road : public Installation {
protected:
    void closeReport(const std::string& title) const
    {
        m_display.activate(title);
        m_display.outwait(title, "Escape");
    }

    // The wizard is given as the window id that activate() returned, and packageCount is the
    // number of packages that the database must list once the installation is through.
    void confirmInstallation(Process& installer, const std::string& wizard, std::size_t packageCount) const
    {
        // A wizard whose script has no title has the same one as the question.
        ASSERT_TRUE(eventually([&] {
            // xdotool ends the id with a line break, so the wizard's id gets one too before the
            // two are compared. Only a focused window that is not the wizard, yet is titled
            // "Dorvak", is the question.
            const std::string focus = run(m_display.on({{"xdotool", "getwindowfocus"}})).output;
            return focus != wizard + '\n' &&
                   run(m_display.on({{"xdotool", "getwindowname", focus}})).output == "Dorvak\n";
        }));
        m_display.press({"alt+y"});
        // The notices before the summary have its title too.
        ASSERT_TRUE(eventually([&] { return packages().size() == packageCount; }));
        m_display.outwait("Install Status", "Return");
        ASSERT_TRUE(ended(installer.wait(), 0));
    }

    /// Turns the sample's pages up to the one with its packages.
    void turnToThePackages() const
    {
        // A page's keys work only once it is there, and the wizard drops a Next that comes while it turns one.
        ASSERT_TRUE(eventually([&] {
            // The whole round of keys is repeated until the packages' page shows, so a lost Next
            // costs just another round.
            m_display.press(SampleWizard, {"alt+n"});
            m_display.chooseMenu(SampleWizard, {"alt+h", "p"});
            m_display.close("Product Information", {"Return"});
            return m_display.shows("Drive Information");
        }));
    }

    /// Goes on from the sample's packages, to the end of the installation.
    void installTheSample(Process& installer, const std::string& wizard) const
    {
        m_display.press({"alt+n"});
        m_display.close("Create Directories", {"alt+y"});
        ASSERT_TRUE(eventually([&] { return !m_display.shows("Drive Information"); }));
        m_display.press(SampleWizard, {"alt+i"});
        ASSERT_NO_FATAL_FAILURE(confirmInstallation(installer, wizard, 3));
    }

    /// Only a report with errors can be saved, so the missing file is what shows that the package was verified.
    void verifyAndDeinstall(const std::string& file, bool advisesRestart) const
    {
        Process browser(m_display.on(program("dorvak.exe")));
        m_display.chooseMenu(Browser, {"alt+v", "a"});
        // The file is only set aside: it has to be back before the de-installation, which is to
        // find the package complete.
        std::filesystem::rename(hostPath(file), hostPath("C:\\DORVAK\\aside"));
        m_display.chooseMenu(Browser, {"shift+F10", "v"});
        m_display.activate("Verifying Package");
        // The key has no effect until the report can be saved, so it is pressed again until the
        // dialog appears.
        ASSERT_TRUE(eventually([&] {
            m_display.press({"alt+a"});
            return m_display.shows("Save as");
        }));
        m_display.press("Save as", {"ctrl+a"});
        m_display.answer("Save as", "C:\\DORVAK\\report.log");
        closeReport("Verifying Package");
        EXPECT_NE(readFile("C:\\DORVAK\\report.log").find(file), std::string::npos);
        std::filesystem::rename(hostPath("C:\\DORVAK\\aside"), hostPath(file));

        m_display.chooseMenu(Browser, {"shift+F10", "d"});
        m_display.close("De-install Packages", {"alt+o"});
        closeReport("Deinstalling Package");
        m_display.chooseMenu(Browser, {"alt+d", "e"});
        m_display.press(Box, {"alt+y"});
        // The question about leaving and the advice to restart have the same title. Waiting for
        // the browser's window to go keeps Return from reaching the question.
        ASSERT_TRUE(eventually([&] { return !m_display.shows(Browser); }));
        if (advisesRestart)
            m_display.press(Box, {"Return"});
        EXPECT_TRUE(ended(browser.wait(), 0));
    }

    void buildArchive(const std::string& file) const
    {
        constexpr int FirstRowX = 30, FirstRowY = 64;
        Process builder(m_display.on(program("dvcpm.exe")));
        m_display.chooseMenu(Builder, {"alt+e", "a", "p"});
        m_display.activate("Add package");
        // Each tab moves on one field, so the leading one skips the first field and the three
        // after "1" skip two more, which keep what they hold.
        m_display.type("\tProgram\tMe\tHello\t1\t\t\tC:\\HELLO\tHello");
        m_display.close("Add package", {"alt+k", "Tab", "alt+s", "Return"});

        // Any command waits for the object thread, so after this one the package has its row.
        m_display.chooseMenu(Builder, {"alt+e", "d"});
        // Next is the X name of the Page Down key.
        m_display.press("Add script", {"ctrl+Next", "ctrl+Next", "ctrl+Next", "ctrl+Next", "Tab"});
        m_display.chooseMenu("Add script", {"alt+a", "c"});
        m_display.answer("CONTAINER page", "\t~Go\t0\tChoose.");
        m_display.close("Add script", {"alt+o"});

        // The click selects the package's row, so that the file added next goes into that package.
        m_display.click(m_display.activate(Builder), FirstRowX, FirstRowY);
        m_display.chooseMenu(Builder, {"alt+e", "a", "f", "f"});
        m_display.answer("Open file", file);
        m_display.answer("Confirm path", "bin");
        m_display.chooseMenu(Builder, {"alt+f", "s"});
        m_display.answer("Open file", Archive);
        closeReport("Creating archive");
        m_display.chooseMenu(Builder, {"alt+f", "e"});
        ASSERT_TRUE(ended(builder.wait(), 0));
    }

    // Processes are locals of the tests and helpers, so the display outlives them.
    const Display m_display;
};

TEST_F(Road, TheSampleIsInstalledElsewhereVerifiedAndRemoved)
{
    packSample();
    const Tree before = snapshot();

    Process installer(m_display.on(program("dorvak.exe", {Archive})));
    const std::string wizard = m_display.activate(SampleWizard);
    ASSERT_NO_FATAL_FAILURE(turnToThePackages());
    m_display.press(SampleWizard, {"alt+i", "ctrl+a"});
    m_display.type("C:\\MINE");
    ASSERT_NO_FATAL_FAILURE(installTheSample(installer, wizard));
    EXPECT_TRUE(exists("C:\\MINE\\Templates\\list.txt") && !exists("C:\\APPS"));

    ASSERT_NO_FATAL_FAILURE(verifyAndDeinstall("C:\\MINE\\Manual\\manual.txt", true));
    Tree after = snapshot();
    // Removal does not restore one character: the line before SET DPATH ended in a semicolon and
    // comes back without it. It is put back here so that everything else can be compared exactly.
    // If SET DPATH were missing, insert() would throw and the test would fail.
    after["CONFIG.SYS"].insert(after["CONFIG.SYS"].find("\r\nSET DPATH"), ";");
    EXPECT_EQ(after, before);
}

TEST_F(Road, TheSampleMadeIntoNotesExeInstallsWithoutEndingIt)
{
    ASSERT_NO_FATAL_FAILURE(makeNotesExe());
    Process installer(m_display.on({{hostPath("C:\\notes.exe")}, {{"TEMP", hostPath("C:\\TEMP")}}}));
    const std::string wizard = m_display.activate(SampleWizard);
    ASSERT_NO_FATAL_FAILURE(turnToThePackages());
    ASSERT_NO_FATAL_FAILURE(installTheSample(installer, wizard));
    EXPECT_TRUE(exists("C:\\APPS\\Notes\\Templates\\list.txt"));
    // is_empty() throws for a missing directory, so TEMP itself must still be there, with nothing
    // left in it.
    EXPECT_TRUE(std::filesystem::is_empty("TEMP"));
}

TEST_F(Road, AnArchiveIsBuiltConvertedInstalledVerifiedAndRemoved)
{
    writeFile("C:\\SOURCES\\hello.txt", "hello");
    ASSERT_NO_FATAL_FAILURE(buildArchive("C:\\SOURCES\\hello.txt"));
    Command convert = program("dvk2exe.exe", {Archive});
    convert.input = "y";
    ASSERT_TRUE(ended(run(convert), 0));
    // With the archive gone, the installation can draw only on the converted program. The snapshot
    // follows, so that it holds the same files as the one at the end.
    std::filesystem::remove(hostPath(Archive));
    const Tree before = snapshot();

    Process installer(m_display.on({{hostPath("C:\\APP.exe")}, {{"TEMP", hostPath("C:\\SOURCES")}}}));
    // This wizard has no title of its own, so "^Dorvak$" alone would not identify it; its page
    // must be showing before its id is taken.
    ASSERT_TRUE(eventually([&] { return m_display.shows("Drive Information"); }));
    const std::string wizard = m_display.activate("^Dorvak$");
    // Alt+G comes from the "~Go" button that buildArchive() typed into the script.
    m_display.press({"alt+g"});
    m_display.close("Create Directories", {"alt+y"});
    ASSERT_NO_FATAL_FAILURE(confirmInstallation(installer, wizard, 1));
    // The whole tree is compared, so a stray file fails too: C:\HELLO is the package's directory
    // and "bin" the path confirmed for the file.
    EXPECT_EQ(readTree("C:\\HELLO"), (Tree{{"bin\\hello.txt", "hello"}}));

    ASSERT_NO_FATAL_FAILURE(verifyAndDeinstall("C:\\HELLO\\bin\\hello.txt", false));
    EXPECT_EQ(snapshot(), before);
}

} // namespace
