#include "tests/builder/gui/user.h"

#include "builder/gui/main_window.h"
#include "rtl/helpers/controls/cctl_split.h"

#include <os2/menus.h>

namespace {

const MAINWNDDATA& dataOf(const User& user)
{
    return *os2::windowData<MAINWNDDATA>(user.frame[FID_CLIENT]);
}

bool offers(const CNRVIEW& view, USHORT item)
{
    return !WinSendMsg(view.popupMenu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MIA_DISABLED);
}

std::string savedScript(const User& user)
{
    user.choose({"File", "Save script as"});
    test::answerFileDialog("Open file", "C:\\script.txt");
    test::eventually([] { return test::exists("C:\\script.txt"); });
    return test::readFile("C:\\script.txt");
}

TEST(MainWindow, PackagesAreAddedEditedAndRemovedAndNeverShareAnIndex)
{
    User::runs([](const User& user) {
        EXPECT_EQ(user.packages.titles(),
                  "Package|Package ID|Application name|Author|Version|Target path|Files|Total size");
        user.frame.press("Tab");
        EXPECT_TRUE(user.packages.hasFocus());
        user.addPackage("One");
        user.addPackage("Two");
        user.chooseForRow(user.packages, "One", "Remove package");
        user.addPackage("Three");

        for (const ULONG button : {DID_OK, DID_CANCEL}) {
            user.chooseForRow(user.packages, "Two", "Edit package");
            const std::string number = button == DID_OK ? "65535" : "7";
            const Window notebook = Window::find("Add package");
            fillIn(notebook, {{id::GeneralMajor, number}, {id::GeneralMinor, number}, {id::GeneralRevision, number}});
            notebook[button].click();
        }
        user.packages.openBackgroundMenu();
        EXPECT_FALSE(offers(dataOf(user).packagesView, id::packagesPopup::Remove));
        user.packages.chooseMenu({"Add package"});
        Window::find("Add package")[DID_CANCEL].click();

        EXPECT_ROWS(user.packages, "2|Two|Tool|Acme|65535.65535.65535|C:\\Two|0|0",
                    "3|Three|Tool|Acme|1.0.0|C:\\Three|0|0");
        const std::string script = savedScript(user);
        EXPECT_NE(script.find("INDEX=2\n\t\t\tPACKAGEID=\"Acme\\Tool\\Two\\65535\\65535\\65535\""), script.npos);
        EXPECT_NE(script.find("INDEX=3\n"), script.npos);
        EXPECT_EQ(script.find("One"), script.npos);
        EXPECT_EQ(script.find("INDEX=4"), script.npos);
    });
}

TEST(MainWindow, TheFileContainerFollowsTheCurrentPackage)
{
    test::writeFile("C:\\src\\a.exe", "12345");
    test::writeFile("C:\\src\\b.dll", "123");
    User::runs([](const User& user) {
        user.addPackage("One");
        user.addPackage("Two");
        user.addPackage("Three");
        EXPECT_FALSE(offers(dataOf(user).filesView, id::filesPopup::AddMenu));
        user.choose({"Edit", "Add package/file", "File", "File selector"});
        EXPECT_FALSE(Window::exists("Open file"));

        user.addFiles("One", "C:\\src", "\"a.exe\" \"b.dll\"", "bin");
        EXPECT_ROWS(user.files, "a.exe|C:\\src\\|bin\\|5", "b.dll|C:\\src\\|bin\\|3");
        EXPECT_TRUE(offers(dataOf(user).filesView, id::filesPopup::AddMenu));
        user.frame.press("Tab");
        EXPECT_TRUE(user.files.hasFocus());
        user.chooseForRow(user.files, "a.exe", "Remove file");
        user.packages.record("C:\\One|1|3");

        user.packages.clickRow("Two");
        EXPECT_ROWS(user.files);
        user.packages.clickRow("One");
        user.files.record("b.dll");
        user.chooseForRow(user.packages, "Three", "Remove package");
        EXPECT_ROWS(user.files, "b.dll|C:\\src\\|bin\\|3");
        user.chooseForRow(user.packages, "One", "Remove package");
        EXPECT_ROWS(user.files);
        user.choose({"Edit", "Add package/file", "File", "File selector"});
        EXPECT_FALSE(Window::exists("Open file"));
    });
}

TEST(MainWindow, AnInstallPathStaysInsideTheTarget)
{
    test::writeFile("C:\\dir\\sub\\a", "");
    test::writeFile("C:\\b", "");
    User::runs([](const User& user) {
        user.addPackage("One");
        user.packages.clickRow("One");
        Window dialog = user.chooseFiles("C:\\", "b");
        EXPECT_EQ(dialog[id::confirmPath::Path].text(), "");
        dialog[DID_CANCEL].click();

        dialog = user.chooseFiles("C:\\dir\\sub", "a");
        EXPECT_EQ(dialog[id::confirmPath::Path].text(), "dir\\sub\\");
        // Each is typed over the selected text.
        for (const PCSZ refused : {"D:\\x", "D:", "\\D:\\x", "..", "bin\\..\\..", "../up/"}) {
            dialog.type(refused);
            dialog.press("Return");
            Window::find("Path name error.")[MBID_OK].click();
            EXPECT_EQ(Window::find("Confirm path")[id::confirmPath::Path].text(), refused);
        }
        dialog[id::confirmPath::Help].click();
        dialog[id::confirmPath::Path].replaceText("\\a..b");
        dialog.press("Return");
        EXPECT_ROWS(user.files, "a|C:\\dir\\sub\\|\\a..b\\|0");
    });
}

TEST(MainWindow, TellsWhatItCannotDo)
{
    User::runs([](const User& user) {
        user.choose({"File", "Open..."});
        Window::find("Not implemented.")[MBID_OK].click();

        test::writeFile("C:\\locked", "old");
        std::filesystem::permissions(test::hostPath("C:\\locked"), std::filesystem::perms::owner_read);
        user.choose({"File", "Save script as"});
        test::answerFileDialog("Open file", "C:\\locked");
        Window::find("Write error")[MBID_OK].click();
        EXPECT_EQ(test::readFile("C:\\locked"), "old");

        user.choose({"Help", "Product information"});
        const Window about = Window::find("Product information");
        EXPECT_EQ(about[id::about::Version].text(), "0.9.6");
        about.press("Return");
        user.choose({"File", "Exit"});
        user.frame.waitUntilGone();
    });
}

TEST(MainWindow, ShutdownWaitsForTheObjectThread)
{
    test::writeFile("C:\\a", "");
    User::runs([](const User& user) {
        user.addPackage("One");
        user.addFiles("One", "C:\\", "a", "");
        const Window dialog = user.chooseFiles("C:\\", "a");

        // These arrive while the thread is in the middle of a request, and must not overtake it.
        const MAINWNDDATA& data = dataOf(user);
        for (int i = 0; i < 50; ++i)
            postRequest(data.objectWindow, OWM_FILLFILES, {data.client, user.files, &data.packages.front().files});
        dialog.type("x");
        EXPECT_EQ(user.files.rows().size(), 1u);

        WinPostMsg(user.frame, WM_CLOSE);
        test::eventually([&] { return !WinIsWindow(user.frame); });
        EXPECT_FALSE(WinIsWindow(dialog));
    });
}

TEST(MainWindow, TheSplitBarKeepsItsPlace)
{
    User::runs([](const User& user) {
        EXPECT_EQ(ctlQuerySplitPos(user.frame[id::SplitWindow]), 60);
        user.frame.resize(1000, 400);
        user.frame[ID_SPLITBAR].drag({1, 50}, {-249, 50});
    });
    User::runs([](const User& user) {
        RECTL pane{};
        WinQueryWindowRect(user.packages, &pane);
        EXPECT_EQ(pane.width(), 350);
    });
}

TEST(FindPck, SearchesSubGroupsAndNamesTheHolder)
{
    SCGroupTag root(1, true);
    root.addEmptyPck()->setIndex(1);
    root.addGroup();
    SCGroupTag* inner = root.addGroup()->addGroup();
    SCPckTag* wanted = inner->addEmptyPck();
    wanted->setIndex(7);

    SCGroupTag* holder = nullptr;
    EXPECT_EQ(findPck(root, 7, &holder), wanted);
    EXPECT_EQ(holder, inner);
    EXPECT_EQ(findPck(root, 2), nullptr);
}

} // namespace
