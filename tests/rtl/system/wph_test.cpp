#include "rtl/helpers/system/wph.h"

#include "rtl/helpers/heap.h"
#include "tests/rtl/system/reader_fixtures.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

constexpr HINI Profile = HINI_SYSTEMPROFILE;
constexpr PCSZ Application = "PM_Workplace:Handles";

BYTE* bytes(std::string& table)
{
    return reinterpret_cast<BYTE*>(table.data());
}

void store(const std::string& key, const std::string& data, PCSZ application = Application)
{
    ASSERT_TRUE(PrfWriteProfileData(Profile, application, key.c_str(), data.data(), data.size()));
}

std::string stored()
{
    BYTE* table = nullptr;
    ULONG size = 0;
    if (!wphReadBlocks(Profile, Application, &table, &size))
        return "failed";
    return {reinterpret_cast<char*>(heap::Block<BYTE>(table).get()), size};
}

bool write(std::string table)
{
    return wphWriteBlocks(Profile, Application, bytes(table), table.size());
}

std::string pathOf(ULONG handle, ULONG size = CCHMAXPATH)
{
    std::string buffer(size, 'x');
    return wphPathOfHandle(Profile, handle, buffer.data(), size) ? buffer.c_str() : "none";
}

LONG handleOf(PCSZ path)
{
    return wphHandleOfPath(HINI_USERPROFILE, Profile, path);
}

TEST(Handles, PathsAndHandlesLeadToEachOtherThroughTheActiveTable)
{
    test::writeFile("C:\\DATA\\SUB\\A.TXT", "");
    test::writeFile("C:\\SUB\\A.TXT", "");
    EXPECT_EQ(handleOf("C:\\DATA"), WPH_NO_TABLE);
    PrfWriteProfileString(Profile, "PM_Workplace:ActiveHandles", "HandlesAppName", "Other");
    store("BLOCK1", handleTable() + "????" + nodeRecord(11, 9, "A.TXT"), "Other");
    PrfWriteProfileData(HINI_USERPROFILE, "PM_Workplace:Location", "<MINE>", "\1\2\3\4\5", 5);
    PrfWriteProfileData(HINI_USERPROFILE, "PM_Workplace:Location", "<SHORT>", "\1\2\3", 3);

    const std::pair<PCSZ, LONG> cases[] = {
        {"data\\sub\\a.txt", 0x30007},         {"C:\\SUB", 0x30009},   {"C:\\", 0x30001},
        {"C:\\SUB\\A.TXT", WPH_NO_HANDLE},     {"<MINE>", 0x04030201}, {"<SHORT>", WPH_NO_SUCH_PATH},
        {"C:\\DATA\\B.TXT", WPH_NO_SUCH_PATH},
    };
    for (const auto& [path, handle] : cases)
        EXPECT_EQ(handleOf(path), handle) << path;
    EXPECT_EQ(pathOf(0x30007), "C:\\DATA\\SUB\\A.TXT");
    EXPECT_EQ(pathOf(0x30007, 6), "C:\\DA");
    for (const ULONG handle : {0x5, 0x70005, 0x3000B})
        EXPECT_EQ(pathOf(handle), "none") << handle;

    std::string table = handleTable();
    EXPECT_EQ(wphFindNode(bytes(table), table.size(), 5, "sub\\A.TXT"), 7);
    char name[4];
    wphActiveHandlesApp(Profile, name, sizeof name);
    EXPECT_STREQ(name, "Oth");
}

TEST(Handles, BlocksAreJoinedByNumberUpToTheFirstGap)
{
    EXPECT_EQ(stored(), "failed");
    for (PCSZ number : {"4", "2", "1"})
        store(std::string("BLOCK") + number, number);
    EXPECT_EQ(stored(), "12");
}

TEST(Handles, ATableIsCutBetweenRecordsAndLeavesNoOldBlockToFollowIt)
{
    for (int number = 1; number <= 22; ++number)
        store("BLOCK" + std::to_string(number), "old");
    std::string table = "lead";
    for (USHORT node = 1; node <= 19; ++node)
        table += nodeRecord(node, 0, std::string(33000, 'n'));
    ASSERT_TRUE(write(table + "unknown"));
    EXPECT_TRUE(stored() == table + "unknown");
    EXPECT_EQ(os2::profileData(Profile, Application, "BLOCK1")->size(), 4 + 33 + 33000u);

    ASSERT_TRUE(write(handleTable()));
    EXPECT_EQ(os2::profileNames(Profile, Application), (std::vector<std::string>{"BLOCK1", "BLOCK21", "BLOCK22"}));
    EXPECT_FALSE(write("lead" + nodeRecord(1, 0, std::string(65535, 'n'))));
    EXPECT_FALSE(write(handleTable() + "NODE"));
    EXPECT_EQ(stored(), handleTable());
}

TEST(Handles, RemovingANodeTakesTheDescendantsThatFollowIt)
{
    std::string table = handleTable();
    const auto at = [&](const std::string& record) { return bytes(table) + table.find(record); };
    EXPECT_EQ(wphRemoveNode(bytes(table), at("DRIV"), table.size()), table.size());
    EXPECT_EQ(wphRemoveDrive(bytes(table), at("NODE"), table.size()), table.size());
    table.resize(wphRemoveNode(bytes(table), at(nodeRecord(5, 1, "DATA")), table.size()));
    table.resize(wphRemoveDrive(bytes(table), at("DRIV"), table.size()));
    EXPECT_EQ(table, "lead" + nodeRecord(1, 0, "C:") + nodeRecord(9, 1, "SUB") + nodeRecord(10, 5, "LATE"));
}

TEST(Handles, ADamagedTableGivesAnError)
{
    const std::string root = "lead" + nodeRecord(1, 0, "C:");
    for (const std::string& table :
         {std::string("le"), root + "NO", root + "DRIV" + zeros(16) + "D:", patched(root, 34, u16(0xFFFF))}) {
        store("BLOCK1", table);
        EXPECT_EQ(handleOf("C:\\"), WPH_NO_TABLE);
        EXPECT_EQ(pathOf(0x30001), "none");
    }
    store("BLOCK1", root + nodeRecord(2, 3, "A") + nodeRecord(3, 2, "B") + nodeRecord(4, 99, "ORPHAN"));
    EXPECT_EQ(pathOf(0x30002), "none");
    EXPECT_EQ(pathOf(0x30004), "none");
}

} // namespace
