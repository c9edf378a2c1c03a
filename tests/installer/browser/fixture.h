#pragma once
/// The browser, on packages that the built program has installed.

#include "resources/dorvak/browser_ids.h"
#include "tests/installer/program/program.h"
#include "tests/support/container.h"
#include "tests/support/controls.h"
#include "tests/support/process.h"

namespace test {

using Rows = Container::Rows;

/// The block of a selected package with this identifier, whose target is C:\APP<index>.
inline std::string package(int index, const std::string& id, const std::string& attributes = {})
{
    return pck(index, "SELECT PACKAGEID=\"" + id + "\" " + attributes);
}

class Browser : public Program {
protected:
    Browser() { std::filesystem::copy(binDirectory() / "dorvak.exe", hostPath("C:\\DORVAK")); }

    /// Runs the built program on the archive, with no display.
    static Outcome runUnattended(std::map<std::string, std::string> environment = {})
    {
        environment["LD_LIBRARY_PATH"] = binDirectory();
        environment["DORVAK_DISPLAYPAGES"] = "NO";
        return test::run({{hostPath("C:\\DORVAK\\dorvak.exe"), Archive}, environment});
    }

    static void install(const std::string& head, const std::vector<Tree>& packages = {})
    {
        writeArchive(Archive, script(head), packages);
        const Outcome outcome = runUnattended({{"OS2_ANSWERS", "yes,ok"}});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    }

    /// Opens the browser for the user, and closes it behind them.
    void browse(const std::function<void()>& user)
    {
        run(
            [&] {
                frame = Window::find("Dorvak Database");
                packages = Container(frame[id::PackagesPane][id::PaneContainer]);
                contents = Container(frame[id::FilesPane][id::PaneContainer]);
                packages.record("");
                user();
                if (WinIsWindow(frame))
                    frame.close();
            },
            {});
    }

    void choose(std::string_view row, std::string_view command) const
    {
        packages.openMenu(row);
        frame.chooseMenu({command});
    }

    /// The status dialog, once the thread has ended.
    static Window finished(std::string_view title)
    {
        const Window status = Window::find(title);
        EXPECT_TRUE(eventually([&] { return status[DID_CANCEL].text() == "~Close"; }));
        return status;
    }

    /// Waits for the end, closes the status dialog and returns its report.
    static std::string takeReport(std::string_view title)
    {
        const Window status = finished(title);
        const std::string report = status[id::Report].text();
        status.press("Return");
        status.waitUntilGone();
        return report;
    }

    Window frame = NULLHANDLE;
    Container packages = NULLHANDLE;
    Container contents = NULLHANDLE;
};

} // namespace test
