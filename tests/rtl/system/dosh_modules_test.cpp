#include "rtl/helpers/system/dosh_modules.h"

#include "tests/rtl/system/reader_fixtures.h"

#include <os2/files.h>
#include <os2/format.h>

#include <gtest/gtest.h>

using namespace fixture;
namespace fs = std::filesystem;

namespace {

/// What examine() gives for a file that is not a program, and for one whose description is damaged.
const std::string NoProgram = std::to_string(ERROR_INVALID_EXE_SIGNATURE);
const std::string Damaged = std::to_string(ERROR_INVALID_DATA);

constexpr PCSZ Program = "C:\\PROG.EXE";

/// Puts the sample module on the LIBPATH.
void installModule(const std::string& name)
{
    const fs::path directory = test::hostPath("C:\\OS2\\DLL");
    DosCreateDir("C:\\OS2\\DLL");
    fs::copy_file(fs::canonical("/proc/self/exe").replace_filename(SAMPLE_MODULE), directory / name);
}

bool isMapped(const std::string& name)
{
    return (std::ostringstream() << std::ifstream("/proc/self/maps").rdbuf()).str().find(name) != name.npos;
}

TEST(ProcedureTable, ProceduresRunUntilTheirModuleIsFreedAndOtherModulesKeepTheirHandles)
{
    installModule("FIRST.DLL");
    installModule("SECOND.DLL");
    PFN twice = nullptr, parse = nullptr;
    const DOSHPROCENTRY table[] = {{"sampleTwice", &twice}, {"sampleParse", &parse}};
    HMODULE first = NULLHANDLE, second = NULLHANDLE;
    ASSERT_EQ(doshLoadProcTable("first", &first, table, 2), NO_ERROR);
    ASSERT_EQ(doshLoadProcTable("second", &second, table, 2), NO_ERROR);
    MODULEADDRESS place;
    ASSERT_EQ(DosQueryModFromEIP(reinterpret_cast<std::uintptr_t>(twice), &place), NO_ERROR);

    EXPECT_TRUE(isMapped("FIRST.DLL"));
    EXPECT_EQ(DosFreeModule(first), NO_ERROR);
    EXPECT_FALSE(isMapped("FIRST.DLL"));
    EXPECT_EQ(DosQueryProcAddr(first, "sampleTwice", &twice), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(twice)(reinterpret_cast<int (*)(PCSZ)>(parse)("21")), 42);
    std::string path;
    EXPECT_EQ(DosQueryModuleName(place.module, &path), NO_ERROR);
    EXPECT_EQ(path, "C:\\OS2\\DLL\\SECOND.DLL");
}

TEST(ProcedureTable, AFailureLeavesNothingLoaded)
{
    installModule("SAMPLE.DLL");
    test::writeFile("C:\\TEXT.DLL", "no code");
    // The second name is one that the module only imports.
    PFN found = nullptr, missing = nullptr;
    const DOSHPROCENTRY table[] = {{"sampleTwice", &found}, {"atoi", &missing}};
    const std::pair<PCSZ, APIRET> cases[] = {
        {"SAMPLE", ERROR_PROC_NOT_FOUND}, {"TEXT", ERROR_BAD_EXE_FORMAT}, {"ABSENT", ERROR_FILE_NOT_FOUND}};
    for (const auto& [name, error] : cases) {
        HMODULE module = 1;
        EXPECT_EQ(doshLoadProcTable(name, &module, table, 2), error) << name;
        EXPECT_EQ(module, NULLHANDLE);
        EXPECT_EQ(found, nullptr);
        EXPECT_FALSE(isMapped(name + std::string(".DLL")));
    }
}

/// What `describe` says about a file with this content, or the number of the error.
std::string examine(const std::string& content, std::string (*describe)(DOSHEXEINFO&))
{
    test::writeFile(Program, content);
    DOSHEXEINFO* info = nullptr;
    const APIRET error = doshOpenExeInfo(Program, &info);
    const std::string result = error ? std::to_string(error) : describe(*info);
    doshCloseExeInfo(info);
    os2::File alone;
    EXPECT_EQ(alone.open(Program, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_SHARE_DENYREADWRITE), NO_ERROR) << "left open";
    return result;
}

TEST(Executables, TheFormatComesFromTheSignatureAndTheSystemFromAWholeHeader)
{
    const std::pair<std::string, std::string> cases[] = {
        {"MZ" + zeros(22) + u16(63) + zeros(4), "format 1, system 1, 16 bits"},
        {executable("NE", 1), "format 2, system 3, 16 bits"},
        {executable("NE", 2), "format 2, system 4, 16 bits"},
        {executable("NE", 3), "format 2, system 2, 16 bits"},
        {executable("LX", 1), "format 4, system 3, 32 bits"},
        {executable("LX", 9), "format 4, system 0, 16 bits"},
        {executable("LE", 4, "far", 0x10040), "format 4, system 5, 32 bits"},
        {executable("PE", 0), "format 3, system 6, 32 bits"},
        {executable("XX", 1), NoProgram},
        {"plain text, and long enough to have a header", NoProgram},
        {"MZ", NoProgram},
        {executable("LX", 1).substr(0, 62), NoProgram},
        {executable("LX", 1).substr(0, 64 + 175), "format 4, system 0, 16 bits"},
        {executable("NE", 4).substr(0, 64 + 54), "format 2, system 0, 16 bits"},
        {executable("LX", 1).substr(0, 64 + 2), "format 4, system 0, 16 bits"},
        {executable("LX", 1).substr(0, 64 + 1), NoProgram},
        {patched(executable("NE", 1), 60, u32(0xFFFFFFFF)), NoProgram},
    };
    const auto describe = [](DOSHEXEINFO& info) {
        return os2::format("format %u, system %u, %d bits", info.format, info.targetSystem, info.is32Bit ? 32 : 16);
    };
    for (const auto& c : cases)
        EXPECT_EQ(examine(c.first, describe), c.second) << &c - cases;
}

TEST(Executables, TheBuildLevelIsSplitWhenItHasTheForm)
{
    const std::pair<std::string, std::string> cases[] = {
        {executable("LX", 1, "x@#V:1.2.3#@  T"), "x@#V:1.2.3#@  T|V|1.2.3|T"},
        {executable("NE", 1, "@#:#@ "), "@#:#@ |||"},
        {executable("NE", 1, "@#V#@ T: x"), "@#V#@ T: x|-|-|-"},
        {executable("NE", 1, "#@ @#V:1"), "#@ @#V:1|-|-|-"},
        {executable("PE", 1), NoProgram},
        {executable("LX", 1, ""), Damaged},
        {executable("NE", 1, "cut off").substr(0, 133), Damaged},
        {patched(executable("NE", 1), 64 + 44, u32(0)), Damaged},
        {patched(executable("LX", 1), 64 + 136, u32(0xFFFFFFFF)), Damaged},
        {executable("LX", 1).substr(0, 64 + 139), Damaged},
        {executable("NE", 1).substr(0, 64 + 48), Damaged},
    };
    const auto describe = [](DOSHEXEINFO& info) {
        doshReadBldLevel(&info); // a second reading must free the first
        if (const APIRET error = doshReadBldLevel(&info))
            return std::to_string(error);
        std::string texts = info.description;
        for (PCSZ part : {info.vendor, info.version, info.text})
            texts.append("|").append(part ? part : "-");
        return texts;
    };
    for (const auto& c : cases)
        EXPECT_EQ(examine(c.first, describe), c.second) << &c - cases;
}

} // namespace
