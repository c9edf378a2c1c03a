#pragma once
/// Somebody who works the whole builder through its windows.

#include "builder/dvcpm.h"
#include "builder/gui/notebooks.h"
#include "resources/dvcpm/ids.h"
#include "tests/support/container.h"
#include "tests/support/controls.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/paths.h>

using test::Window;
using Rows = test::Container::Rows;
/// What to type into which field.
using Fields = std::vector<std::pair<ULONG, std::string>>;

inline void fillIn(Window dialog, const Fields& fields)
{
    for (const auto& [field, text] : fields)
        dialog[field].replaceText(text);
}

/// The object thread fills a container in its own time.
inline Rows rowsOnce(const test::Container& container, const Rows& expected)
{
    test::eventually([&] { return container.rows() == expected; });
    return container.rows();
}
#define EXPECT_ROWS(container, ...) EXPECT_EQ(rowsOnce(container, Rows{__VA_ARGS__}), (Rows{__VA_ARGS__}))

class User {
public:
    static constexpr PCSZ MainTitle = "Dorvak Archive Creator";

    /// Starts the builder, lets the user work, and closes it.
    static void runs(const std::function<void(const User&)>& work)
    {
        test::useOffscreenWindows();
        test::drive([] { EXPECT_EQ(runBuilder(), BuilderExit::Done); },
                    [&] {
                        const User user;
                        work(user);
                        // Posted, so that it waits for a dialog that is still closing, as the frame refuses input until
                        // then.
                        if (WinIsWindow(user.frame))
                            WinPostMsg(user.frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                                       MPFROM2SHORT(CMDSRC_MENU, FALSE));
                    });
    }

    const Window frame = Window::find(MainTitle);
    const test::Container packages{frame[id::PackagesContainer]};
    const test::Container files{frame[id::FileContainer]};

    /// The package is Acme\Tool\NAME\1\0\0 with the target C:\NAME; `more` may go on in the notebook.
    void addPackage(const std::string& name, const std::function<void(Window)>& more = {}) const
    {
        choose({"Edit", "Add package/file", "Package"});
        const Window notebook = Window::find("Add package");
        fillIn(notebook, {{id::GeneralPackage, name},
                          {id::GeneralVendor, "Acme"},
                          {id::GeneralApplication, "Tool"},
                          {id::GeneralMajor, "1"},
                          {id::GeneralTitle, name},
                          {id::GeneralTarget, "C:\\" + name}});
        if (more)
            more(notebook);
        notebook[DID_OK].click();
        packages.record(name);
    }

    /// Returns the dialog that asks for the install path.
    Window chooseFiles(PCSZ directory, std::string_view names) const
    {
        DosSetCurrentDir(directory);
        choose({"Edit", "Add package/file", "File", "File selector"});
        test::answerFileDialog("Open file", names);
        return Window::find("Confirm path");
    }

    void addFiles(std::string_view package, PCSZ directory, std::string_view names, const std::string& path) const
    {
        packages.clickRow(package);
        const Rows before = packages.rows();
        const Window dialog = chooseFiles(directory, names);
        dialog.press("Del");
        dialog.type(path);
        dialog.press("Return");
        ASSERT_TRUE(test::eventually([&] { return packages.rows() != before; }));
    }

    void chooseForRow(const test::Container& container, std::string_view row, std::string_view item) const
    {
        container.openMenu(row);
        container.chooseMenu({item});
    }

    struct Run {
        std::string status;
        std::string report;
    };

    Run saveArchive(std::string_view path) const
    {
        choose({"File", "Save as"});
        test::answerFileDialog("Open file", path);
        const Window dialog = Window::find("Creating archive");
        const auto status = [&] { return dialog[id::progress::Status].text(); };
        test::eventually([&] { return status() != "status" && status() != "Compressing files"; });
        const Run run{status(), dialog[id::progress::Report].text()};
        dialog[DID_CANCEL].click();
        return run;
    }

    void choose(std::initializer_list<std::string_view> path) const { Window::find(MainTitle).chooseMenu(path); }

private:
    User()
    {
        test::eventually([this] { return !files.titles().empty() && files.isEnabled(); });
    }
};
