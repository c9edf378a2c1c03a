#include "tests/builder/gui/user.h"

#include "rtl/archive/archive.h"

#include <os2/format.h>
#include <os2/profiles.h>

namespace {

constexpr PCSZ NotWritten = "The archive was not written.";
constexpr int PagesTab = 4;

/// A TEXT page whose Next button starts the installation.
void addTextPage(const User& user, const std::string& text)
{
    user.choose({"Edit", "Add script"});
    const Window script = Window::find("Add script");
    test::choosePage(script[id::ScriptBook], PagesTab);
    script[id::PagesAdd].click();
    script.chooseMenu({"Add text"});
    const Window page = Window::find("TEXT page");
    fillIn(page, {{id::TextText, text}, {id::TextNextText, "~Install"}, {id::TextNextIndex, "0"}});
    page[DID_OK].click();
    script[DID_OK].click();
}

TEST(Saving, WritesHeaderScriptAndFilesAndReportsThem)
{
    test::writeFile("C:\\src\\noise", test::noise(5000));
    test::writeFile("C:\\src\\empty", "");
    PrfWriteProfileString(HINI_USERPROFILE, "DvcPM", "Developer name", std::string(70, 'd').c_str());
    User::runs([](const User& user) {
        user.addPackage("One");
        user.addPackage("Two");
        user.addFiles("Two", "C:\\src", "empty", "");
        user.addFiles("One", "C:\\src", "noise", "bin");
        addTextPage(user, "Welcome.");
        const auto [status, report] = user.saveArchive("C:\\a.dvk");
        EXPECT_EQ(status, "Ready");

        DVArchive archive;
        ASSERT_TRUE(archive.open("C:\\a.dvk", ARCMODE_READ));
        EXPECT_EQ(report, os2::format("Generate and add the Dorvak script.\n\t- The script size is %zu bytes.\n"
                                      "File bin\\noise has been compressed.\n\t-> 100%% compression ratio.\n"
                                      "File empty has been compressed.\n\t-> 0%% compression ratio.\n",
                                      std::string_view(archive.getScript()).size()));
        EXPECT_STREQ(archive.getArcHeader()->appName, "DvcPM");
        EXPECT_EQ(archive.getArcHeader()->developerName, std::string(63, 'd'));
        EXPECT_STREQ(archive.getPackList()->back().name, "Pck002");
    });
}

TEST(Saving, TheDialogCannotBeLeftBeforeTheArchiveIsWritten)
{
    test::writeFile("C:\\large", test::noise(1'000'000));
    User::runs([](const User& user) {
        user.addPackage("One");
        user.addFiles("One", "C:\\", "large", "");
        addTextPage(user, "Welcome.");
        user.choose({"File", "Save as"});
        test::answerFileDialog("Open file", "C:\\a.dvk");
        const Window dialog = Window::find("Creating archive");
        EXPECT_TRUE(test::eventually([&] {
            WinPostMsg(dialog, WM_CLOSE);
            WinPostMsg(dialog, WM_COMMAND, DID_CANCEL);
            return !dialog.isVisible();
        }));
        EXPECT_TRUE(test::exists("C:\\a.dvk"));
    });
}

TEST(Saving, AFailureIsNamedAndChangesNothing)
{
    test::writeFile("C:\\src\\a.exe", "a");
    test::writeFile("C:\\out\\letter.txt", "no archive");
    User::runs([](const User& user) {
        test::Tree before = test::readTree("C:\\out");
        const auto expectFailure = [&](PCSZ path, PCSZ reason) {
            const auto [status, report] = user.saveArchive(path);
            EXPECT_EQ(status, NotWritten) << reason;
            EXPECT_NE(report.find(reason), report.npos) << report;
            EXPECT_EQ(test::readTree("C:\\out"), before) << reason;
        };

        expectFailure("C:\\out\\a.dvk", "Page 1 is missing; the installer begins with it.");
        addTextPage(user, "Welcome.");
        EXPECT_EQ(user.saveArchive("C:\\out\\a.dvk").status, "Ready");
        before = test::readTree("C:\\out");

        user.addPackage("One");
        expectFailure("C:\\out\\a.dvk", "Package 1 has no files.");
        user.addFiles("One", "C:\\src", "a.exe", "");
        expectFailure("C:\\out\\letter.txt", "C:\\out\\letter.txt ");
        std::filesystem::remove(test::hostPath("C:\\src\\a.exe"));
        expectFailure("C:\\out\\a.dvk", "C:\\src\\a.exe cannot be read.");
        expectFailure("C:\\out\\new.dvk", "C:\\src\\a.exe cannot be read.");

        test::writeFile("C:\\src\\a.exe", "a");
        user.chooseForRow(user.packages, "One", "Edit package");
        const Window notebook = Window::find("Add package");
        notebook[id::GeneralTitle].replaceText("3.5\" disks");
        notebook[DID_OK].click();
        expectFailure("C:\\out\\a.dvk", "TITLE of package 1 holds a double quote");

        user.addFiles("One", "C:\\src", "a.exe", "");
        expectFailure("C:\\out\\a.dvk", "Package 1 has two files named a.exe.");

        addTextPage(user, "");
        expectFailure("C:\\out\\a.dvk", "Page 2 has no text.");
    });
}

} // namespace
