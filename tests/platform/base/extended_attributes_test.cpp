/*
 * Checks that extended attributes stay with their file through moves and copies, end with its
 * deletion, and are refused with a specific error when they cannot be stored. They are written by
 * path or by handle and read back through attributesOf, which flattens the list into one string to
 * compare.
 */
#include "tests/support/system.h"

#include <os2/extended_attributes.h>
#include <os2/files.h>

#include <gtest/gtest.h>

using namespace os2;

namespace {

std::string attributesOf(PCSZ path)
{
    ExtendedAttributeList list;
    EXPECT_EQ(readExtendedAttributes(path, list), NO_ERROR) << path;
    std::string text;
    for (const auto& attribute : list.entries)
        text += attribute.name + '=' + attribute.value + ';';
    return text;
}

TEST(ExtendedAttributes, FollowTheirFile)
{
    const std::string large(MaxAttributeValue, 'v');
    test::writeFile("C:\\A", "data");
    ASSERT_EQ(writeExtendedAttribute("C:\\A", {"NAME", large}), NO_ERROR);
    ASSERT_EQ(DosMove("C:\\A", "C:\\B"), NO_ERROR);
    ASSERT_EQ(DosCopy("C:\\B", "C:\\C", 0), NO_ERROR);
    // Names match without case, so this replaces the value and the spelling too, while the earlier
    // copy keeps its own pair.
    ASSERT_EQ(writeExtendedAttribute("C:\\B", {"Name", "changed"}), NO_ERROR);
    EXPECT_EQ(attributesOf("C:\\B"), "Name=changed;");
    EXPECT_TRUE(attributesOf("C:\\C") == "NAME=" + large + ';');

    ASSERT_EQ(DosDelete("C:\\B"), NO_ERROR);
    // A new file under the old name must not inherit what the deleted one had.
    test::writeFile("C:\\B", "another");
    EXPECT_EQ(attributesOf("C:\\B"), "");

    EXPECT_EQ(writeExtendedAttribute("C:\\OS2", {"NAME", "directory"}), NO_ERROR);
    EXPECT_EQ(attributesOf("C:\\OS2"), "NAME=directory;");
}

TEST(ExtendedAttributes, RefuseWhatCannotBeWritten)
{
    test::writeFile("C:\\A", "data");
    EXPECT_EQ(writeExtendedAttribute("C:\\MISSING", {"NAME", "v"}), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(writeExtendedAttribute("C:\\A", {std::string(MaxAttributeName + 1, 'n'), "v"}), ERROR_INVALID_EA_NAME);
    EXPECT_EQ(writeExtendedAttribute("C:\\A", {"NAME", std::string(MaxAttributeValue + 1, 'v')}),
              ERROR_EA_LIST_TOO_LONG);
    File reader;
    ASSERT_EQ(reader.open("C:\\A"), NO_ERROR);
    EXPECT_EQ(writeExtendedAttribute(reader.handle(), {"NAME", "v"}), ERROR_ACCESS_DENIED);
    // The reader is still open, so a write by path collides with it.
    EXPECT_EQ(writeExtendedAttribute("C:\\A", {"NAME", "v"}), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(attributesOf("C:\\A"), "");
}

} // namespace
