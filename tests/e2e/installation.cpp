#include "tests/e2e/installation.h"

#include <os2/files.h>
#include <os2/processes.h>
#include <os2/profiles.h>

namespace fs = std::filesystem;

namespace test {
namespace {

Tree valuesOf(PCSZ path)
{
    Tree values;
    const HINI profile = PrfOpenProfile(path);
    EXPECT_EQ(os2::profileError(profile), NO_ERROR) << path;
    for (const auto& application : os2::profileNames(profile))
        for (const auto& key : os2::profileNames(profile, application.c_str()))
            values[application + '/' + key] = os2::profileData(profile, application.c_str(), key.c_str()).value_or("");
    PrfCloseProfile(profile);
    return values;
}

bool isBackup(const std::string& name)
{
    return os2::matchesMask(name, "CONFIG.???") && std::isdigit(name.back());
}

} // namespace

testing::AssertionResult ended(const Outcome& outcome, int exitCode, std::string_view text)
{
    const std::string printed = outcome.output + outcome.errors;
    return testing::AssertionResult(outcome.exitCode == exitCode && printed.find(text) != printed.npos)
           << "expected " << exitCode << " and \"" << text << "\", got " << outcome.exitCode << " and\n"
           << printed;
}

std::vector<std::string> running()
{
    QSPROCSTATUS status;
    EXPECT_EQ(DosQProcStatus(&status), NO_ERROR);
    std::vector<std::string> programs;
    for (const auto& process : status.processes)
        if (process.pid != os2::currentProcessId())
            for (const auto& module : status.modules)
                if (module.handle == process.module)
                    programs.push_back(module.name);
    return programs;
}

bool isInstaller(const std::string& program)
{
    return program.ends_with("dorvak.exe");
}

void Installation::SetUp()
{
    fs::copy(binDirectory(), hostPath("C:\\DORVAK"));
    ASSERT_TRUE(ended(run(program("dorvak.exe", {}, {{"OS2_ANSWERS", "ok"}})), 1, "now set up"));
}

Command Installation::program(const std::string& name, std::vector<std::string> arguments, Variables variables)
{
    arguments.insert(arguments.begin(), hostPath("C:\\DORVAK") / name);
    return {arguments, variables};
}

Command Installation::installer(Variables variables)
{
    variables.emplace("DORVAK_DISPLAYPAGES", "NO");
    return program("dorvak.exe", {Archive}, variables);
}

void Installation::packSample(PCSZ archive)
{
    const fs::path sample = fs::path(SOURCE_DIR) / "examples/notes";
    ASSERT_TRUE(ended(run(program("dvktool", {"pack", archive, sample / "notes.dvs", sample / "program",
                                              sample / "manual", sample / "templates"})),
                      0));
}

void Installation::makeNotesExe()
{
    ASSERT_NO_FATAL_FAILURE(packSample("C:\\notes.dvk"));
    Command convert = program("dvk2exe.exe", {"notes.dvk"});
    convert.input = "y";
    ASSERT_TRUE(ended(run(convert), 0));
    fs::remove("notes.dvk");
    fs::create_directory("TEMP");
}

std::vector<std::string> Installation::packages()
{
    const HINI database = PrfOpenProfile(Database);
    const auto names = os2::profileNames(database);
    PrfCloseProfile(database);
    return names;
}

std::string Installation::recorded(const std::string& package, PCSZ key)
{
    return valuesOf(Database)[package + '/' + key];
}

Tree Installation::snapshot()
{
    Tree all;
    const fs::path drive = hostPath("C:");
    for (auto entry = fs::recursive_directory_iterator(drive); entry != end(entry); ++entry) {
        const std::string name = entry->path().lexically_relative(drive);
        if (name == "DORVAK" || name == "OS2" || name == "SOURCES")
            entry.disable_recursion_pending();
        else if (!isBackup(name) && !os2::matchesMask(name, "*.DVK"))
            all[name] = entry->is_directory() ? "a directory" : readFile("C:\\" + name);
    }
    for (const PCSZ profile : {"C:\\OS2\\OS2.INI", "C:\\OS2\\OS2SYS.INI", Database})
        for (const auto& [name, value] : valuesOf(profile))
            all[profile + (':' + name)] = value;
    return all;
}

Tree Installation::configuration()
{
    Tree items = snapshot();
    std::erase_if(items, [](const auto& item) { return item.first != "CONFIG.SYS" && !item.first.starts_with("C:"); });
    return items;
}

} // namespace test
