#pragma once

#include "builder/gui/object_thread.h"
#include "builder/gui/page_table.h"
#include "tests/support/system.h"
#include "tests/support/windows.h"

/// Runs the notebooks with the real object thread.
class NotebookTest : public test::WindowTest {
protected:
    using Script = std::function<void(test::Window dialog)>;

    NotebookTest()
    {
        loadTexts(G_Texts);
        DosCreateEventSem(nullptr, &m_thread.mainWindowReady, TRUE);
        startObjectThread(m_thread);
        test::dispatchUntil([this] { return m_thread.started.load(); });
    }

    ~NotebookTest() override
    {
        stopObjectThread(m_thread);
        DosCloseEventSem(m_thread.mainWindowReady);
    }

    // These return whether the script ended the dialog with OK.
    bool edit(SCPckTag& package, const Script& script)
    {
        return run(fnwpPackageNotebook, id::PackageNotebook, "Add package", {&package, m_thread.window}, script);
    }
    bool edit(SCDorvakTag& document, const Script& script)
    {
        return run(fnwpScriptNotebook, id::ScriptNotebook, "Add script", {&document, m_thread.window}, script);
    }

    static test::Window turnTo(test::Window dialog, ULONG page)
    {
        constexpr int MostPages = 12;
        for (int turns = 0; turns < MostPages && !dialog[page].isVisible(); ++turns)
            dialog.press("Ctrl+PgDown");
        return dialog[page];
    }

    static void importFile(test::Window button, std::string_view path)
    {
        button.click();
        const auto files = test::Window::find("Open file");
        files.type(path);
        files.press("Return");
        files.waitUntilGone();
    }

private:
    static bool run(PFNWP procedure, ULONG id, PCSZ title, NOTEBOOKPARAM parameter, const Script& script)
    {
        bool confirmed = false;
        test::drive([&] { confirmed = runNotebook(NULLHANDLE, procedure, id, parameter); },
                    [&] { script(test::Window::find(title)); });
        return confirmed;
    }

    OBJTHREADDATA m_thread;
};
