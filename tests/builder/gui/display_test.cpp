// The program itself, on a real display.

#include "rtl/archive/archive.h"
#include "tests/support/display.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

namespace fs = std::filesystem;

// A regular expression, anchored so that a window whose title merely contains these words does not
// match.
constexpr PCSZ MainTitle = "^Dorvak Archive Creator$";

class OnDisplay : public testing::Test {
protected:
    test::Command builder() const { return m_display.on({{test::binDirectory() / "dvcpm.exe"}}); }

    std::string geometry(const std::string& window) const
    {
        // The first line of the output holds the window's ID, which differs from run to run. Only
        // the lines after it can be compared between two processes.
        const std::string lines = m_display.xdotool({"getwindowgeometry", window});
        return lines.substr(lines.find('\n'));
    }

    void choose(const std::vector<std::string>& menuKeys) const { m_display.chooseMenu(MainTitle, menuKeys); }

    /// Adds a package Base with the target C:\TOOL and a page that installs.
    void addPackageAndPage() const
    {
        choose({"alt+e", "a", "p"});
        // The package part of the ID, then six fields on, the target and the title.
        m_display.answer("Add package", "\tBase\t\t\t\t\t\tC:\\TOOL\tTool");
        // Any command waits for the object thread, so after this one the package has its row.
        choose({"alt+e", "d"});
        // Four steps lead from the first page of the notebook to the fifth, and Tab moves the
        // focus on from there. A page added or moved in that notebook changes this count.
        m_display.press("Add script", {"ctrl+Next", "ctrl+Next", "ctrl+Next", "ctrl+Next", "Tab"});
        m_display.chooseMenu("Add script", {"alt+a", "c"});
        // The leading tab leaves the first field as it is, and the next three receive "~Go", "0"
        // and "Choose.".
        m_display.answer("CONTAINER page", "\t~Go\t0\tChoose.");
        m_display.close("Add script", {"alt+o"});
    }

    /// To the first package, into its directory bin.
    void addFile(const std::string& window, const std::string& file) const
    {
        // Measured in pixels within the main window, so a change in its layout or row height can
        // make the click miss the first package.
        constexpr int FirstRowX = 30, FirstRowY = 64;
        m_display.activate(MainTitle);
        // The click selects the package, and the menu command that follows applies to this
        // selection.
        m_display.click(window, FirstRowX, FirstRowY);
        choose({"alt+e", "a", "f", "f"});
        m_display.answer("Open file", file);
        m_display.answer("Confirm path", "bin");
    }

    /// Starts writing the archive and returns at once.
    void startSaving(const std::string& archive) const
    {
        choose({"alt+f", "s"});
        m_display.answer("Open file", archive);
        // Reaching the progress window shows that the save has begun, so a caller can then wait
        // for it or interrupt it.
        m_display.activate("Creating archive");
    }

    void leave(test::Process& program) const
    {
        // Leaving by the menu lets the program end in the regular way, with exit code 0. Its error
        // output is shown if the code differs.
        choose({"alt+f", "e"});
        const test::Outcome outcome = program.wait();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    }

    // The framework builds a new fixture for each test, so no display object is shared between
    // tests.
    const test::Display m_display;
};

TEST_F(OnDisplay, AnArchiveIsBuiltWithKeysAndClicksWhileASecondInstanceIsRefused)
{
    test::writeFile("C:\\src\\a.exe", "program");
    test::Process program(builder());
    const std::string window = m_display.activate(MainTitle);
    // The first instance must already have its window here. Started side by side, either of the
    // two could be the one that is refused with 3.
    EXPECT_EQ(test::run(builder()).exitCode, 3);

    addPackageAndPage();
    choose({"alt+h", "p"});
    m_display.answer("Product information", "");
    addFile(window, "C:\\src\\a.exe");
    startSaving("C:\\a.dvk");
    // The save must be over before the program is left, as the archive is opened and read below.
    m_display.outwait("Creating archive", "Escape");
    leave(program);

    DVArchive archive;
    ASSERT_TRUE(archive.open("C:\\a.dvk", ARCMODE_READ));
    // The directory given in the path dialog stands in front of the file's bare name, and nothing
    // of C:\src is left.
    EXPECT_EQ(archive.getFileList()->at(0).name, "bin\\a.exe");
    const std::string script = archive.getScript();
    EXPECT_NE(script.find("\\Base\\"), std::string::npos);
    // Title and target went in by keys alone, so these checks also show that the tabs in
    // addPackageAndPage reached the right fields.
    EXPECT_NE(script.find("TITLE=\"Tool\""), std::string::npos) << script;
    EXPECT_NE(script.find("TARGET=\"C:\\TOOL\""), std::string::npos) << script;
}

TEST_F(OnDisplay, InterruptedWhileItSavesItKeepsTheOldArchiveAndEndsByTheSignal)
{
    test::writeFile("C:\\src\\small", "small");
    // It takes a while to compress.
    test::writeFile("C:\\src\\large", test::noise(8 << 20));
    // A directory of its own, so that anything left behind by the interrupted save shows up in the
    // listing.
    fs::create_directories(test::hostPath("C:\\OUT"));
    test::Process program(builder());
    const std::string window = m_display.activate(MainTitle);
    addPackageAndPage();
    addFile(window, "C:\\src\\small");
    startSaving("C:\\OUT\\a.dvk");
    m_display.outwait("Creating archive", "Escape");
    // The finished first archive is the reference. That it is the only entry also shows that a
    // normal save leaves nothing else there.
    const test::Tree before = test::readTree("C:\\OUT");
    ASSERT_EQ(before.size(), 1u);

    addFile(window, "C:\\src\\large");
    startSaving("C:\\OUT\\a.dvk");
    // The signal has to arrive in the middle of the save. An open source file proves that the work
    // has started, which a fixed delay could not.
    ASSERT_TRUE(test::eventually([&] { return test::hasOpen(program.id(), test::hostPath("C:\\src\\large")); }));
    kill(program.id(), SIGTERM);
    const test::Outcome outcome = program.wait();
    // A negative code stands for the signal that ended the process, so a program that caught
    // SIGTERM and exited by itself would fail here.
    EXPECT_EQ(outcome.exitCode, -SIGTERM) << outcome.errors;
    // Just the archive may remain, with no partial file beside it, and its content must equal that
    // of the first save.
    EXPECT_EQ(test::namesIn("C:\\OUT"), std::vector<std::string>{"a.dvk"});
    EXPECT_TRUE(test::readTree("C:\\OUT") == before);
}

TEST_F(OnDisplay, TheWindowKeepsItsPlace)
{
    test::Process first(builder());
    std::string window = m_display.activate(MainTitle);
    // With --sync each command returns only after the change has taken effect, so the geometry
    // read below is the settled one.
    m_display.xdotool({"windowsize", "--sync", window, "700", "400"});
    m_display.xdotool({"windowmove", "--sync", window, "123", "234"});
    const std::string place = geometry(window);
    // The first process must have ended before the second starts, or the second would be refused
    // as another instance.
    leave(first);

    test::Process second(builder());
    window = m_display.activate(MainTitle);
    EXPECT_EQ(geometry(window), place);
    leave(second);
}

} // namespace
