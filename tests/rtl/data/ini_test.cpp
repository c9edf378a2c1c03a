/*
 * Opens profile files through the ini helpers, changes them and compares the result byte for byte
 * or through the system's own profile calls. Changes collect in the handle and reach the file with
 * iniClose, which is why the tests close a handle before they look. Damaged files, bad handles and
 * a failed write must leave the file on disk as it was.
 */
#include "rtl/helpers/data/ini.h"
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/profiles.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace std::string_literals;

namespace {

constexpr PCSZ Path = "C:\\TEST.INI";

std::string words(std::initializer_list<ULONG> values)
{
    std::string bytes;
    for (const ULONG value : values)
        bytes += os2::bytesOf(value);
    return bytes;
}

// The header takes 20 bytes and gives the first application's offset, 20, and the file size, 75.
// The application record at 20 points to its name at 40 and its first key at 44. The key record
// takes 24 bytes and points to its name at 68 and its 3 bytes of data at 72. Lengths are stored
// twice, as two 16-bit halves of one word.
const std::string OneKey = words({0xFFFFFFFF, 20, 75, 0, 0}) + words({0, 44, 0, 0x40004, 40}) + "App\0"s +
                           words({0, 0, 0x40004, 68, 0x30003, 72}) + "Key\0xyz"s;

INIFILE* open()
{
    INIFILE* ini = nullptr;
    EXPECT_EQ(iniOpen(Path, &ini), NO_ERROR);
    return ini;
}

TEST(Ini, WritesTheExactLayout)
{
    EXPECT_TRUE(iniClose(open()));
    EXPECT_EQ(test::readFile(Path), words({0xFFFFFFFF, 0, 20, 0, 0}));

    INIFILE* ini = open();
    EXPECT_TRUE(iniWrite(ini, "App", "Key", "to be replaced", 14));
    // The replaced data must leave no gap, as the file has to match OneKey exactly. The 0x10000
    // bytes below do not fit a 16-bit length, and their application must not appear either.
    EXPECT_TRUE(iniWrite(ini, "App", "Key", "xyz", 3));
    EXPECT_FALSE(iniWrite(ini, "Long", "Key", std::string(0x10000, 'x').data(), 0x10000));
    EXPECT_TRUE(iniClose(ini));
    EXPECT_EQ(test::readFile(Path), OneKey);

    ini = open();
    EXPECT_TRUE(iniWrite(ini, "App", "Key", nullptr, 0));
    EXPECT_TRUE(iniClose(ini));
    // Null data deletes the key but keeps the application, whose key offset becomes 0; the file
    // shrinks to 20 + 20 + 4 = 44 bytes.
    EXPECT_EQ(test::readFile(Path), words({0xFFFFFFFF, 20, 44, 0, 0}) + words({0, 0, 0, 0x40004, 40}) + "App\0"s);
}

TEST(Ini, SharesFilesWithTheSystemsCalls)
{
    const std::string largest = test::noise(0xFFFF);
    const HINI profile = PrfOpenProfile(Path);
    PrfWriteProfileString(profile, "Deleted", "Key", "x");
    PrfWriteProfileData(profile, "App", "Theirs", largest.data(), largest.size());

    INIFILE* const ini = open();
    INIFILE* second = nullptr;
    EXPECT_EQ(iniOpen(Path, &second), ERROR_SHARING_VIOLATION);
    // The open handle shuts out the system's calls as well as a second iniOpen, so nothing can
    // change the file underneath it.
    EXPECT_FALSE(PrfWriteProfileString(profile, "App", "Meanwhile", "x"));
    // A null key deletes the application with all its keys.
    EXPECT_TRUE(iniWrite(ini, "Deleted", nullptr, nullptr, 0));
    EXPECT_TRUE(iniWrite(ini, "App", "Ours", "xyz", 3));
    EXPECT_TRUE(iniClose(ini));

    EXPECT_EQ(os2::profileNames(profile), std::vector<std::string>{"App"});
    EXPECT_TRUE(os2::profileData(profile, "App", "Theirs") == largest);
    EXPECT_EQ(os2::profileData(profile, "App", "Ours"), "xyz");
}

TEST(Ini, RefusesBadNamesAndFiles)
{
    INIFILE* ini = nullptr;
    EXPECT_EQ(iniOpen(nullptr, &ini), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(iniOpen(std::string(259, 'n').c_str(), &ini), ERROR_INVALID_PARAMETER);

    // The system's call produces a profile whose data is one byte too long for a 16-bit length,
    // which iniOpen has to refuse.
    PrfWriteProfileData(PrfOpenProfile(Path), "App", "Long", std::string(0x10000, 'x').data(), 0x10000);
    // Offset 44 holds the link to the next key. Pointing it at 44 makes the key follow itself, so
    // a reader without a check would never finish.
    const std::string cycle = std::string(OneKey).replace(44, 4, words({44}));
    // The third image is one byte shorter than the size in its header, and the last is an empty
    // file.
    for (const auto& image : {test::readFile(Path), cycle, OneKey.substr(0, 74), ""s}) {
        test::writeFile(Path, image);
        EXPECT_EQ(iniOpen(Path, &ini), INIERR_NOT_A_PROFILE) << image.size();
        EXPECT_EQ(ini, nullptr);
        EXPECT_TRUE(test::readFile(Path) == image);
    }

    char notAHandle[512] = "DVK INI";
    EXPECT_FALSE(iniWrite(reinterpret_cast<INIFILE*>(notAHandle), "App", "Key", "x", 1));
    EXPECT_FALSE(iniClose(nullptr));
}

TEST(Ini, AFullDiskKeepsTheOldFileAndTheHandle)
{
    test::writeFile(Path, OneKey);
    INIFILE* const ini = open();
    iniWrite(ini, "App", "Key", std::string(5000, 'x').data(), 5000);

    // A limit on file size stands in for the full disk. Only the soft limit is lowered, so the
    // process may raise it again.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, so that the limit is restored before an assertion can
    // leave the test.
    const BOOL closed = iniClose(ini);
    setrlimit(RLIMIT_FSIZE, &limit);

    ASSERT_FALSE(closed);
    EXPECT_EQ(test::readFile(Path), OneKey);
    // The failed close kept the handle and its changes, so closing again writes them: 72 bytes up
    // to the data, then 5000.
    EXPECT_TRUE(iniClose(ini));
    EXPECT_EQ(test::readFile(Path).size(), 72u + 5000);
}

} // namespace
