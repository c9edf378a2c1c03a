#pragma once
/// Runs the whole installer inside the test's process, as C:\DORVAK\dorvak.exe, while a script works its windows.

#include "installer/dorvak.h"
#include "installer/engine/fe_database.h"
#include "installer/engine/globals.h"
#include "resources/dorvak/ids.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/support/windows.h"

#include <os2/desktop.h>
#include <os2/environment.h>

namespace test {

inline testing::AssertionResult holds(const std::string& text, std::string_view part)
{
    return testing::AssertionResult(text.find(part) != text.npos) << '"' << part << "\" in \"" << text << '"';
}

/// Waits for a message box, checks its text and answers it.
inline void answerBox(std::string_view title, std::string_view text, ULONG answer)
{
    const Window box = Window::find(title);
    EXPECT_TRUE(holds(box.text(), text));
    const Window owner = WinQueryWindow(box, QW_OWNER);
    box[answer].click();
    owner.settle();
}

/// The summary's title is part of all the others', so it is told by its text.
inline void closeSummary(std::string_view text = "The installation is complete.")
{
    ASSERT_TRUE(dispatchUntil([] { return G_DvkGlobals.installed && !G_hwndMain; }));
    ASSERT_TRUE(dispatchUntil([&] { return holds(Window::find("Dorvak").text(), text); }));
    answerBox("Dorvak", text, MBID_OK);
}

/// A system on which Dorvak is set up and shows no pages. A process has room for one run only.
class Program : public testing::Test {
protected:
    static constexpr PCSZ Archive = "C:\\APP.DVK";

    Program()
    {
        std::filesystem::create_directory(hostPath("C:\\DORVAK"));
        for (const char* file : {"dorvak.tmf", "dorvak.hlp"})
            std::filesystem::copy(binDirectory() / file, hostPath("C:\\DORVAK"));
        WinCreateObject("WPProgram", "Dorvak", "OBJECTID=<DORVAK_EXE>;", "<WP_DESKTOP>", CO_REPLACEIFEXISTS);
        os2::setEnvironment("DORVAK_DISPLAYPAGES", "NO");
    }

    /// One selected package, whose target is C:\APP1.
    static void pack(const Tree& files, const std::string& attributes = {}, std::string_view basePath = {})
    {
        writeArchive(Archive, script(pck(1, "SELECT " + attributes)), {files}, basePath);
    }

    /// Returns the exit code.
    static int run(const std::function<void()>& user, const std::vector<std::string>& arguments = {Archive})
    {
        std::vector<std::string> all{"C:\\DORVAK\\dorvak.exe"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        int exitCode = -1;
        drive([&] { exitCode = dvkMain(all); }, user);
        return exitCode;
    }

    /// The names of the files that the database has for a package; nothing when it has no entry.
    static std::optional<std::vector<std::string>> recordedFiles(PCSZ package = "P1")
    {
        const FEDatabase database(NULLHANDLE, "C:\\DORVAK");
        const FEDBPackage* entry = database.findPackage("V", "A", package);
        if (!entry)
            return std::nullopt;
        std::vector<std::string> names;
        for (const DVFileHeader& file : FEDBPackage::decodeFiles(*entry).value_or(FEDBPackage::FileList()))
            names.emplace_back(file.name);
        return names;
    }
};

} // namespace test
