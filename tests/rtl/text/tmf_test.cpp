/*
 * Exercises message lookup in a text file, from parsing and parameter insertion to the path search
 * and the index cached in the file's extended attributes. Most tests write a file and ask for
 * messages through message, which folds text and error numbers into one string. The cache tests
 * also control the file's time stamp, since a cached index counts only as long as that stamp
 * matches. They read and replace the attributes directly to tell a cached answer from a fresh
 * scan.
 */
#include "rtl/helpers/data/ea.h"
#include "rtl/helpers/text/tmf.h"
#include "tests/support/system.h"

#include <os2/environment.h>
#include <os2/format.h>

#include <gtest/gtest.h>

namespace {

constexpr PCSZ Path = "C:\\APP\\A.TMF";

/// The text, or the error's number behind a '#'.
std::string message(PCSZ name, std::vector<PCSZ> parameters = {}, ULONG size = 100, PCSZ file = Path)
{
    // The buffer has exactly the size passed on, and the length returned on success must leave out
    // the terminator.
    std::vector<char> buffer(size);
    ULONG length = 0;
    if (const APIRET error =
            tmfGetMessageExt(parameters.data(), parameters.size(), buffer.data(), size, name, file, &length))
        return os2::format("#%u", error);
    EXPECT_EQ(std::string_view(buffer.data()).size(), length);
    return buffer.data();
}

FILESTATUS status()
{
    FILESTATUS result{};
    EXPECT_EQ(DosQueryPathInfo(Path, &result), NO_ERROR);
    return result;
}

/// Writes the file as at that second of 2001-02-03 04:05, local time.
void writeAt(int second, std::string_view content)
{
    test::writeFile(Path, content);
    // In std::tm months count from 0 and years from 1900, so 1 and 101 mean February 2001. The -1
    // lets mktime work out daylight saving time.
    std::tm local{
        .tm_sec = second, .tm_min = 5, .tm_hour = 4, .tm_mday = 3, .tm_mon = 1, .tm_year = 101, .tm_isdst = -1};
    // The status is read after writing, so that only the time of the last write differs when it is
    // set again.
    auto changed = status();
    changed.lastWrite = std::mktime(&local);
    ASSERT_EQ(DosSetPathInfo(Path, &changed), NO_ERROR);
}

std::string attribute(PCSZ name)
{
    char text[100];
    ULONG size = sizeof text;
    eaReadTextByPath(Path, name, text, &size);
    return text;
}

void setCachedIndex(PCSZ index)
{
    // Only the table is replaced. TMF.FILEINFO keeps its stamp, so the next lookup takes the new
    // table as current.
    os2::File file;
    ASSERT_EQ(file.open(Path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE), NO_ERROR);
    ASSERT_EQ(eaWriteTextByHandle(file.handle(), "TMF.MSGTABLE", index), NO_ERROR);
}

TEST(Tmf, FindsEachMessageByItsWholeName)
{
    // A message needs a line break in front of its name, so FIRST is not one and X remains part of
    // the text of MSG10. That text ends at the comment line and loses its trailing line breaks. Of
    // two messages with the same name the first wins.
    test::writeFile(Path, "<--FIRST-->: never a message\r\n"
                          "<--MSG10-->:  ten\r\n  lines; <--X-->: all\r\n\r\n; a comment\r\nand more\r\n"
                          "<--MSG1 2-->: spaced\r\n"
                          "<--MSG1-->:one\r\n"
                          "<--MSG1-->: again\r\n"
                          "<--EMPTY-->: \r\n"
                          "<--BROKEN\r\n"
                          "<--l\x84st-->: the end \r\n");
    // Names from the file are raised to capitals, national letters included, but the name asked
    // for is compared as it is, so msg1 is not found. Error 317 means an unknown message, 87 an
    // invalid parameter.
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"MSG10", "ten\r\n  lines; <--X-->: all"},
        {"MSG1", "one"},
        {"MSG1 2", "spaced"},
        {"EMPTY", ""},
        {"L\x8EST", "the end "},
        {"msg1", "#317"},
        {"SG1", "#317"},
        {"FIRST", "#317"},
        {"X", "#317"},
        {"BROKEN", "#317"},
        {"", "#87"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(message(name), text) << name;
}

TEST(Tmf, InsertsParametersWithinTheBuffer)
{
    test::writeFile(Path, "\r\n<--A-->: %2%1 %0 %3 %%1 %\r\n<--B-->: %1!\r\n<--C-->: 12345");
    // Inserted text is not searched again, so the %2 that comes from the first parameter stays. %0
    // and %3 have no parameter and stay too. The leading blank of the second parameter is dropped,
    // because the text is trimmed after the insertion.
    EXPECT_EQ(message("A", {"%2", " b"}), "b%2 %0 %3 %%2 %");
    EXPECT_EQ(message("B"), "%1!");
    // Five characters and the terminator just fit into six bytes; with two more characters the
    // result is error 111, a buffer overflow.
    EXPECT_EQ(message("B", {"1234"}, 6), "1234!");
    EXPECT_EQ(message("B", {"123456"}, 6), "#111");
    EXPECT_EQ(message("C", {}, 5), "1234");

    char buffer[4];
    ULONG length = 0;
    EXPECT_EQ(tmfGetMessageExt(nullptr, 0, buffer, sizeof buffer, "C", Path, &length), ERROR_BUFFER_OVERFLOW);
    // The text fills all four bytes and leaves no room for a terminator, so it has to be read by
    // its length.
    EXPECT_EQ(std::string_view(buffer, length), "1234");
}

TEST(Tmf, ReportsFilesThatItCannotUse)
{
    // None of these contains a message that follows a \r\n and has its marks in order, and the
    // file as a whole is refused.
    for (const PCSZ content : {"", "<--A-->: first line", "\n<--A-->: no CR", "-->:\r\n<--A"}) {
        test::writeFile(Path, content);
        EXPECT_EQ(message("A"), "#13") << content;
    }
    EXPECT_EQ(message("A", {}, 100, "C:\\APP\\NONE.TMF"), "#2");
    EXPECT_EQ(message("A", {}, 100, ("C:\\" + std::string(1000, 'x')).c_str()), "#206");
}

TEST(Tmf, LooksInTheCurrentDirectoryThenAlongDpath)
{
    test::writeFile(Path, "\r\n<--A-->: there");
    EXPECT_EQ(message("A", {}, 100, "a.tmf"), "#2");
    os2::setEnvironment("DPATH", "Q:\\NONE;;C:\\OS2\\;C:\\APP");
    EXPECT_EQ(message("A", {}, 100, "a.tmf"), "there");
    test::writeFile("C:\\A.TMF", "\r\n<--A-->: here");
    EXPECT_EQ(message("A", {}, 100, "a.tmf"), "here");
}

TEST(Tmf, UsesTheCacheUntilTheFileChanges)
{
    writeAt(7, ";\r\n<--a-->: one\r\n<--B-->:three\r\n");
    // Storing the index must not change this time, or the cache would be outdated as soon as it
    // was written.
    const auto written = status().lastWrite;
    EXPECT_EQ(message("A"), "one");
    EXPECT_EQ(attribute("TMF.FILEINFO"), "20010203040506");
    // An index line holds name, offset and length. "one" starts behind 3 bytes of comment line, 8
    // of name and a blank, at 12. The last entry's 7 bytes include the final line break.
    EXPECT_EQ(attribute("TMF.MSGTABLE"), "a 12 3\nB 25 7\n");
    EXPECT_EQ(status().lastWrite, written);

    // The first table sends A to the text of B, which shows that the index is used and the file
    // not scanned. An entry without a length is an error, and so is one that reaches to 25 + 50 =
    // 75 in a file of 32 bytes.
    for (const auto& [index, text] : {std::pair{"A 25 5\n", "three"}, {"A 25\n", "#319"}, {"A 25 50\n", "#30"}}) {
        setCachedIndex(index);
        EXPECT_EQ(message("A"), text);
    }

    // The stamp has steps of two seconds: second 7 was stored as 06. The new time must fall into
    // another step, as 9 does, or the change would go unnoticed.
    writeAt(9, "\r\n<--A-->: edited");
    EXPECT_EQ(message("A"), "edited");
}

TEST(Tmf, WorksWhenTheCacheCannotBeWritten)
{
    writeAt(0, "\r\n<--A-->: text");
    // Denying others write access keeps the cache from being stored. A holder that can write
    // itself also conflicts with any reader that denies writing.
    for (const ULONG access : {OPEN_ACCESS_READONLY, OPEN_ACCESS_READWRITE}) {
        os2::File holder;
        ASSERT_EQ(holder.open(Path, OPEN_ACTION_OPEN_IF_EXISTS, access | OPEN_SHARE_DENYWRITE), NO_ERROR);
        EXPECT_EQ(message("A"), "text");
    }

    auto readOnly = status();
    readOnly.attributes |= FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo(Path, &readOnly), NO_ERROR);
    EXPECT_EQ(message("A"), "text");
    // Nothing was stored by the earlier lookups either.
    EXPECT_EQ(attribute("TMF.MSGTABLE"), "");
}

TEST(Tmf, AnIndexTooLongToCacheDoesNotReviveTheOldOne)
{
    writeAt(0, "\r\n<--M1-->: old");
    EXPECT_EQ(message("M1"), "old");

    std::string content;
    // At well over ten bytes an entry, the index exceeds the 64 KB that extended attributes can
    // hold. The first index knows M1 as well, so using it again would give a wrong place in the
    // new file.
    for (int i = 0; i < 8000; ++i)
        content += os2::format("\r\n<--M%d-->: text %d", i, i);
    writeAt(2, content);
    EXPECT_EQ(message("M7999"), "text 7999");
    EXPECT_EQ(message("M1"), "text 1");
}

} // namespace
