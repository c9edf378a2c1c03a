#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/files.h>
#include <os2/processes.h>
#include <os2/programs.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

/// Beside C: and Z:, there are a fixed A:, F: with FAT, a removable R: and N: without a medium.
class DoshDrives : public testing::Test {
protected:
    DoshDrives()
    {
        for (const char* letter : {"A", "F", "R"})
            fs::create_directory(test::systemDirectory() / letter);
        fs::create_symlink("nowhere", test::systemDirectory() / "N");
        os2::declareDrive(F, {.fileSystem = "FAT"});
        os2::declareDrive(R, {.removable = true});
    }

    static constexpr ULONG C = os2::driveNumber('C'), F = os2::driveNumber('F'), N = os2::driveNumber('N'),
                           Q = os2::driveNumber('Q'), R = os2::driveNumber('R');
};

TEST_F(DoshDrives, OnlyFixedDrivesThatAnswerAreListed)
{
    char letters[27];
    EXPECT_STREQ(doshEnumDrives(letters, nullptr, FALSE), "ACFZ");
    EXPECT_STREQ(doshEnumDrives(letters, "HPFS", TRUE), "CZ");
    EXPECT_STREQ(doshEnumDrives(letters, "fat", TRUE), "");

    const struct {
        ULONG drive;
        APIRET error;
    } cases[] = {{R, NO_ERROR}, {N, ERROR_NOT_READY}, {Q, ERROR_INVALID_DRIVE}, {0, ERROR_INVALID_DRIVE}};
    for (const auto& c : cases) {
        DEVICEPARAMETERS parameters;
        EXPECT_EQ(doshCheckDrive(c.drive), c.error) << c.drive;
        EXPECT_EQ(doshQueryDeviceParams(c.drive, &parameters), c.error) << c.drive;
        EXPECT_EQ(doshQueryDriveFS(c.drive, nullptr), c.error) << c.drive;
        EXPECT_EQ(doshQueryDiskFree(c.drive) == -1, c.error != NO_ERROR) << c.drive;
        EXPECT_EQ(doshSetLogicalMap(c.drive) == NO_ERROR, c.error != ERROR_INVALID_DRIVE) << c.drive;
    }
    // Others write to the disk meanwhile, but a wrong unit would be off by a power of two.
    EXPECT_NEAR(doshQueryDiskFree(C) / fs::space(test::systemDirectory()).available, 1, 0.45);
}

TEST_F(DoshDrives, ADriveKeepsItsKindAndLabel)
{
    ULONG fixed;
    EXPECT_TRUE(doshQueryRemovable(R, &fixed) == NO_ERROR && fixed == 0);
    EXPECT_TRUE(doshQueryRemovable(F, &fixed) == NO_ERROR && fixed == 1);

    char text[12];
    EXPECT_EQ(doshSetLabel(F, "ELEVEN CHAR"), NO_ERROR);
    EXPECT_EQ(doshSetLabel(F, "TWELVE CHARS"), ERROR_LABEL_TOO_LONG);
    ASSERT_EQ(doshQueryLabel(F, text), NO_ERROR);
    EXPECT_STREQ(text, "ELEVEN CHAR");
    ASSERT_EQ(doshQueryLabel(C, text), NO_ERROR);
    EXPECT_STREQ(text, "");
}

TEST_F(DoshDrives, NamesFollowTheRulesOfTheirDrive)
{
    const struct {
        std::string name;
        APIRET result;
    } cases[] = {
        {"C:\\My Apps\\a+b.text", NO_ERROR},
        {"C:\\a|b", ERROR_INVALID_NAME},
        {"C:\\" + std::string(300, 'a'), ERROR_FILENAME_EXCED_RANGE},
        {"f:\\APPS\\\\*.TXT\\", NO_ERROR},
        {"F:\\AUTOEXEC.BAT", NO_ERROR},
        {"F:\\MY APPS\\A", ERROR_INVALID_NAME},
        {"F:\\README.TEXT", ERROR_FILENAME_EXCED_RANGE},
        {"F:\\LONGFILEN\\A", ERROR_FILENAME_EXCED_RANGE},
        {"F:\\LONGFILEN.TXT", ERROR_FILENAME_EXCED_RANGE},
        {"APPS", ERROR_CURRENT_DIRECTORY},
        {"", ERROR_CURRENT_DIRECTORY},
        {"N:\\A", ERROR_INVALID_DRIVE},
        {"Q:\\A", ERROR_INVALID_DRIVE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doshIsValidFileName(c.name.c_str(), TRUE), c.result) << c.name;

    EXPECT_EQ(doshIsValidFileName("a b", FALSE), NO_ERROR);
    ASSERT_EQ(doshCreatePath("F:\\Dir", FALSE), NO_ERROR);
    ASSERT_EQ(doshSetCurrentDir("f:\\Dir"), NO_ERROR);
    EXPECT_EQ(doshIsValidFileName("a b", FALSE), ERROR_INVALID_NAME);
    char current[CCHMAXPATH];
    ASSERT_EQ(doshQueryCurrentDir(current), NO_ERROR);
    EXPECT_STREQ(current, "F:\\Dir");
}

TEST(DoshNames, AnyTextBecomesAName)
{
    const struct {
        std::string source;
        BOOL fat;
        const char* name;
        BOOL replaced;
    } cases[] = {
        {"My file: a\\b*.text", FALSE, "My file_ a_b_.text", TRUE},
        {"longfilename.text", TRUE, "LONGFILE.TEX", FALSE},
        {"my long name", TRUE, "MY_LONG_", TRUE},
        {"\x84.txt and more", TRUE, "\x8E.TXT", FALSE},
        {"", TRUE, "", FALSE},
    };
    for (const auto& c : cases) {
        std::vector<char> name(c.source.size() + 1);
        EXPECT_EQ(doshMakeRealName(name.data(), c.source.c_str(), '_', c.fat), c.replaced) << c.source;
        EXPECT_STREQ(name.data(), c.name);
    }
}

TEST(DoshFiles, ABackupTakesTheFirstFreeNumber)
{
    test::writeFile("C:\\A.OLD\\CONFIG.SYS", "old");
    test::writeFile("C:\\A.OLD\\CONFIG.001", "older");
    test::writeFile("C:\\A.OLD\\CONFIG.002", "");
    char backup[CCHMAXPATH];
    ULONG written;
    ASSERT_EQ(doshWriteTextFile("C:\\A.OLD\\CONFIG.SYS", "new\r\n", &written, backup), NO_ERROR);
    EXPECT_STREQ(backup, "C:\\A.OLD\\CONFIG.002");
    EXPECT_EQ(written, 5u);
    ASSERT_EQ(doshWriteTextFile("C:\\A.OLD\\README", "first", nullptr, backup), NO_ERROR);
    EXPECT_STREQ(backup, "C:\\A.OLD\\README.001");
    EXPECT_EQ(
        test::readTree("C:\\A.OLD"),
        (test::Tree{{"CONFIG.SYS", "new\r\n"}, {"CONFIG.001", "older"}, {"CONFIG.002", "old"}, {"README", "first"}}));

    PSZ content;
    ASSERT_EQ(doshReadTextFile("c:\\a.old\\config.sys", &content), NO_ERROR);
    EXPECT_EQ(heap::take(content), "new\r\n");
    EXPECT_EQ(doshReadTextFile("C:\\NONE", &content), ERROR_OPEN_FAILED);
    EXPECT_EQ(content, nullptr);
}

TEST(DoshFiles, AFailedWriteOrBackupLeavesTheFile)
{
    static constexpr rlimit SmallDisk{4096, 4096};
    const std::string large(2 * SmallDisk.rlim_max, 'x');
    const test::Tree before{{"LARGE", large}, {"SMALL", "old"}};
    for (const auto& [name, content] : before)
        test::writeFile("C:\\DIR\\" + name, content);

    const auto writeOnSmallDisk = [&](PCSZ file, const std::string& content, PSZ backup) {
        test::Process writer([&] {
            setrlimit(RLIMIT_FSIZE, &SmallDisk);
            return doshWriteTextFile(file, content.c_str(), nullptr, backup);
        });
        return APIRET(writer.wait().exitCode);
    };
    char backup[CCHMAXPATH];
    EXPECT_EQ(writeOnSmallDisk("C:\\DIR\\LARGE", "new", backup), ERROR_DISK_FULL);
    EXPECT_EQ(writeOnSmallDisk("C:\\DIR\\SMALL", large, nullptr), ERROR_DISK_FULL);

    ULONG written = 1;
    ASSERT_EQ(doshSetPathAttr("C:\\DIR\\SMALL", FILE_READONLY), NO_ERROR);
    EXPECT_EQ(doshWriteTextFile("C:\\DIR\\SMALL", "new", &written, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(written, 0u);
    const std::string longName = "C:\\DIR\\" + std::string(250, 'n');
    EXPECT_EQ(doshWriteTextFile(longName.c_str(), "new", nullptr, backup), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(test::readTree("C:\\DIR"), before);
}

TEST(DoshFiles, ALogGrowsAtItsEnd)
{
    test::writeFile("C:\\MY.LOG", "before\n");
    const HFILE log = doshOpenLogFile("MY.LOG");
    EXPECT_EQ(doshWriteLogLine(log, "100%s"), NO_ERROR);
    DosClose(log);
    std::string content = test::readFile("C:\\MY.LOG");
    std::ranges::replace_if(content, isdigit, '9');
    EXPECT_EQ(content, "before\nTime: 99:99:99 999%s");
    EXPECT_EQ(doshWriteLogLine(NULLHANDLE, ""), ERROR_INVALID_HANDLE);
}

TEST(DoshDirectories, APathIsCreatedAsFarAsItIsMissing)
{
    for (const char* path : {"C:\\A\\B\\", "C:\\A\\B", "\\Rooted\\B", "Relative\\\\B", "C:/Slash/B"}) {
        EXPECT_EQ(doshCreatePath(path, FALSE), NO_ERROR) << path;
        EXPECT_TRUE(doshQueryDirExist(path)) << path;
    }

    ASSERT_EQ(doshCreatePath("C:\\A\\Hidden", TRUE), NO_ERROR);
    ULONG attributes;
    EXPECT_TRUE(doshQueryPathAttr("C:\\A\\Hidden", &attributes) == NO_ERROR && (attributes & FILE_HIDDEN));
    EXPECT_TRUE(doshQueryPathAttr("C:\\A", &attributes) == NO_ERROR && !(attributes & FILE_HIDDEN));

    test::writeFile("C:\\A\\File", "");
    EXPECT_EQ(doshCreatePath("C:\\A\\File", FALSE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(doshCreatePath("Q:\\A", FALSE), ERROR_INVALID_DRIVE);
}

TEST(DoshDirectories, OnlyEmptyDirectoriesAreRemovedAndTheRestIsCounted)
{
    using Left = std::tuple<APIRET, ULONG, ULONG>;
    const auto remove = [](PCSZ directory, ULONG flags) {
        ULONG directories = 0, files = 0;
        const APIRET result = doshDeleteDir(directory, flags, &directories, &files);
        return Left(result, directories, files);
    };
    for (const char* path : {"C:\\T\\A\\A", "C:\\T\\Z", "C:\\Outside\\Empty"})
        doshCreatePath(path, FALSE);
    test::writeFile("C:\\T\\M\\File", "");
    fs::create_directory_symlink(test::hostPath("C:\\Outside"), test::hostPath("C:\\T\\M\\Link"));

    EXPECT_EQ(remove("C:\\T", 0), Left(ERROR_ACCESS_DENIED, 3, 0));
    EXPECT_EQ(remove("C:\\T", DOSHDELDIR_RECURSE), Left(ERROR_ACCESS_DENIED, 0, 2));
    EXPECT_FALSE(test::exists("C:\\T\\A") || test::exists("C:\\T\\Z"));
    EXPECT_TRUE(test::exists("C:\\T\\M\\File") && test::exists("C:\\Outside\\Empty"));

    doshSetCurrentDir("C:\\Outside");
    EXPECT_EQ(remove("C:\\Outside", DOSHDELDIR_RECURSE), Left(ERROR_CURRENT_DIRECTORY, 1, 0));
    doshSetCurrentDir("C:\\");
    EXPECT_EQ(remove("C:\\Outside", DOSHDELDIR_RECURSE), Left());
    EXPECT_FALSE(test::exists("C:\\Outside"));
    EXPECT_EQ(remove("C:\\Outside", DOSHDELDIR_RECURSE), Left());
}

TEST(DoshSystem, TellsAboutItselfAndItsErrors)
{
    EXPECT_TRUE(doshIsWarp4());
    EXPECT_EQ(doshQueryBootDrive(), 'C');
    EXPECT_EQ(heap::take(doshQuerySysErrorMsg(ERROR_DISK_FULL)), "SYS0112: The disk is full.");
    EXPECT_TRUE(heap::take(doshQuerySysErrorMsg(9999)).starts_with("SYS9999: "));
}

TEST(DoshSystem, SharedMemoryIsFoundByItsName)
{
    constexpr PCSZ Name = "\\SHAREMEM\\BLOCK";
    EXPECT_EQ(doshGetSharedMem(Name), nullptr);
    auto* created = static_cast<int*>(doshAllocSharedMem(sizeof(int), Name));
    auto* found = static_cast<int*>(doshGetSharedMem(Name));
    ASSERT_TRUE(created && found);
    *created = 42;
    EXPECT_EQ(*found, 42);
}

TEST(DoshPrograms, ACommandsExitCodeIsKeptApartFromAFailedStart)
{
    LONG code = 0;
    EXPECT_EQ(doshExecVIO((std::string(249, ' ') + "EXIT 3").c_str(), &code), NO_ERROR);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(doshExecVIO((std::string(250, ' ') + "EXIT 4").c_str(), &code), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(doshExecVIO("sh -c \"kill -KILL $PPID\"", &code), NO_ERROR);
    EXPECT_EQ(code, -LONG(TC_KILLPROCESS));

    RESULTCODES session;
    EXPECT_EQ(doshRunSession("cmd.exe", "/c EXIT 6", &session), NO_ERROR);
    EXPECT_EQ(session.codeTerminate, TC_EXIT);
    EXPECT_EQ(session.codeResult, 6u);
    EXPECT_EQ(doshRunSession("C:\\NONE.EXE", nullptr, &session), ERROR_FILE_NOT_FOUND);

    // The program runs when it is told of its id, and its end is still awaited.
    test::writeProgram("C:\\waits.exe", "exec sleep 600");
    const auto end = [](PID program) { EXPECT_EQ(DosKillProcess(DKP_PROCESS, program), NO_ERROR); };
    EXPECT_EQ(doshRunSession("C:\\waits.exe", nullptr, &session, end), NO_ERROR);
    EXPECT_EQ(session.codeTerminate, TC_KILLPROCESS);
    EXPECT_EQ(session.codeResult, 128u + SIGTERM);
}

TEST(DoshPrograms, OneWaitDoesNotStandInTheWayOfAnother)
{
    test::writeProgram("C:\\first.exe", "touch started; until [ -e second ]; do sleep 0.01; done; touch first");
    const auto runToEnd = [](PCSZ program, PCSZ parameters) {
        return doshQuickStartSession(program, parameters, FALSE, 0, TRUE, nullptr, nullptr);
    };
    auto first =
        std::async(std::launch::async, [&] { return runToEnd("first", nullptr) || !test::exists("C:\\first"); });
    ASSERT_TRUE(test::eventually([] { return test::exists("C:\\started"); }));

    EXPECT_EQ(runToEnd("cmd.exe", "/c ECHO x > second"), NO_ERROR);
    EXPECT_TRUE(test::exists("C:\\second"));
    test::writeFile("C:\\second", "");
    EXPECT_FALSE(first.get());
}

} // namespace
