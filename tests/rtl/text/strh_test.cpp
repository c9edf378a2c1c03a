/*
 * Checks the string, number, date and file name helpers against literal results, mostly through
 * tables of cases that a loop feeds to one helper. Text that a helper allocates goes through
 * taken, which passes it to heap::take, so a null result and an empty one stay distinguishable.
 * Helpers that edit in place or report through pointers are called in sequence on one buffer, and
 * there each check depends on the ones before it. The number, date and time helpers write into a
 * buffer of FormatBufferSize that is reused from call to call.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"

#include <os2/profiles.h>

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

// Null is sorted out before heap::take is reached, so a table can write a failed call as "(null)"
// and an empty result as "".
std::string taken(PSZ text)
{
    return text ? heap::take(text) : "(null)";
}

TEST(Strh, CopiesAndInsertionsKeepToTheirBounds)
{
    char buffer[] = "xxxxx";
    EXPECT_EQ(strhncpy0(buffer, "abcdef", 3), 3u);
    // The fifth byte is still x: copying three characters writes four bytes, the fourth being the
    // terminator. The view is given its length because it has to look behind that zero.
    EXPECT_EQ(std::string_view(buffer, 5), "abc\0x"sv);
    const char withNul[] = "ab\0cd";
    // The range covers b, a zero byte, c and d, yet the text ends at the zero.
    EXPECT_EQ(taken(strhSubstr(withNul + 1, withNul + 5)), "b");
    EXPECT_EQ(taken(strhins("ad", 1, "bc")), "abcd");
    // An offset equal to the length appends; one position further gives null.
    EXPECT_EQ(taken(strhins("ab", 2, "c")), "abc");
    EXPECT_EQ(taken(strhins("ab", 3, "c")), "(null)");
}

TEST(Strh, ExtractCountsBracketsOutsideQuotes)
{
    // In the first case the inner pair is counted, so the text ends at the second closing bracket
    // and "d)" remains behind it. A closing bracket between quotes does not count, which leaves
    // (a") without an end.
    const struct {
        PCSZ text, inside, behind;
    } cases[] = {
        {"f(a(b)c)d)", "a(b)c", "d)"}, {"(a\")\"b)c", "a\")\"b", "c"}, {"()", "", ""},
        {"(a\")", "(null)", nullptr},  {"(a(b)", "(null)", nullptr},   {"a)", "(null)", nullptr},
    };
    for (const auto& c : cases) {
        PCSZ behind = nullptr;
        EXPECT_EQ(taken(strhExtract(c.text, '(', ')', &behind)), c.inside) << c.text;
        EXPECT_STREQ(behind, c.behind) << c.text;
    }
    EXPECT_EQ(taken(strhBetweenChars("a'b'c'", '\'', nullptr)), "b");
    EXPECT_EQ(taken(strhBetweenChars("a'b", '\'', nullptr)), "(null)");
}

TEST(Strh, EditsInPlace)
{
    char text[] = "a  b\r\n\nc";
    // The two line breaks are made of three characters. The text of eight characters shrinks to
    // five when the blanks collapse, which agrees with the 3 returned there.
    EXPECT_TRUE(strhLinesToSpaces(text));
    EXPECT_FALSE(strhLinesToSpaces(text));
    EXPECT_EQ(strhCollapseSpaces(text), 3u);
    EXPECT_STREQ(text, "a b c");
    EXPECT_EQ(strhCountWords(text), 3u);
    EXPECT_EQ(strhCountWords("a"), 0u);

    PSZ list = nullptr;
    ULONG size = 0;
    strhAppendToList(&list, "ab", &size);
    // The appended text lies in the list that is being extended, so the helper must still be able
    // to read it after making room. The size counts each terminator: "ab" and "b" take 3 + 2 = 5
    // bytes.
    strhAppendToList(&list, list + 1, &size);
    EXPECT_EQ(std::string_view(list, size), "ab\0b\0"sv);
    std::free(list);
}

TEST(Strh, WordsNeedABoundaryOnBothSides)
{
    // The first set of characters may stand before the word, the second behind it. BASED fails
    // behind, REBASE fails in front, and (BASE; passes. In ";BASE BASE(" the same marks stand on
    // the wrong sides, so nothing is found.
    const std::pair<PCSZ, PCSZ> cases[] = {
        {"BASE", "BASE"}, {"BASED REBASE (BASE;x", "BASE;x"}, {";BASE BASE(", nullptr}, {"base", nullptr},
        {"", nullptr},
    };
    for (const auto& [text, hit] : cases)
        EXPECT_STREQ(strhFindWord(text, "BASE", " (", " ;"), hit) << text;
    EXPECT_EQ(strhFindWord("a", "", " ", " "), nullptr);

    // The attempt at the first a fails at its third character. The search has to resume one
    // position further, not behind the characters already compared, to find AaB.
    EXPECT_STREQ(strhistr("aAaB c", "Aab"), "AaB c");
    EXPECT_EQ(strhistr("\x84", "\x8E"), nullptr) << "only A to Z have a case";
}

TEST(Strh, ByteSearchAgreesWithAPlainSearch)
{
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the a and b behind \xFF are such digits. The data includes a zero byte, so lengths and not
    // terminators must bound the search.
    const auto bytes = "abaab\0\xFF\xFF"
                       "abababba"sv;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (std::size_t length = 0; length < 5; ++length) {
            const auto search = bytes.substr(at, length);
            // The table belongs to one search text and is reused for all block sizes. A new search
            // text needs built to be FALSE again, or the skips of the previous one would be
            // applied.
            ULONG table[SkipTableSize];
            BOOL built = FALSE;
            for (std::size_t size = 1; size <= bytes.size(); ++size) {
                // A block of just this size, so that the sanitizer sees a read behind it.
                const std::vector<char> buffer(bytes.begin(), bytes.begin() + size);
                // An empty search text must be found at the start of the block, as
                // std::string_view::find does. Near the end of the data substr returns fewer bytes
                // than length asks for, so short texts repeat there.
                const PCSZ hit = strhFindBytes(buffer.data(), size, search.data(), search.size(), table, &built);
                ASSERT_EQ(hit ? hit - buffer.data() : std::string_view::npos, bytes.substr(0, size).find(search));
            }
        }
    }
}

TEST(Strh, TokensStopAtTheEndPointer)
{
    // The cursor is a copy that the helper may move to the start of the token, which is why the
    // result runs from cursor to end. With length 4 the end pointer closes "ab" just as the dash
    // does with 6. A zero byte does not end the search.
    const auto token = [](PCSZ cursor, std::size_t length) -> std::string {
        PCSZ end = nullptr;
        return strhNextToken(&cursor, cursor + length, " ", " -", &end) ? std::string(cursor, end) : "(none)";
    };
    EXPECT_EQ(token("  ab-c", 6), "ab");
    EXPECT_EQ(token("  ab-c", 4), "ab");
    EXPECT_EQ(token("  ab-c", 3), "(none)");
    EXPECT_EQ(token("  ab-c", 2), "(none)");
    EXPECT_EQ(token("\0ab", 3), "ab");
}

TEST(Strh, KeysStandAtTheStartOfALine)
{
    // A key counts only directly at the start of a line, so the ones behind REM and behind a blank
    // are passed over. A lone \r starts a line too. The flag tells whether the key is written in
    // capitals in the text, whatever the case of the key asked for.
    const struct {
        PCSZ text, hit;
        BOOL upperCase;
    } cases[] = {
        {"SET A=x", "SET A=x", TRUE},
        {"REM SET A=1\r\n SET A=2\r\nSet A=3", "Set A=3", FALSE},
        {"x\rSET A=", "SET A=", TRUE},
        {"x\nSET A", nullptr, FALSE},
    };
    for (const auto& c : cases) {
        BOOL upperCase = FALSE;
        EXPECT_STREQ(strhFindKey(c.text, "set a=", &upperCase), c.hit) << c.text;
        EXPECT_EQ(upperCase, c.upperCase) << c.text;
    }

    // A \r\n pair is one break, so "a\r\n\r\n" continues at 3, while \r\r and \n\r are two breaks
    // and continue at 2. Without a break the result is the end of the text.
    for (const auto& [text, next] : {std::pair{"a\r\n\r\n", 3u}, {"a\r\r", 2u}, {"a\n\r", 2u}, {"a", 1u}}) {
        ULONG offset = 0;
        EXPECT_EQ(strhFindNextLine(text, &offset), text + next);
        EXPECT_EQ(offset, next);
    }
}

TEST(Strh, KeyValuesChangeOnlyTheirOwnLine)
{
    // The text must be a heap block, since setting a value may replace it through the pointer.
    PSZ text = strhdup("REM old\r\nA=old\r\nb=\r\nC=last");
    // The value is raised to capitals because A= stands in capitals in the text; behind the small
    // b= the value stays as given. The result points at the new value inside the text, and is null
    // when the key had to be added as a new line.
    EXPECT_STREQ(strhSetKeyValue(&text, "a=", "longer", TRUE), "LONGER\r\nb=\r\nC=last");
    EXPECT_NE(strhSetKeyValue(&text, "B=", "was empty", TRUE), nullptr);
    EXPECT_EQ(strhSetKeyValue(&text, "D=", "new", TRUE), nullptr);
    EXPECT_TRUE(strhDeleteKey(text, "c="));
    EXPECT_FALSE(strhDeleteKey(text, "c="));

    // Eight bytes hold seven characters and the terminator, so "was empty" is cut to "was emp".
    char value[8];
    strhGetKeyValue(text, "A=", value, sizeof value);
    EXPECT_STREQ(value, "LONGER");
    strhGetKeyValue(text, "B=", value, sizeof value);
    EXPECT_STREQ(value, "was emp");
    EXPECT_EQ(taken(text), "REM old\r\nA=LONGER\r\nb=was empty\r\nD=new\r\n");
}

TEST(Strh, Numbers)
{
    // Fractions are rounded down, not towards zero: 999.9 gives 999, but -999.5 gives -1,000. The
    // minus sign is not counted as a digit when groups are formed.
    const std::pair<double, PCSZ> cases[] = {
        {0, "0"},       {999.9, "999"},     {1000, "1,000"}, {123456789012, "123,456,789,012"},
        {-123, "-123"}, {-999.5, "-1,000"},
    };
    char buffer[FormatBufferSize];
    for (const auto& [number, text] : cases)
        EXPECT_STREQ(strhThousandsDouble(buffer, number, ','), text);
    EXPECT_STREQ(strhThousandsULong(buffer, UINT32_MAX, '.'), "4.294.967.295");
    // The decimals shrink as the number grows, from two below 100 to one at 100 and none at 1,000.
    EXPECT_STREQ(strhFormatSize(buffer, 99.5, " KB", ','), "99.50 KB");
    EXPECT_STREQ(strhFormatSize(buffer, 100, " KB", ','), "100.0 KB");
    EXPECT_STREQ(strhFormatSize(buffer, 1000.9, " KB", ','), "1,000 KB");
}

TEST(Strh, DatesFollowTheNationalOrder)
{
    // FDATE counts years from 1980, so 20 is the year 2000. Format 4 gives the same order as
    // format 3.
    const FDATE date{.day = 25, .month = 11, .year = 20};
    const PCSZ texts[] = {"11-25-2000", "25-11-2000", "2000-11-25", "2000-25-11", "2000-25-11"};
    char buffer[FormatBufferSize];
    for (ULONG format = 0; format < std::size(texts); ++format) {
        EXPECT_EQ(strhFileDate(buffer, &date, format, '-'), 10u);
        EXPECT_STREQ(buffer, texts[format]);
    }
}

TEST(Strh, TwelveHourTimeHasNoHourZero)
{
    char buffer[FormatBufferSize];
    const auto timeAt = [&](USHORT hours, ULONG format) {
        // FTIME stores seconds in steps of two, so 29 is shown as 58.
        const FTIME time{.twosecs = 29, .minutes = 5, .hours = hours};
        return std::string(buffer, strhFileTime(buffer, &time, format, ':'));
    };
    EXPECT_EQ(timeAt(0, Time24Hours), "00:05:58");
    EXPECT_EQ(timeAt(0, Time12Hours), "12:05:58 AM");
    EXPECT_EQ(timeAt(11, Time12Hours), "11:05:58 AM");
    EXPECT_EQ(timeAt(12, Time12Hours), "12:05:58 PM");

    // The profile supplies the afternoon suffix, of which eight characters are kept. The entry
    // changes what later calls print, so the check for PM has to come first.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "PM_National", "s2359", "nachmittags"));
    EXPECT_EQ(timeAt(13, Time12Hours), "01:05:58 nachmitt");
}

TEST(Strh, HexDump)
{
    // The length is passed because the data contains a zero byte. A row holds eight bytes; the
    // second has two and is padded so that its text column lines up. The bytes 00, 7F and FF
    // appear as dots.
    EXPECT_EQ(taken(strhHexDump("Dorvak \0\x7F\xFF", 10, 1)), "0000:   44 6F 72 76 61 6B 20 00   Dorvak . \n"
                                                              "0008:   7F FF                     ..       \n");
    EXPECT_EQ(strhHexDump("", 0, 0), nullptr);
}

TEST(Strh, FileNamePatterns)
{
    // With these flags together, wildcards match neither a slash nor a period that begins a path
    // component. MatchPosix alone lets *b match a/.b.
    constexpr ULONG Shell = MatchPosix | MatchPathName | MatchPeriod;
    const struct {
        PCSZ pattern, name;
        // MatchPathPrefix accepts a name that continues with a new component: a fits a\b but not
        // ab. In a POSIX set a leading ] and a trailing dash stand for themselves, and a bracket
        // that never closes is plain text.
        ULONG flags, result;
    } cases[] = {
        {"c:\\*.txt", "C:/A.B.TXT", MatchOs2 | MatchIgnoreCase, NameMatches},
        {"c:a", "C:a", MatchOs2, NameDiffers},
        {"*", "C:a", MatchOs2, NameDiffers},
        {"*", "ab:c", MatchOs2, NameMatchError},
        {"a", "a", 3, NameMatchError},
        {"*", "a.b", MatchOs2, NameMatches},
        {"*", "a.b", MatchDos, NameDiffers},
        {"*", "a\\b", MatchOs2, NameDiffers},
        {"*.*\\b", "a\\b", MatchDos, NameMatches},
        {"*.", "a", MatchOs2, NameMatches},
        {"*.", "a.b", MatchOs2, NameDiffers},
        {"a??.c?", "ab.c", MatchOs2, NameMatches},
        {"a?b", "ab", MatchOs2, NameDiffers},
        {"*\\\\s", "\\\\s", MatchOs2, NameDiffers},
        {"//s", "\\/s", MatchOs2, NameMatches},
        {"a", "a\\b", MatchOs2 | MatchPathPrefix, NameMatches},
        {"a", "ab", MatchOs2 | MatchPathPrefix, NameDiffers},
        {"a\\", "a", MatchOs2 | MatchPathPrefix, NameMatches},
        {"a\\", "a\\b", MatchOs2 | MatchPathPrefix, NameMatches},
        {"a\\", "a", MatchOs2, NameDiffers},
        {"*b", "a/.b", MatchPosix, NameMatches},
        {"a?b", "a/b", Shell, NameDiffers},
        {"a/*.b", "a/.b", Shell, NameDiffers},
        {"a/.*", "a/.b", Shell, NameMatches},
        {"a", "a/b", MatchPathPrefix, NameMatches},
        {"*", "//a", MatchPosix, NameDiffers},
        {"\\//*", "//a", MatchPosix, NameMatches},
        {"[]a-c][!x-][^y]", "]wz", MatchPosix, NameMatches},
        {"[!x-]", "-", MatchPosix, NameDiffers},
        {"[a-c]", "B", MatchIgnoreCase, NameMatches},
        {"[a", "[a", MatchPosix, NameMatches},
        {"\\*\\a", "*a", MatchPosix, NameMatches},
        {"\\*", "b", MatchPosix, NameDiffers},
        {"\\*", "\\b", MatchNoEscape, NameMatches},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", MatchOs2,
         NameDiffers},
    };
    // The last case has many stars and no b in the name. Retrying every combination of star
    // lengths would take exponential time, so the matcher has to limit how far it backtracks.
    for (const auto& c : cases)
        EXPECT_EQ(strhMatchFileName(c.pattern, c.name, c.flags), c.result) << c.pattern << " on " << c.name;
}

} // namespace
