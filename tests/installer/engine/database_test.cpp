/*
 * Stores, damages and replaces entries of the package database and checks what is read back. Tests
 * make entries with install or storeInDatabase, or write raw keys with put, and then go through
 * reopen, because storing alone does not add to the package list of a database that is already
 * open. failureToOpen opens the same directory a second time and turns the exception into a value.
 */
#include "tests/installer/engine/installation.h"

#include "rtl/helpers/system/dosh.h"

#include <os2/format.h>

using namespace test;
using namespace std::string_literals;

namespace {

constexpr PCSZ P1 = "V\\A\\P1\\1\\0\\0";

class Database : public Installation {
protected:
    // Exactly data.size() bytes are written, so the caller supplies the closing nulls. A failing
    // ASSERT_TRUE leaves just this helper; the calling test goes on.
    void put(PCSZ application, PCSZ key, const std::string& data)
    {
        ASSERT_TRUE(PrfWriteProfileData(database().profile(), application, key, data.data(), data.size()));
    }

    // An empty result means the database opened. The object is a temporary, gone again before the
    // return.
    std::optional<FEDatabaseExcpt> failureToOpen()
    {
        try {
            FEDatabase(NULLHANDLE, "C:\\DORVAK");
            return std::nullopt;
        } catch (const FEDatabaseExcpt& failure) {
            return failure;
        }
    }
};

TEST_F(Database, AnEntryHasItsKeysInOrderAndNoneForEmptyLists)
{
    open(pck(1, R"(REQUIRES=2 CONFIGSYS="SET X=1" CLEARPROFILE="USER\App" KILLPROCESS="X.EXE")") + pck(2));
    job(1).package().appendFile({.origSize = 3, .name = "A\\B", .lastWrite = 0x01020304, .creation = -2});
    job(1).package().configSysDone.appendString("NWL SET X=1");
    ASSERT_TRUE(job(1).storeInDatabase(database()));
    EXPECT_TRUE(database().packages().empty());

    const HINI profile = reopen().profile();
    EXPECT_EQ(
        os2::profileNames(profile, P1),
        (std::vector<std::string>{"Files", "TargetPath", "Requires", "ConfigSysAttrs", "ConfigSysDone", "ClearPrfAttrs",
                                  "KillProcessAttrs", "DVPackHeader", "InstallDateTime", "Codepage"}));
    // A file is recorded as its name, a null, then last write, creation and size as 32-bit numbers
    // with the low byte first, then a closing null: 0x01020304 becomes 4 3 2 1, and -2 becomes FE
    // FF FF FF.
    EXPECT_EQ(os2::profileData(profile, P1, "Files"), "A\\B\0\4\3\2\1\xFE\xFF\xFF\xFF\3\0\0\0\0"s);
    EXPECT_EQ(os2::profileData(profile, P1, "Codepage"), "850\0"s);

    const FEDBPackage& package = installed();
    EXPECT_EQ(package.targetPath, "C:\\APP1");
    EXPECT_EQ(package.requirements.strings(), Strings{"V\\A\\P2\\1\\0"});
    EXPECT_EQ(package.packHeader.fileCount, 1);
    EXPECT_GE(package.installDateTime.year, 2000);
    Strings items;
    for (const BSConfigBase* item : package.items())
        items.push_back(item->describe());
    // The CONFIG.SYS item is the reversal of the record appended to configSysDone, not the text of
    // the attribute.
    EXPECT_EQ(items, (Strings{"REMOVELINE SET X=1", "USER\\App", "X.EXE"}));
}

TEST_F(Database, ABlankProcessNameThatAnEarlierInstallerStoredIsPassedOver)
{
    install(pck(1, R"(KILLPROCESS="X.EXE")"));
    // Three names: an empty one, a single blank and X.EXE. Just the last may become an item.
    put(P1, "KillProcessAttrs", "\0 \0X.EXE\0"s);
    ASSERT_FALSE(failureToOpen());
    const auto items = reopen().findPackage("V", "A", "P1")->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->describe(), "X.EXE");
}

TEST_F(Database, FileListsOfAnyLengthReadBackWhole)
{
    constexpr int Many = 20'000;
    // 4000000000 exceeds the range of a signed 32-bit number. This package also stands for the
    // empty file list.
    open(pck(1) + pck(2, R"(PACKAGEID="V\A\P2\4000000000\0")"));
    for (int i = 0; i < Many; ++i) {
        DVFileHeader file{.origSize = i};
        setField(file.name, os2::format("DIR\\%d.TXT", i));
        job(1).package().appendFile(file);
    }
    ASSERT_TRUE(job(1).storeInDatabase(database()) && job(2).storeInDatabase(database()));

    reopen();
    const auto files = installed(1).fileList();
    ASSERT_EQ(files.size(), Many);
    EXPECT_STREQ(files.back().name, "DIR\\19999.TXT");
    EXPECT_EQ(LONG{files.back().origSize}, Many - 1);
    EXPECT_FALSE(installed(2).files.hasData());
}

TEST_F(Database, ADamagedFileListIsNone)
{
    const std::string numbers(12, '\1');
    // The closing null belongs to the record of the file, not to the list, so decoding goes on
    // into whatever is appended.
    const std::string sound = "A\0"s + numbers + '\0';
    // In turn: a closing byte that is not null, numbers cut off after two bytes, a name without
    // its null, and a name of 256 characters.
    for (const std::string& damaged :
         {"B\0"s + numbers + '\1', "B\0\1\1"s, "NO END"s, std::string(256, 'B') + '\0' + numbers + '\0'}) {
        put(P1, "Files", sound + damaged);
        reopen();
        ULONG count = 0;
        EXPECT_FALSE(FEDBPackage::decodeFiles(installed(), &count)) << damaged;
        // The sound record before the damage is still counted, though no list is returned.
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(installed().codePage, 850u);
    }
}

TEST_F(Database, ADamagedEntryIsNamedAndCanBeDeleted)
{
    install(pck(2));
    const struct {
        PCSZ application, key, value;
        msg::Id message;
    } cases[] = {
        {"V\\A", "Files", "", msg::IdEndsAfterApplication},
        {"V\\A\\P1\\1\\0", "Files", "", msg::EntryLacksFiles},
        {P1, "TargetPath", "C:\\X", msg::EntryLacksFiles},
        {"V\\A\\P2\\1\\0\\0", "ConfigSysDone", "BAD line", msg::BadConfigurationRecord},
    };
    for (const auto& c : cases) {
        // The added null turns even an empty value into one byte of data.
        put(c.application, c.key, c.value + "\0"s);
        const auto failure = failureToOpen();
        ASSERT_TRUE(failure) << c.application;
        EXPECT_EQ(failure->affectedPackage, c.application);
        EXPECT_EQ(failure->code, FEDatabaseExcpt::DeleteEntry);
        EXPECT_NE(failure->description.find(dvkMessage(c.message)), BSString::npos) << failure->description;
        // The third argument names the entry to delete while opening. Each round has to clear its
        // own entry, or the next would meet the old failure.
        FEDatabase(NULLHANDLE, "C:\\DORVAK", c.application);
        EXPECT_FALSE(failureToOpen());
    }
}

TEST_F(Database, ADamagedFileIsNeverTakenForAnEmptyOne)
{
    install(pck(1));
    writeFile(DatabaseFile, "This is no profile, and it is long enough for a header.");
    ASSERT_TRUE(failureToOpen());
    // No single entry is at fault here, so there is none to offer for deletion.
    EXPECT_EQ(failureToOpen()->code, FEDatabaseExcpt::KeepEntry);
    EXPECT_THROW(database().findInstalledID("V", "A", "P1"), FEDatabaseExcpt);
    EXPECT_FALSE(job(1).storeInDatabase(database()));
    EXPECT_FALSE(database().removePackage(installed()));
    EXPECT_TRUE(readFile(DatabaseFile).starts_with("This is no profile"));
}

TEST_F(Database, TheOldFileNameIsTakenOverButReplacesNothing)
{
    install(pck(1));
    ASSERT_EQ(DosMove(DatabaseFile, "C:\\DORVAK\\database.ini"), NO_ERROR);
    EXPECT_EQ(reopen().packages().size(), 1u);
    // The first reopen has to bring the content under the new name; otherwise emptying the old
    // file would lose the package.
    writeFile("C:\\DORVAK\\database.ini", "");
    EXPECT_EQ(reopen().packages().size(), 1u);
}

TEST_F(Database, AnEntryIsReplacedWhollyOrNotAtAll)
{
    // P1X begins with the same letters as P1, so replacing P1 must compare the whole name and
    // leave P1X alone.
    install(pck(1, R"(PACKAGEID="V\A\P1\1\3" KILLPROCESS="X.EXE")") + pck(2, R"(PACKAGEID="V\A\P1X\1\0")"));
    const std::string before = readFile(DatabaseFile);

    doshSetPathAttr(DatabaseFile, FILE_READONLY);
    install(pck(1));
    EXPECT_TRUE(shown("could not be recorded") && G_DvkGlobals.failed);
    EXPECT_EQ(readFile(DatabaseFile), before);

    doshSetPathAttr(DatabaseFile, FILE_NORMAL);
    install(pck(1));
    // The old P1 entry is gone and the new one was added behind P1X, so P1X now comes first.
    EXPECT_EQ(database().nextApplication(nullptr), BSString("V\\A\\P1X\\1\\0\\0"));
    EXPECT_EQ(database().nextApplication("V\\A\\P1X\\1\\0\\0"), BSString(P1));
    EXPECT_FALSE(database().nextApplication(P1) || database().nextApplication("unknown"));
    EXPECT_TRUE(installed().items().empty());
}

TEST_F(Database, DependantsOfAnyVersionAreListedUnlessExcluded)
{
    install(pck(1) + pck(2, R"(REQUIRES=1 REQUIRES="V\A\P1\0\5")") + pck(3, R"(REQUIRES="V\A\P1X\1\0" REQUIRES=1)"));
    FEDBPackageList found;
    const FEDBPackageList excluded = {&installed(2)};
    // Requirements are counted, not packages: two of package 2 and one of package 3. P1X does not
    // count as P1.
    EXPECT_EQ(database().listDependants(installed().packageID(), found, nullptr), 3u);
    EXPECT_EQ(database().listDependants(installed().packageID(), found, &excluded), 1u);
    // The second call appended to the list without clearing it: 2, 2, 3 from the first call, then
    // 3.
    EXPECT_EQ(found, (FEDBPackageList{&installed(2), &installed(2), &installed(3), &installed(3)}));

    // As an archive run does it, through an object of its own.
    FEDBPackage copy(database(), installed(3).packageID());
    // The entry is found by its ID, since this object is not the one in the database's own list.
    ASSERT_TRUE(database().removePackage(copy));
    EXPECT_FALSE(database().findPackage(copy.packageID()));
    EXPECT_EQ(database().listDependants(installed().packageID(), found, &excluded), 0u);
}

} // namespace
