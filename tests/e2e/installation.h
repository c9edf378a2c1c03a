#pragma once
/// A copy of the built programs in C:\DORVAK, after its first start.

#include "tests/installer/engine/support/archives.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace test {

using Variables = std::map<std::string, std::string>;

/// Whether the process ended with this code and printed this text.
testing::AssertionResult ended(const Outcome& outcome, int exitCode, std::string_view text = {});

/// The programs of the system that run, apart from the test, by their host paths.
std::vector<std::string> running();
bool isInstaller(const std::string& program);

class Installation : public testing::Test {
protected:
    static constexpr PCSZ Archive = "C:\\APP.DVK";
    static constexpr PCSZ Database = "C:\\DORVAK\\datbas_C.ini";
    static constexpr PCSZ ConfigSys = "C:\\CONFIG.SYS";

    void SetUp() override;

    /// One of the programs in C:\DORVAK.
    static Command program(const std::string& name, std::vector<std::string> arguments = {}, Variables variables = {});
    /// The installer on the archive, without pages.
    static Command installer(Variables variables = {});
    static Outcome install(Variables variables = {}) { return run(installer(std::move(variables))); }

    /// Makes the archive of the application in examples/.
    static void packSample(PCSZ archive = Archive);
    /// Makes C:\notes.exe of the sample, with an empty C:\TEMP for it. A self-extracting program is named after its
    /// archive, so this one bears the name of the sample's own program, which the sample asks to end.
    static void makeNotesExe();

    /// The applications of the database.
    static std::vector<std::string> packages();
    static std::string recorded(const std::string& package, PCSZ key);

    /// All that an installation can change: the files and directories of C:, apart from the archives, their sources and
    /// the backups of CONFIG.SYS, and the values in the profiles and the database.
    static Tree snapshot();
    /// CONFIG.SYS and the values of the profiles, the database's among them.
    static Tree configuration();
};

} // namespace test
