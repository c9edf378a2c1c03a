/*
 * Tests the string class, the storing of string lists in the profile, and the texts of messages
 * and exceptions. The message tests depend on the global G_messageFile, which is first set to a
 * missing file and then to the built one.
 */
#include "installer/base/bs_data_block.h"
#include "installer/base/exceptions.h"
#include "tests/support/system.h"

#include <os2/paths.h>

#include <gtest/gtest.h>

namespace {

TEST(BSString, ForgivesNullAndPositionsPastTheEnd)
{
    const BSString text = "abcdef";
    EXPECT_EQ(BSString(PCSZ{}), "");
    EXPECT_EQ(text.substr(4, 10), "ef");
    EXPECT_EQ(text.substr(7), "");
    EXPECT_EQ(text[100], '\0');
}

TEST(BSString, WordsReplacementsAndWhitespace)
{
    BSString text = "tools tool, tool";
    // The "tool" at 0 is followed by an "s", which is not among the characters allowed behind the
    // word, so the one at 6 is found.
    EXPECT_EQ(text.findWord("tool", 0, " ", " ,"), 6u);
    // The comma does not count here, and the end of the text does.
    EXPECT_EQ(text.findWord("tool", 7, " ", " "), 12u);
    // The new text contains the old one. A count of 3 shows that inserted text is not searched
    // again.
    EXPECT_EQ(text.replaceAll("tool", "tooltool"), 3u);
    EXPECT_EQ(text, "tooltools tooltool, tooltool");

    text = "  a \r\n\r\n b  ";
    text.stripWhitespace();
    EXPECT_EQ(text, "a b");
}

TEST(BSDataBlock, AListSurvivesTheProfileAndAnEmptyOneLeavesNoKey)
{
    const std::vector<BSString> list = {"one", "", "three"};
    ASSERT_TRUE(BSDataBlock(list).writeKey(HINI_USERPROFILE, "App", "Key"));

    BSDataBlock block;
    EXPECT_TRUE(block.readKey(HINI_USERPROFILE, "App", "Key"));
    EXPECT_EQ(block.strings(), list);
    // Writing an empty list succeeds by removing the key. The next read then fails and must also
    // drop the strings read before.
    ASSERT_TRUE(BSDataBlock().writeKey(HINI_USERPROFILE, "App", "Key"));
    EXPECT_FALSE(block.readKey(HINI_USERPROFILE, "App", "Key"));
    EXPECT_FALSE(block.hasData());
}

TEST(Messages, ComeFromTheShippedFileWithTheirParameters)
{
    // Without its file, a message turns into a text about the error instead of failing.
    G_messageFile = "C:\\missing.tmf";
    EXPECT_TRUE(dvkMessage(msg::Error).starts_with("tmfGetMessageExt returned error "));

    os2::drivePath((test::binDirectory() / "dorvak.tmf").native(), G_messageFile);
    EXPECT_EQ(dvkMessage(msg::Error), "Dorvak: Error");
    const BSString longList(std::string(20'000, 'x'));
    EXPECT_NE(dvkMessage(msg::InvalidPaths, {longList}).find(longList), BSString::npos);

    const BSString text = FEConstructorExcpt("PackageID", msg::IdMissing).description;
    EXPECT_NE(text.find("PackageID, in base_test, line "), BSString::npos) << text;
    EXPECT_EQ(FEDatabaseExcpt("", "why", 0).description,
              "Dorvak detected an error in the global database.\n\nError description: why");
}

} // namespace
