/*
 * Checks the profile calls from single values up to competing processes: order of names, buffer
 * limits, the bytes of the file, damaged files, grouped updates and locking. Most tests share one
 * file at Path, write through put and read back through profileData or profileNames. Some also
 * compare or patch the raw bytes, for which imageWith builds a file with one known key. A
 * ProfileUpdate gathers writes until its commit, and its destruction without one drops them.
 */
#include "tests/support/process.h"
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/files.h>
#include <os2/profile_image.h>
#include <os2/profiles.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace os2;
using namespace std::string_literals;

namespace {

constexpr PCSZ Path = "C:\\TEST.INI";

using Names = std::vector<std::string>;

BOOL put(HINI profile, const std::string& application, const std::string& key, const std::string& data)
{
    return PrfWriteProfileData(profile, application.c_str(), key.c_str(), data.data(), data.size());
}

/// Application "App" at 20, and its key "Key" at 44.
std::string imageWith(const std::string& data)
{
    ProfileContent content;
    content["App"]["Key"] = data;
    return *profileImage(content);
}

TEST(Profiles, KeepNamesInOrderAndForgetAnApplicationWithItsLastKey)
{
    const HINI profile = PrfOpenProfile(Path);
    const std::string empty = test::readFile(Path);
    // Names keep the order of their first write and differ by case, so b, a and B are three
    // applications. Writing b/2 again does not move it behind b/1.
    for (const auto& [application, key] : {std::pair("b", "2"), {"b", "1"}, {"a", "1"}, {"B", "1"}, {"b", "2"}})
        ASSERT_TRUE(put(profile, application, key, ""));
    EXPECT_FALSE(put(profile, "", "key", "x"));
    // 65535 characters and their NUL make 0x10000, one more than 16 bits can count.
    EXPECT_FALSE(put(profile, "a", std::string(0xFFFF, 'k'), "x"));
    // The suffix s keeps the embedded NULs in the literal; one more NUL ends the list.
    EXPECT_EQ(profileData(profile, nullptr, nullptr), "b\0a\0B\0\0"s);
    EXPECT_EQ(profileNames(profile, "b"), (Names{"2", "1"}));

    EXPECT_TRUE(PrfWriteProfileString(profile, "b", nullptr, nullptr));
    EXPECT_EQ(profileData(profile, "B", "1"), "");
    for (const PCSZ application : {"a", "B", "missing"})
        EXPECT_TRUE(PrfWriteProfileString(profile, application, "1", nullptr));
    // Removing the last key removes its application too, so the file is back to the bytes it had
    // when new.
    EXPECT_EQ(test::readFile(Path), empty);

    EXPECT_TRUE(PrfCloseProfile(profile));
    EXPECT_FALSE(put(profile, "a", "1", "x"));
    EXPECT_EQ(profileError(profile), ERROR_INVALID_HANDLE);
}

TEST(Profiles, QueriesStayInsideTheBuffer)
{
    const HINI profile = HINI_USERPROFILE;
    PrfWriteProfileString(profile, "App", "Key", "-1234x");
    char buffer[4] = "old";
    ULONG size = sizeof buffer;
    // "-1234x" needs 7 bytes with its NUL. This call fails and leaves the 4-byte buffer alone,
    // while the string query below cuts the value to "-12" and a NUL and returns 4.
    EXPECT_FALSE(PrfQueryProfileData(profile, "App", "Key", buffer, &size));
    EXPECT_STREQ(buffer, "old");
    EXPECT_EQ(PrfQueryProfileString(profile, "App", "Key", "no", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "-12");
    EXPECT_EQ(PrfQueryProfileString(profile, "App", "key", "no", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "no");
    // Reading the number stops at the x. The key "key" differs by case, so it gives the default.
    EXPECT_EQ(PrfQueryProfileInt(profile, "App", "Key", 5), -1234);
    EXPECT_EQ(PrfQueryProfileInt(profile, "App", "key", 5), 5);
    EXPECT_TRUE(PrfQueryProfileSize(profile, "App", "Key", &size));
    EXPECT_EQ(size, 7u);
}

TEST(Profiles, OnlyLongValuesUseTheSpareWord)
{
    for (const ULONG size : {0xFFFFu, 0x10000u, 1u << 20}) {
        const std::string data = test::noise(size);
        ASSERT_TRUE(put(PrfOpenProfile(Path), "App", "Key", data));
        EXPECT_TRUE(profileData(PrfOpenProfile(Path), "App", "Key") == data) << size;
        const std::string image = test::readFile(Path);
        // The spare word at 48 holds the real size once 16 bits are too few: 0 for 0xFFFF bytes,
        // 0x10000 for one byte more. The length words at 60 read 0xFFFF in both cases, so the
        // spare word is what tells them apart.
        EXPECT_EQ(image.substr(48, 4), bytesOf(size > 0xFFFF ? size : 0u));
        EXPECT_EQ(image.substr(60, 4), "\xFF\xFF\xFF\xFF");
    }
}

TEST(Profiles, ADamagedFileGivesAnErrorAndStaysAsItIs)
{
    const auto patched = [](std::size_t offset, ULONG word) {
        return imageWith("abc").replace(offset, 4, bytesOf(word));
    };
    // The two cycles make a record at 20 or 44 name itself as the next one, which would keep a
    // reader going round for ever. The name case overwrites "App" and its NUL with four letters.
    const std::pair<PCSZ, std::string> cases[] = {
        {"text", "[section]\r\nkey=a value that fills the header\r\n"},
        {"cut off", imageWith("abc").substr(0, 74)},
        {"application outside", patched(4, 0xFFFFFFF0)},
        {"application cycle", patched(20, 20)},
        {"key cycle", patched(44, 44)},
        {"data outside", patched(64, 73)},
        {"name without NUL", patched(40, 0x41414141)},
    };
    // Opened while the file is still good, so the loop covers an old handle as well as a new open.
    const HINI profile = PrfOpenProfile(Path);
    for (const auto& [name, image] : cases) {
        test::writeFile(Path, image);
        APIRET error = NO_ERROR;
        EXPECT_EQ(PrfOpenProfile(Path, &error), NULLHANDLE) << name;
        EXPECT_EQ(error, ERROR_BAD_FORMAT) << name;
        EXPECT_EQ(profileError(profile), ERROR_BAD_FORMAT) << name;
        EXPECT_FALSE(put(profile, "App", "New", "x")) << name;
        EXPECT_EQ(test::readFile(Path), image) << name;
    }
}

TEST(Profiles, AChangeInPlaceIsSeenAtOnce)
{
    const HINI profile = PrfOpenProfile(Path);
    for (int round = 100; round < 400; ++round) {
        // Opening for both input and output writes into the same file without truncating it. The
        // numbers have three digits, so the size stays the same too, and neither a new file nor a
        // new size gives the change away.
        std::fstream(test::hostPath(Path), std::ios::in | std::ios::out) << imageWith(std::to_string(round));
        ASSERT_EQ(profileData(profile, "App", "Key"), std::to_string(round));
    }
}

TEST(Profiles, AGroupIsStoredWholeOrNotAtAll)
{
    const HINI profile = PrfOpenProfile(Path);
    const HINI second = PrfOpenProfile("test.ini");
    const auto seenByOthers = [&] {
        Names names;
        // Pending changes are visible to the thread that makes them, so another thread has to look
        // for what is really stored.
        std::thread([&] { names = profileNames(profile); }).join();
        return names;
    };

    ProfileUpdate update(profile);
    put(profile, "one", "key", "x");
    put(second, "two", "key", "x");
    {
        // Dropping this inner group loses its own write but leaves the outer group intact.
        const ProfileUpdate abandoned(profile);
        put(profile, "dropped", "key", "x");
    }
    ProfileUpdate inner(second);
    put(profile, "three", "key", "x");
    // An inner commit only passes its changes to the outer group; others still see nothing until
    // the outer commit. Both handles name the same file, so they share one group.
    EXPECT_EQ(inner.commit(), NO_ERROR);

    EXPECT_EQ(profileNames(profile), (Names{"one", "two", "three"}));
    EXPECT_EQ(seenByOthers(), Names{});
    EXPECT_EQ(update.commit(), NO_ERROR);
    EXPECT_EQ(seenByOthers(), (Names{"one", "two", "three"}));
}

TEST(Profiles, AWriteThatFailsChangesNothing)
{
    const HINI profile = PrfOpenProfile(Path);
    put(profile, "App", "Key", "old");
    File holder;
    // The open handle blocks the writer, and the failed value must not show up in later reads
    // either.
    ASSERT_EQ(holder.open(Path), NO_ERROR);
    EXPECT_FALSE(put(profile, "App", "Key", "new"));
    EXPECT_EQ(profileData(profile, "App", "Key"), "old");
}

TEST(Profiles, WritersInSeveralProcessesLoseNothing)
{
    constexpr int Count = 40;
    const auto writeKeys = [](const std::string& prefix, PCSZ path) {
        const HINI profile = PrfOpenProfile(path);
        int failures = 0;
        for (int i = 0; i < Count; ++i)
            failures += !put(profile, "App", prefix + std::to_string(i), "x");
        return failures;
    };
    test::Process child([&] { return writeKeys("child", Path); });
    std::thread thread([&] { EXPECT_EQ(writeKeys("thread", Path), 0); });
    // Another spelling of the same path must lead to the same lock, or writers would overwrite
    // each other's keys.
    EXPECT_EQ(writeKeys("main", "c:/test.ini"), 0);
    thread.join();
    EXPECT_EQ(child.wait().exitCode, 0);
    // Three writers with 40 keys each make 120; a smaller number means that one stored an outdated
    // copy.
    EXPECT_EQ(profileNames(PrfOpenProfile(Path), "App").size(), 3u * Count);
}

TEST(Profiles, AKilledWriterLeavesAWholeGroupAndNoLock)
{
    const HINI profile = PrfOpenProfile(Path);
    for (int round = 0; round < 5; ++round) {
        test::Process writer([&] {
            for (unsigned i = 0;; ++i) {
                ProfileUpdate update(profile);
                // Both keys of a group get the same filling, which changes with the next group.
                // Different values would therefore show a group that was stored in part.
                for (const PCSZ key : {"first", "second"})
                    put(profile, "App", key, std::string(200'000, static_cast<char>(i)));
                if (update.commit() != NO_ERROR)
                    return 1;
            }
        });
        // Killing before the first commit would prove nothing, so wait until one group is there.
        ASSERT_TRUE(test::eventually([&] { return profileData(profile, "App", "first").has_value(); }));
        EXPECT_LT(writer.kill().exitCode, 0);
        EXPECT_EQ(profileError(profile), NO_ERROR);
        EXPECT_TRUE(profileData(profile, "App", "first") == profileData(profile, "App", "second"));
        // This write needs the lock, so it shows that the killed process left none. It also
        // empties the application for the next round's wait.
        ASSERT_TRUE(PrfWriteProfileString(profile, "App", nullptr, nullptr));
    }
}

} // namespace
