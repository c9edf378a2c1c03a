#include "converter/file_names.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/support/process.h"
#include "tests/support/sanitizers.h"
#include "tests/support/system.h"

#include <os2/files.h>
#include <os2/profiles.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using test::Tree;

namespace {

testing::AssertionResult says(const test::Outcome& outcome, int exitCode, const std::string& text)
{
    if (outcome.exitCode == exitCode && outcome.output.find(text) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "exit code " << outcome.exitCode << '\n' << outcome.output << outcome.errors;
}

void writeShellProgram(const std::string& path, const std::string& body)
{
    test::writeFile(path, "#!/bin/sh\n" + body + '\n');
    fs::permissions(test::hostPath(path), fs::perms::owner_all);
}

/// The bytes of a small archive, which the content of its one file tells apart from another.
std::string smallArchive(const std::string& content)
{
    constexpr PCSZ Path = "C:\\SOURCES\\small.dvk";
    test::writeArchive(Path, {}, {{{"FILE", content}}});
    return test::readFile(Path);
}

/// Converts in C:\WORK.
test::Outcome convert(std::vector<std::string> archives, const std::string& answer = "y")
{
    fs::create_directories(test::hostPath("C:\\WORK"));
    archives.insert(archives.begin(), test::binDirectory() / "dvk2exe.exe");
    return test::run({archives, {}, answer, test::hostPath("C:\\WORK")});
}

/// Registers an installer that notes its arguments and keeps a copy of C:\TEMP as it finds it.
void registerInstaller(int exitCode = 0)
{
    writeShellProgram("C:\\DORVAK\\dorvak.exe",
                      "cd \"$OS2_ROOT/C\"; printf '[%s]' \"$@\" >arguments; cp -R TEMP SEEN; exit " +
                          std::to_string(exitCode));
    PrfWriteProfileString(HINI_USERPROFILE, "Dorvak", "Path", "C:\\DORVAK");
}

test::Outcome launch(const std::string& program)
{
    fs::create_directories(test::hostPath("C:\\TEMP"));
    return test::run({{test::hostPath("C:\\WORK") / program}, {{"TEMP", test::hostPath("C:\\TEMP")}}});
}

TEST(Converter, NamesTheProgramAfterTheFirstArchive)
{
    const std::pair<std::string, std::string> cases[] = {
        {"..\\IN\\app.1.dvk", "app.1"}, {"C:noext", "noext"}, {"dir/a.dvk", "a"}, {"a.b\\c", "c"}, {".dvk", ""},
    };
    for (const auto& [path, stem] : cases)
        EXPECT_EQ(getFileStem(path), stem) << path;
}

TEST(Converter, WritesTheResourceScriptExactly)
{
    test::writeFile("C:\\IN\\app.1.dvk", smallArchive("1"));
    test::writeFile("C:\\WORK\\b.dvk", smallArchive("2"));
    test::writeFile("C:\\WORK\\app.1.rc", std::string(1000, ';'));
    writeShellProgram("C:\\WORK\\rc.exe", "cp app.1.rc ../script; printf %s \"$*\" >../arguments");

    EXPECT_TRUE(says(convert({"..\\IN\\app.1.dvk", "b.dvk"}), 0, "\napp.1.exe has successfully been created\n"));
    EXPECT_EQ(test::readFile("C:\\arguments"), "-n app.1");
    EXPECT_EQ(test::readFile("C:\\script"), "#define RT_DVKARCHIVE 256\r\n\r\n"
                                            "; String table with archive file names\r\n\r\n"
                                            "STRINGTABLE\n{\r\n  1, \"app.1.dvk\"\r\n  2, \"b.dvk\"\r\n}\r\n\r\n"
                                            "; Archives\r\n\r\n"
                                            "RESOURCE RT_DVKARCHIVE 1 \"..\\\\IN\\\\app.1.dvk\"\r\n"
                                            "RESOURCE RT_DVKARCHIVE 2 \"b.dvk\"\r\n");
}

TEST(Converter, RefusalsAndFailuresLeaveEverythingAsItWas)
{
    const std::string deep = "C:\\IN\\" + std::string(250, 'd') + "\\a.dvk";
    const std::string one = smallArchive("1");
    for (const std::string path :
         {"C:\\WORK\\a.dvk", "C:\\IN\\A.DVK", "C:\\WORK\\a.rc", "C:\\WORK\\rc.dvk", "C:\\WORK\\b.dvk", deep.c_str()})
        test::writeFile(path, one);
    fs::create_symlink("b.dvk", test::hostPath("C:\\WORK\\b.exe"));
    // Two files that do not pack, so that each is stored as it is: the second takes the last 1285 bytes.
    test::writeArchive("C:\\SOURCES\\two.dvk", {}, {{{"A", test::noise(1000, 1)}, {"B", test::noise(1000, 2)}}});
    const std::string two = test::readFile("C:\\SOURCES\\two.dvk");
    const std::pair<std::string, std::string> damaged[] = {
        {"text.dvk", "Setup for my application\r\n"},
        {"empty.dvk", ""},
        {"short.dvk", two.substr(0, 300)},
        {"header.dvk", two.substr(0, two.size() - 1100)},
        {"data.dvk", two.substr(0, two.size() - 1)},
    };
    for (const auto& [name, bytes] : damaged)
        test::writeFile("C:\\IN\\" + name, bytes);
    const Tree before = test::readTree("C:\\WORK");

    const std::tuple<std::vector<std::string>, std::string, int, std::string> cases[] = {
        {{}, "", 0, "Usage:"},
        {{"a.dvk"}, "n", 0, "(y/n)? "},
        {{"a.dvk"}, "", 0, "(y/n)? "},
        {{"a.dvk", "none.dvk"}, "y", 1, "none.dvk ... ERROR: not found!\n\nFiles are missing, terminating.\n"},
        {{"a.dvk", "A.RC"}, "y", 1, "would be overwritten"},
        {{"b.dvk"}, "y", 1, "would be overwritten"},
        {{"a.dvk", "C:\\IN\\A.DVK"}, "y", 1, "Two archives"},
        {{"rc.dvk"}, "y", 1, "cannot be called"},
        {{deep}, "y", 1, "longer than 259"},
        {{"C:\\IN\\text.dvk"}, "y", 1, "\nERROR: C:\\IN\\text.dvk is not a Dorvak archive.\n"},
        {{"C:\\IN\\empty.dvk"}, "y", 1, "\nERROR: C:\\IN\\empty.dvk is not a Dorvak archive.\n"},
        {{"a.dvk", "C:\\IN\\short.dvk"}, "y", 1, "\nERROR: C:\\IN\\short.dvk is damaged or cut off.\n"},
        {{"C:\\IN\\header.dvk"}, "y", 1, "\nERROR: C:\\IN\\header.dvk has a damaged file header.\n"},
        {{"C:\\IN\\data.dvk"}, "y", 1, "\nERROR: C:\\IN\\data.dvk is damaged or cut off.\n"},
    };
    for (const auto& [archives, answer, exitCode, text] : cases) {
        EXPECT_TRUE(says(convert(archives, answer), exitCode, text));
        EXPECT_TRUE(test::readTree("C:\\WORK") == before) << text;
    }
}

TEST(Converter, WithoutTheResourceCompilerNothingIsLeft)
{
    fs::copy(test::binDirectory(), test::hostPath("C:\\BIN"));
    fs::remove(test::hostPath("C:\\BIN\\rc.exe"));
    const std::string one = smallArchive("1");
    test::writeFile("C:\\WORK\\a.dvk", one);

    const test::Command command{{"../BIN/dvk2exe.exe", "a.dvk"}, {{"PATH", ""}}, "Y", test::hostPath("C:\\WORK")};
    EXPECT_TRUE(says(test::run(command), 1, "\ncmd.exe reported error "));
    EXPECT_EQ(test::readTree("C:\\WORK"), (Tree{{"a.dvk", one}}));
}

TEST(Launcher, AnyNameReachesTheInstallerWhole)
{
    registerInstaller();
    const std::string one = smallArchive("1"), two = smallArchive("2");
    test::writeFile("C:\\IN\\second.dvk", two);
    for (const std::string stem : {"plain", "my app", "a&echo x", "%PATH% 100%", "-r", "(a;b) ^ü'"}) {
        test::writeFile("C:\\IN\\" + stem + ".dvk", one);
        ASSERT_TRUE(says(convert({test::hostPath("C:\\IN") / (stem + ".dvk"), "../IN/second.dvk"}), 0, "created"));
        EXPECT_EQ(test::readTree("C:\\WORK").size(), 1u);

        EXPECT_TRUE(says(launch(stem + ".exe"), 0, "second.dvk ...done\n"));
        EXPECT_EQ(test::readFile("C:\\arguments"), "[C:\\TEMP\\" + stem + ".dvk]");
        EXPECT_EQ(test::readTree("C:\\SEEN"), (Tree{{stem + ".dvk", one}, {"second.dvk", two}}));
        EXPECT_TRUE(fs::is_empty(test::hostPath("C:\\TEMP")));
        for (const char* directory : {"C:\\WORK", "C:\\SEEN"})
            fs::remove_all(test::hostPath(directory));
    }
}

TEST(Launcher, PutsOneBackslashBehindTemp)
{
    registerInstaller();
    const std::string one = smallArchive("1");
    test::writeFile("C:\\WORK\\a.dvk", one);
    ASSERT_EQ(convert({"a.dvk"}).exitCode, 0);
    fs::create_directories(test::hostPath("C:\\TEMP"));

    EXPECT_TRUE(says(test::run({{"WORK/a.exe"}, {{"TEMP", "C:\\TEMP\\"}}}), 0, "Deleting C:\\TEMP\\\\a.dvk ...done\n"));
    EXPECT_EQ(test::readFile("C:\\arguments"), "[C:\\TEMP\\\\a.dvk]");
    EXPECT_EQ(test::readTree("C:\\SEEN"), (Tree{{"a.dvk", one}}));
}

TEST(Launcher, WhatIsInTheWayIsLeftAlone)
{
    registerInstaller();
    const std::string two = smallArchive("2");
    test::writeFile("C:\\WORK\\a.dvk", smallArchive("1"));
    test::writeFile("C:\\WORK\\b.dvk", two);
    ASSERT_EQ(convert({"a.dvk", "b.dvk"}).exitCode, 0);

    const Tree before = test::readTree("C:\\WORK");
    EXPECT_TRUE(says(test::run({{"./a.exe"}, {}, "", test::hostPath("C:\\WORK")}), 0, "Warning: TEMP"));
    EXPECT_EQ(test::readFile("C:\\arguments"), "[DVK00001.TMP\\a.dvk]");
    EXPECT_TRUE(test::readTree("C:\\WORK") == before);

    fs::create_directory("TEMP");
    fs::create_symlink("../victim", "TEMP/b.dvk");
    fs::create_symlink("..", "TEMP/DVK00001.TMP");
    EXPECT_EQ(launch("a.exe").exitCode, 0);
    EXPECT_EQ(test::readFile("C:\\SEEN\\DVK00002.TMP\\b.dvk"), two);
    EXPECT_FALSE(test::exists("C:\\victim") || test::exists("C:\\TEMP\\DVK00002.TMP"));
    EXPECT_TRUE(fs::is_symlink("TEMP/b.dvk"));
}

TEST(Launcher, IgnoresTheDirectoryOfABoundName)
{
    registerInstaller();
    const std::string one = smallArchive("1");
    test::writeFile("C:\\WORK\\a.dvk", one);
    ASSERT_EQ(convert({"a.dvk"}).exitCode, 0);
    const auto rebind = [](const std::string& script) {
        test::writeFile("C:\\WORK\\a.rc", script);
        return test::run({{test::binDirectory() / "rc.exe", "WORK/a"}}).exitCode;
    };

    ASSERT_EQ(rebind("STRINGTABLE { 1, \"..\\\\x/evil\" 2, \"lost\" }\nRESOURCE 256 1 \"a.dvk\"\n"), 0);
    EXPECT_TRUE(says(launch("a.exe"), 1, "lost'... Error "));
    EXPECT_EQ(test::readTree("C:\\SEEN"), (Tree{{"evil", one}}));
    EXPECT_TRUE(fs::is_empty("TEMP"));

    ASSERT_EQ(rebind(""), 0);
    EXPECT_TRUE(says(launch("a.exe"), 1, "There have been no archives to extract!\n"));
}

TEST(Launcher, TheExitCodeTellsWhatBecameOfTheInstaller)
{
    test::writeFile("C:\\WORK\\a.dvk", smallArchive("1"));
    ASSERT_EQ(convert({"a.dvk"}).exitCode, 0);
    EXPECT_TRUE(says(launch("a.exe"), 1, "Install Dorvak first"));

    registerInstaller(2);
    EXPECT_TRUE(says(launch("a.exe"), 2, "OK\nDeleting"));

    fs::remove_all("DORVAK");
    EXPECT_TRUE(says(launch("a.exe"), 1, "DosStartSession returned "));
    EXPECT_TRUE(fs::is_empty("TEMP"));
}

// The sanitizers bring libraries and megabytes of their own.
#if !defined(TEST_ADDRESS_SANITIZER) && !defined(TEST_THREAD_SANITIZER)
TEST(Launcher, IsSmallAndNeedsOnlyTheCLibrary)
{
    test::writeFile("C:\\WORK\\a.dvk", smallArchive("1"));
    ASSERT_EQ(convert({"a.dvk"}).exitCode, 0);
    EXPECT_LT(fs::file_size("WORK/a.exe"), 2'000'000u);

    const std::string libraries = test::run({{"ldd", "WORK/a.exe"}}).output;
    EXPECT_NE(libraries.find("libc.so"), std::string::npos);
    for (const char* unwanted : {"dvkrtl", "os2", "Qt", "stdc++", "libgcc"})
        EXPECT_EQ(libraries.find(unwanted), std::string::npos) << libraries;
}
#endif

} // namespace
