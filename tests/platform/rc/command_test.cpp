/*
 * Runs rc.exe as a process on scripts written to drive C, then reads the bound resources back
 * through DosLoadModule and DosGetResource or compares files and error texts. The resources follow
 * the program's own bytes, so a program must run as before, and binding again must replace the
 * earlier set rather than add to it.
 */
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/files.h>
#include <os2/modules.h>
#include <os2/resources.h>

#include <gtest/gtest.h>

namespace {

// Must equal the RT_DVKARCHIVE that the script below defines.
constexpr ULONG OwnType = 256;

test::Outcome rc(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), test::binDirectory() / "rc.exe");
    return test::run({arguments});
}

/// The resource, or the number of the error.
std::string resourceOf(PCSZ program, ULONG type, ULONG id)
{
    HMODULE module = NULLHANDLE;
    EXPECT_EQ(DosLoadModule(nullptr, 0, program, &module), NO_ERROR);
    std::string_view data;
    // On failure there is nothing to release, so the error skips that step and goes to the caller
    // as text.
    const APIRET error = DosGetResource(module, type, id, &data);
    // Releasing the memory must not lose the content.
    EXPECT_TRUE(error || DosFreeResource(data) == NO_ERROR);
    const std::string result = error ? std::to_string(error) : std::string(data);
    DosFreeModule(module);
    EXPECT_EQ(DosGetResource(module, type, id, &data), ERROR_INVALID_HANDLE);
    return result;
}

} // namespace

TEST(ResourceCompiler, BindsArchivesToAProgramThatStillRuns)
{
    const std::string archive = test::noise(3'000'000);
    test::writeFile("C:\\My Files\\app-1.2.dvk", archive);
    test::writeFile("C:\\empty.dvk", "");
    // The script uses semicolons both ways, to start a comment and inside a quoted name, and it
    // names the archive's directory in another case than it was created with.
    test::writeFile("C:\\app-1.2.rc", "#define RT_DVKARCHIVE 256\r\n\r\n; String table\r\n\r\nSTRINGTABLE\n{\r\n"
                                      "  1, \"app-1.2.dvk\"\r\n  2, \"a;\x84.dvk\"\r\n}\r\n\r\n; Archives\r\n\r\n"
                                      "RESOURCE RT_DVKARCHIVE 1 \"C:\\\\MY FILES\\\\app-1.2.dvk\"\r\n"
                                      "RESOURCE RT_DVKARCHIVE 2 \"empty.dvk\"\r\n");
    const auto program = test::hostPath("C:\\app-1.2.exe");
    std::filesystem::copy_file("/bin/true", program);

    // The 2 after the dot must not pass for an extension: the script is app-1.2.rc and the program
    // app-1.2.exe.
    const auto outcome = rc({"-n", "app-1.2"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(test::run({{program}}).exitCode, 0);
    EXPECT_TRUE(resourceOf("app-1.2.exe", OwnType, 1) == archive);
    EXPECT_EQ(resourceOf("app-1.2.exe", OwnType, 2), "");
    // 87 is ERROR_INVALID_PARAMETER, expected for an id that does not exist.
    EXPECT_EQ(resourceOf("app-1.2.exe", OwnType, 3), "87");
    EXPECT_EQ(resourceOf("app-1.2.exe", RT_STRING, 2), "a;\x84.dvk");

    std::string notAResource(10'000, 'x');
    EXPECT_EQ(DosFreeResource(notAResource), ERROR_INVALID_PARAMETER);
}

TEST(ResourceCompiler, ReplacesEarlierResourcesAndRefusesDamagedOnes)
{
    test::writeFile("C:\\old.rc", "STRINGTABLE { 1 \"old\" 2 \"gone\" }");
    test::writeFile("C:\\new.rc", "STRINGTABLE { 1 \"new\" }");
    test::writeFile("C:\\new.exe", "code");
    rc({"old.rc", "new.exe"});
    EXPECT_EQ(resourceOf("new.exe", RT_STRING, 2), "gone");
    // With -r the script is compiled to new.res but not bound; the next call binds that file to
    // the program of the same name.
    rc({"-r", "new"});
    rc({"new.res"});
    std::string bound = test::readFile("C:\\new.exe");
    EXPECT_EQ(bound, "code" + test::readFile("C:\\new.res"));

    // Cutting 10 bytes takes the 4 of "code" and the first 6 of the resources, so both loading and
    // binding again must report error 11.
    test::writeFile("C:\\new.exe", bound.erase(0, 10));
    EXPECT_EQ(resourceOf("new.exe", RT_STRING, 1), "11");
    EXPECT_EQ(rc({"new"}).errors, "new.exe: its resources are damaged (error 11)\n");
}

TEST(ResourceCompiler, NamesTheFileAndLineOfAnErrorAndChangesNothing)
{
    test::writeFile("C:\\part.rc", "#include \"part.rc\"\nSTRINGTABLE { 1 \"b\" }");
    test::writeFile("C:\\ids.h", "#include \"ids.h\"\nconstexpr int Odd = sizeof(int);\n");
    test::writeFile("C:\\a.exe", "code");
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {"/* two\nlines */ STRINGTABLE {\n X \"a\" }", "a.rc:3: 'X' is not defined"},
        {"STRINGTABLE { 1 \"a\"\n 1 \"b\" }", "a.rc:2: the id 1 is already used for a resource of this type"},
        {"STRINGTABLE { 65536 \"a\" }", "a.rc:1: 65536 is out of range"},
        {"STRINGTABLE { 1 \"open\r\n}", "a.rc:1: malformed text or number: \"open"},
        {"STRINGTABLE { 1 \"a\"", "a.rc:1: expected '}' before the end"},
        {"STRINGTABLE { 1/0 \"a\" }", "a.rc:1: division by zero"},
        {"RESOURCE 256 1 \"C:\\dir\"", "a.rc:1: malformed text or number: \"C:\\dir\""},
        {"\nRESOURCE 256 1 \"none\"", "a.rc:2: cannot find 'none'"},
        {"STRINGTABLE { 1 \"a\" }\n#include \"part.rc\"",
         "part.rc:2: the id 1 is already used for a resource of this type"},
        {"#include <none.h>", "a.rc:1: cannot find 'none.h'"},
        {"#include \"ids.h\"\nMENU Odd {}", "ids.h:2: 'sizeof' is not defined"},
        {"#define A A\nMENU A {}", "a.rc:1: the expression is circular or nested too deeply"},
        {"ICON 1 \"ids.h\"", "a.rc:1: 'ids.h' is not an XPM file"},
        {"BITMAP 1 \"ids.h\"", "a.rc:1: 'ids.h' is not a BMP file"},
        {"DIALOG 1 \"\",0,0,0,0,0,0 {\nLTEXT \"\",1,0,0,0,0 }", "a.rc:2: 'WC_STATIC' is not defined"},
        {"MENU 1 { MENUITEM \"a\" 2 }", "a.rc:1: expected ',', found '2'"},
    };
    for (const auto& c : cases) {
        test::writeFile("C:\\a.rc", c.script);
        const auto outcome = rc({"a"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.errors, c.error + '\n');
    }

    test::writeFile("C:\\a.rc", "");
    // An empty script is no error, so the complaint is about the program alone.
    EXPECT_EQ(rc({"a", "none.exe"}).errors, "none.exe: not found (error 2)\n");
    std::filesystem::permissions(test::hostPath("C:\\a.exe"), std::filesystem::perms::owner_read);
    EXPECT_EQ(rc({"a"}).errors, "a.exe: access denied (error 5)\n");
    EXPECT_EQ(test::readFile("C:\\a.exe"), "code");
}
