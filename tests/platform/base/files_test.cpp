/*
 * Exercises the file calls against a real directory tree on the host: drive paths, names matched
 * without case, sharing modes, stored attributes, replacement of files and code pages. Tests
 * prepare files with test::writeFile or with std::filesystem on test::hostPath, act through the
 * Dos calls and os2 functions, then compare one file through read or a whole directory through
 * test::readTree. A competing opener, a full disk and a kill in mid-write are played by child
 * processes, so that the test process itself keeps its limits and its life.
 */
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/codepages.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/paths.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using test::Tree;

namespace {

// Folds content and failure into one string, so one comparison covers both: a missing file reads
// as "error 110".
std::string read(const std::string& path)
{
    std::string content;
    const APIRET rc = os2::readFile(path, content);
    return rc == NO_ERROR ? content : "error " + std::to_string(rc);
}

FILESTATUS statusOf(PCSZ path)
{
    FILESTATUS status{};
    EXPECT_EQ(DosQueryPathInfo(path, &status), NO_ERROR) << path;
    return status;
}

// Starts from the current status so that the time of the last write goes back unchanged. A failed
// ASSERT leaves only this function; the calling test goes on.
void setAttributes(PCSZ path, ULONG attributes)
{
    FILESTATUS status = statusOf(path);
    status.attributes = attributes;
    ASSERT_EQ(DosSetPathInfo(path, &status), NO_ERROR);
}

TEST(SystemDirectory, TheFirstCallCreatesWhatIsMissingAndKeepsTheRest)
{
    test::writeFile("C:\\CONFIG.SYS", "mine");
    ULONG current = 0, drives = 0;
    DosQueryCurrentDisk(&current, &drives);

    EXPECT_EQ(current, os2::BootDrive);
    // One bit per drive, counted from A: C is bit 2 and Z is bit 25, which gives 0x2000004.
    EXPECT_EQ(drives, 1u << ('C' - 'A') | 1u << ('Z' - 'A'));
    EXPECT_EQ(read("c:/config.sys"), "mine");
    for (const char* directory : {"C/OS2", "state", "disks", "spool"})
        EXPECT_TRUE(fs::is_directory(test::systemDirectory() / directory)) << directory;
}

TEST(Paths, EachDriveHasItsCurrentDirectory)
{
    test::writeFile("C:\\A\\B\\x", "");
    test::writeFile("D:\\Data\\y", "");
    ASSERT_EQ(DosSetCurrentDir("A/B"), NO_ERROR);
    // This sets the directory of D but leaves C the current drive, as the relative paths below
    // show.
    ASSERT_EQ(DosSetCurrentDir("d:\\Data"), NO_ERROR);
    // The name exists, but as a file: C:\A\B\x.
    EXPECT_EQ(DosSetCurrentDir("x"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetDefaultDisk('Q' - 'A' + 1), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosDeleteDir("C:\\a\\b"), ERROR_CURRENT_DIRECTORY);

    // With C:\A\B current, "..\.\\z\" goes up to C:\A, skips the dot and the empty part, and drops
    // the last backslash. Going up from the root stays at the root, so four steps up still give
    // C:\z.
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"x", "C:\\A\\B\\x"},           {"..\\.\\\\z\\", "C:\\A\\z"}, {"/z", "C:\\z"},
        {"..\\..\\..\\..\\z", "C:\\z"}, {"d:y", "D:\\Data\\y"},       {"D:\\..", "D:\\"},
    };
    for (const auto& [given, expected] : cases) {
        std::string full;
        EXPECT_EQ(os2::fullPath(given, full), NO_ERROR);
        EXPECT_EQ(full, expected);
    }

    ASSERT_EQ(DosSetDefaultDisk('D' - 'A' + 1), NO_ERROR);
    // Changing the default drive moves the host's working directory as well, so host calls with
    // relative paths follow it.
    EXPECT_EQ(fs::current_path(), test::hostPath("D:\\Data"));
}

TEST(Paths, ErrorsTellWhatIsWrong)
{
    test::writeFile("C:\\file", "");
    // A missing last part is a missing file; a missing directory before it, or a file in its
    // place, is a missing path.
    const std::pair<std::string, APIRET> cases[] = {
        {"C:\\none", ERROR_FILE_NOT_FOUND},
        {"C:\\none\\x", ERROR_PATH_NOT_FOUND},
        {"C:\\file\\x", ERROR_PATH_NOT_FOUND},
        {"Q:\\x", ERROR_INVALID_DRIVE},
        {"1:\\x", ERROR_INVALID_DRIVE},
        {"C:\\a*", ERROR_INVALID_NAME},
        {std::string(300, 'n'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (FILESTATUS status; const auto& [path, error] : cases)
        EXPECT_EQ(DosQueryPathInfo(path.c_str(), &status), error) << path;
}

TEST(Paths, HostPathsLandOnTheClosestDrive)
{
    const std::string root = test::systemDirectory();
    // The literal is split after \x81 because the d that follows would be read as another hex
    // digit. Paths under the system directory get its drive letter, and other absolute ones fall
    // to Z. A relative path stays as given unless it climbs out, as "../C/x" does.
    const std::pair<std::string, PCSZ> cases[] = {
        {root + "/C/Süd/a.dvk", "C:\\S\x81"
                                "d\\a.dvk"},
        {"/usr/none", "Z:\\usr\\none"},
        {"../C/x", "C:\\x"},
        {"sub/x", "sub/x"},
        {"D:/x", "D:/x"},
    };
    std::string path;
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(os2::pathFromUser(given, path), NO_ERROR);
        EXPECT_EQ(path, expected);
    }
    // The system code page has no characters for this name, so no drive path can express it.
    EXPECT_EQ(os2::pathFromUser("/tmp/文件", path), ERROR_INVALID_NAME);
    EXPECT_EQ(os2::pathFromUser("/tmp/a\\b", path), NO_ERROR) << "a backslash makes it a drive path";
}

TEST(Names, MatchWithoutCaseAndKeepTheirOwn)
{
    test::writeFile("C:\\Dir\\Übung.txt", "old");
    // 0x81 is a small ü, so this also checks that letters outside ASCII match without case. The
    // file keeps its spelling "Übung.txt". The literal is split because B is a hex digit.
    ASSERT_EQ(os2::replaceFile("c:\\DIR\\\x81"
                               "BUNG.TXT",
                               "new"),
              NO_ERROR);
    EXPECT_EQ(test::readTree("C:\\Dir"), (Tree{{"Übung.txt", "new"}}));

    EXPECT_EQ(DosCreateDir("dir"), ERROR_ACCESS_DENIED);
    // Source and target are the same directory here, so the check for an existing target must let
    // a mere change of case through.
    ASSERT_EQ(DosMove("dir", "DIR"), NO_ERROR);
    EXPECT_TRUE(test::exists("C:\\DIR"));
    EXPECT_EQ(DosMove("dir", "config.sys"), ERROR_ACCESS_DENIED);
}

TEST(Names, ALargeDirectorySeesWhatOthersChange)
{
    // A hundred entries make the directory large enough to be worth remembering between lookups. A
    // remembered listing must still notice changes made behind its back.
    for (int i = 0; i < 100; ++i)
        test::writeFile("C:\\big\\file" + std::to_string(i), "x");
    for (int round = 0; round < 3; ++round) {
        // Asking before the file exists matters: a remembered miss would make the next read fail.
        EXPECT_EQ(read("big\\LATE"), "error 110");
        test::writeFile("C:\\big\\Late", "1");
        EXPECT_EQ(read("big\\LATE"), "1");
        // This goes straight to the host, so the file calls are not told of the new spelling.
        fs::rename(test::hostPath("C:\\big\\Late"), test::hostPath("C:\\big\\lAtE"));
        EXPECT_EQ(read("big\\LATE"), "1");
        fs::remove(test::hostPath("C:\\big\\lAtE"));
    }
}

TEST(Names, ALargeDirectoryAnswersWithItsFirstSpellingAndOutlivesItsNeighbour)
{
    for (const PCSZ directory : {"C:\\big\\", "C:\\other\\"})
        for (int i = 0; i < 100; ++i)
            test::writeFile(directory + std::to_string(i), "x");
    EXPECT_EQ(read("big\\0"), "x");
    EXPECT_EQ(read("other\\LATE"), "error 110");

    // Two host names differ only in case. "Late" wins although it was written later, because L
    // (0x4C) sorts before l (0x6C). Once it is removed, the other spelling answers.
    test::writeFile("C:\\other\\lATE", "second");
    test::writeFile("C:\\other\\Late", "first");
    EXPECT_EQ(read("other\\late"), "first");
    fs::remove(test::hostPath("C:\\other\\Late"));
    EXPECT_EQ(read("other\\late"), "second");

    // What goes on in one directory while its neighbour is removed whole counts all the same.
    test::writeFile("C:\\other\\Late", "again");
    fs::remove(test::hostPath("C:\\other\\lATE"));
    fs::remove_all(test::hostPath("C:\\big"));
    test::writeFile("C:\\big\\New", "new");
    EXPECT_EQ(read("other\\LATE"), "again");
    // The directory has the same path as the removed one but is a new one, so nothing of the old
    // listing may answer.
    EXPECT_EQ(read("big\\0"), "error 110");
    EXPECT_EQ(read("big\\NEW"), "new");
}

TEST(Names, AListingIsSortedAndShowsWhatCannotBeExpressed)
{
    for (PCSZ name : {"C:\\d\\b", "C:\\d\\A\\x", "C:\\d\\c文"})
        test::writeFile(name, "12");
    std::vector<os2::DirectoryEntry> entries;
    // "D" without a colon is the directory C:\d, not a drive. Its entries come as A, b and c?,
    // whatever order the host returns them in.
    ASSERT_EQ(os2::listDirectory("D", entries), NO_ERROR);

    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].status.attributes, FILE_DIRECTORY);
    EXPECT_EQ(entries[1].status.size, 2u);
    EXPECT_EQ(entries[2].name, "c?");
    // The question mark only stands in for the character that cannot be shown. The listed name
    // therefore cannot be used to open the file.
    EXPECT_EQ(read("d\\c?"), "error 123");
}

TEST(Names, Masks)
{
    // "*.*" also takes names without a dot, and a star may match nothing, as at the end of "a?c*".
    // A question mark needs one character, so "ac" fails against "a?c".
    const std::tuple<PCSZ, PCSZ, bool> cases[] = {
        {"readme", "*.*", true}, {"a.b.dvk", "*.DVK", true}, {"a.dvk2", "*.dvk", false},
        {"abc", "a?c*", true},   {"ac", "a?c", false},
    };
    for (const auto& [name, mask, matches] : cases)
        EXPECT_EQ(os2::matchesMask(name, mask), matches) << name << ' ' << mask;
}

TEST(Sharing, ModesHoldAcrossProcesses)
{
    constexpr ULONG Read = OPEN_ACCESS_READONLY, Write = OPEN_ACCESS_WRITEONLY;
    // The check runs both ways: the second opener's access against what the first denies, and the
    // first one's access against what the second denies. In the third case the second denies
    // writing, which is no conflict because the first only reads.
    const std::tuple<ULONG, ULONG, APIRET> cases[] = {
        {Read | OPEN_SHARE_DENYWRITE, Read | OPEN_SHARE_DENYWRITE, NO_ERROR},
        {Read | OPEN_SHARE_DENYWRITE, Write | OPEN_SHARE_DENYNONE, ERROR_SHARING_VIOLATION},
        {Read | OPEN_SHARE_DENYNONE, Write | OPEN_SHARE_DENYWRITE, NO_ERROR},
        {Read | OPEN_SHARE_DENYNONE, Read | OPEN_SHARE_DENYREADWRITE, ERROR_SHARING_VIOLATION},
        {Write | OPEN_SHARE_DENYNONE, Read | OPEN_SHARE_DENYWRITE, ERROR_SHARING_VIOLATION},
        {Write | OPEN_SHARE_DENYREADWRITE, Read | OPEN_SHARE_DENYNONE, ERROR_SHARING_VIOLATION},
    };
    test::writeFile("C:\\f", "data");
    for (const auto& [first, second, expected] : cases) {
        os2::File held;
        ASSERT_EQ(held.open("f", OPEN_ACTION_OPEN_IF_EXISTS, first), NO_ERROR);
        // The return code of open becomes the exit code of the child, which the parent compares.
        test::Process other([mode = second] { return os2::File().open("f", OPEN_ACTION_OPEN_IF_EXISTS, mode); });
        EXPECT_EQ(other.wait().exitCode, expected) << first << ' ' << second;
        EXPECT_EQ(DosDelete("f"), ERROR_SHARING_VIOLATION);
    }
    // The last holder went out of scope with the loop, so nothing blocks the deletion now.
    EXPECT_EQ(DosDelete("f"), NO_ERROR);
}

TEST(Sharing, ARefusedWriterChangesNothing)
{
    test::writeFile("C:\\held", "data");
    test::writeFile("C:\\readonly", "data");
    os2::File held;
    ASSERT_EQ(held.open("held"), NO_ERROR);
    setAttributes("readonly", FILE_READONLY);

    for (const auto& [path, error] : {std::pair{"held", ERROR_SHARING_VIOLATION}, {"readonly", ERROR_ACCESS_DENIED}}) {
        // The file must be refused before it is truncated; the read at the end of the loop would
        // otherwise find it empty.
        EXPECT_EQ(os2::File().open(path, OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_WRITEONLY), error);
        EXPECT_EQ(os2::openStream(path, "w"), nullptr);
        EXPECT_EQ(os2::replaceFile(path, ""), error);
        EXPECT_EQ(DosDelete(path), error);
        EXPECT_EQ(read(path), "data");
    }

    const HFILE stale = held.handle();
    held.close();
    // The number is remembered from before the close, and a closed handle must not be accepted
    // again.
    EXPECT_EQ(DosClose(stale), ERROR_INVALID_HANDLE);
}

TEST(Sharing, ARunningProgramIsLockedUntilItsModuleIsReplaced)
{
    ASSERT_EQ(os2::replaceFile("tool.exe", read("Z:\\bin\\sleep")), NO_ERROR);
    const fs::path tool = test::hostPath("C:\\tool.exe");
    const test::Process running({{tool, "100"}});
    // The child exists for a moment before it runs the tool. Until /proc shows the tool as its
    // program, the file is not yet locked and the next check could fail.
    ASSERT_TRUE(
        test::eventually([&] { return fs::read_symlink("/proc/" + std::to_string(running.id()) + "/exe") == tool; }));

    EXPECT_EQ(os2::replaceFile("tool.exe", "new"), ERROR_SHARING_VIOLATION);
    ASSERT_EQ(DosReplaceModule("TOOL.EXE"), NO_ERROR);
    // Replacing the module frees the file without changing its bytes; the program goes on running.
    EXPECT_TRUE(read("tool.exe") == read("Z:\\bin\\sleep"));
    EXPECT_EQ(os2::replaceFile("tool.exe", "new"), NO_ERROR);
}

TEST(Attributes, FollowTheFileAndEndWithIt)
{
    test::writeFile("C:\\a", "data");
    FILESTATUS status = statusOf("a");
    status.lastWrite = 1'000'000'000;
    status.attributes = FILE_HIDDEN | FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo("a", &status), NO_ERROR);

    ASSERT_EQ(DosMove("a", "b"), NO_ERROR);
    ASSERT_EQ(DosCopy("b", "c", 0), NO_ERROR);
    // With option 0 an existing target is refused, not overwritten.
    EXPECT_EQ(DosCopy("b", "config.sys", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(read("c"), "data");
    EXPECT_EQ(statusOf("c").lastWrite, status.lastWrite);
    // The copy takes over time and attributes and gains FILE_ARCHIVED.
    EXPECT_EQ(statusOf("c").attributes, FILE_HIDDEN | FILE_READONLY | FILE_ARCHIVED);

    for (PCSZ path : {"b", "c"}) {
        // Dropping FILE_READONLY makes the deletion possible. FILE_HIDDEN stays set, so there is
        // still an attribute to clean up when the file goes.
        setAttributes(path, FILE_HIDDEN);
        EXPECT_EQ(DosDelete(path), NO_ERROR);
    }
    EXPECT_TRUE(fs::is_empty(test::systemDirectory() / "state/files"));
}

TEST(Replacement, TheOldFileSurvivesAbandonAFullDiskAndAKill)
{
    test::writeFile("C:\\d\\f", "old");
    for (PCSZ temporaryName : {"", "temp"}) {
        os2::FileReplacement replacement;
        ASSERT_EQ(replacement.begin("d\\f", temporaryName), NO_ERROR);
        // No commit follows, so the destructor abandons the replacement at the end of each round.
        replacement.write("new");
    }

    test::Process full([] {
        // The limit of 1000 bytes stops the write of 2000 halfway. By default Linux kills a
        // process that exceeds it with SIGXFSZ, so the exit code also shows that an error came
        // back instead.
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return os2::replaceFile("d\\f", test::noise(2000));
    });
    EXPECT_EQ(full.wait().exitCode, ERROR_DISK_FULL);
    // Comparing the whole directory also proves that no temporary file was left.
    EXPECT_EQ(test::readTree("C:\\d"), (Tree{{"f", "old"}}));

    test::Process killed([] {
        os2::FileReplacement replacement;
        replacement.begin("d\\f");
        replacement.write("new");
        // SIGKILL runs no destructors, so a temporary file may remain. That is why the next check
        // looks at the target alone, and the whole directory is compared only after another
        // replacement.
        return raise(SIGKILL);
    });
    killed.wait();
    EXPECT_EQ(test::readFile("C:\\d\\f"), "old");
    ASSERT_EQ(os2::replaceFile("d\\f", "new", os2::Durability::Synced), NO_ERROR);
    EXPECT_EQ(test::readTree("C:\\d"), (Tree{{"f", "new"}}));
}

TEST(Replacement, ClearsWhatAKilledOneLeftUnderItsTemporaryName)
{
    // That name depends only on the target's own, so that the next attempt finds it.
    test::writeFile("C:\\d\\f", "old");
    // The hash covers a slash and the file name, here "/f", without the directory. If the rule for
    // the name changes, this half file stays and the comparison finds two entries.
    test::writeFile("C:\\d\\" + os2::format(".%zx.tmp", std::hash<std::string>()("/f")), "half");
    ASSERT_EQ(os2::replaceFile("d\\f", "new"), NO_ERROR);
    EXPECT_EQ(test::readTree("C:\\d"), (Tree{{"f", "new"}}));
}

TEST(Replacement, InAKnownDirectoryFollowsTheSameRules)
{
    test::writeFile("C:\\dir\\Locked", "old");
    const os2::Directory directory("DIR\\"), missing("none\\");
    // The file appears after the Directory was made, yet "LATER" must still find it below and keep
    // its spelling.
    test::writeFile("C:\\dir\\Later", "old");
    setAttributes("dir\\Locked", FILE_READONLY);

    os2::FileReplacement file;
    EXPECT_EQ(file.begin(directory, "LOCKED"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.begin(directory, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(file.begin(directory, "a?"), ERROR_INVALID_NAME);
    // Making a Directory for a missing path reports nothing; the error comes with the first begin.
    EXPECT_EQ(file.begin(missing, "a"), ERROR_PATH_NOT_FOUND);
    for (const PCSZ name : {"LATER", "New"}) {
        // One object serves for several replacements, also after a refused begin. Nothing is
        // written before the commit, so the files end up empty.
        ASSERT_EQ(file.begin(directory, name), NO_ERROR);
        EXPECT_EQ(file.commit(), NO_ERROR);
    }
    EXPECT_EQ(test::readTree("C:\\dir"), (Tree{{"Later", ""}, {"Locked", "old"}, {"New", ""}}));
}

TEST(Replacement, KeepsLinksAndPermissions)
{
    test::writeFile("C:\\secret", "old");
    fs::permissions(test::hostPath("C:\\secret"), fs::perms::owner_all);
    fs::create_symlink("secret", test::hostPath("C:\\link"));

    // The replacement has to act on the file the link names. Renaming a new file over the link
    // would leave "secret" with its old content.
    ASSERT_EQ(os2::replaceFile("link", "new"), NO_ERROR);
    EXPECT_EQ(read("secret"), "new");
    EXPECT_EQ(fs::status(test::hostPath("C:\\secret")).permissions(), fs::perms::owner_all);

    // A link on the way to the file is only a way.
    test::writeFile("C:\\real\\f", "old");
    fs::create_directory_symlink("real", test::hostPath("C:\\way"));
    ASSERT_EQ(os2::replaceFile("way\\f", "new"), NO_ERROR);
    EXPECT_EQ(read("real\\f"), "new");
    EXPECT_TRUE(fs::is_symlink(test::hostPath("C:\\way")));

    // A program that arrived without the right to execute is replaced by one that runs.
    test::writeFile("C:\\app.exe", "old");
    fs::permissions(test::hostPath("C:\\app.exe"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(os2::replaceFile("app.exe", "new"), NO_ERROR);
    // The mode goes from 0600 to 0700; group and others still get nothing.
    EXPECT_EQ(fs::status(test::hostPath("C:\\app.exe")).permissions(), fs::perms::owner_all);
}

TEST(CodePages, ConvertBothWays)
{
    const auto& page = os2::CodePage::system();
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    EXPECT_EQ(page.fromUtf8(page.toUtf8(everyByte)), everyByte);

    // A character the page lacks, a sequence cut short, an overlong form and a lone continuation
    // byte each give nullopt, not a substitute.
    for (PCSZ bad : {"€", "\xC3", "\xC0\xAF", "\x80"})
        EXPECT_EQ(page.fromUtf8(bad), std::nullopt) << bad;
    EXPECT_EQ(os2::CodePage::find(866)->toUtf8("\x80"), "А");
    // 932 is a double-byte page, and find does not offer it.
    EXPECT_EQ(os2::CodePage::find(932), nullptr);
    EXPECT_EQ(os2::CodePage::find(1), nullptr);
}

} // namespace
