/*
 * Checks the growing string type and the replace function for plain heap strings. The fixture
 * creates an empty string for each test and frees it afterwards, and expect compares text, length
 * and allocated size together. Replacements carry an offset from call to call, which moves behind
 * the inserted text so that repeated calls come to an end.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/text/xstr.h"

#include <gtest/gtest.h>

namespace {

struct Xstr : testing::Test {
    ~Xstr() override { xstrFree(string); }

    void expect(PCSZ text, ULONG allocated) const
    {
        EXPECT_STREQ(string->psz, text);
        EXPECT_EQ(string->ulLength, text ? std::string_view(text).size() : 0) << text;
        EXPECT_EQ(string->cbAllocated, allocated) << text;
    }

    XSTRING* string = xstrCreate(0);
};

TEST_F(Xstr, TheBufferGrowsOnlyByWhatIsMissing)
{
    EXPECT_EQ(xstrcat(string, ""), 0u);
    expect(nullptr, 0);
    // Six bytes hold "abcde" and its terminator, so appending allocates nothing more. The later
    // text of seven characters raises the size to just 8. Copying an empty text gives the buffer
    // up.
    xstrInit(string, 6);
    EXPECT_EQ(xstrcat(string, "abcde"), 5u);
    expect("abcde", 6);

    ULONG offset = 0;
    EXPECT_EQ(xstrrplStrings(string, &offset, "bcd", "-"), 3u);
    expect("a-e", 6);
    EXPECT_EQ(xstrrplStrings(string, &offset, "e", "efghi"), 7u);
    expect("a-efghi", 8);
    EXPECT_EQ(xstrcpy(string, ""), 0u);
    expect(nullptr, 0);
}

TEST_F(Xstr, AnArgumentMayLieInTheStringItself)
{
    // Each argument points into the buffer that is being changed, so it must stay readable until
    // it has been used. The string goes from "abcabc" to "cabc", and replacing its a by the whole
    // string gives "ccabcbc".
    xstrInitCopy(string, "abc");
    xstrcat(string, string->psz);
    xstrcpy(string, string->psz + 2);
    ULONG offset = 0;
    xstrrplStrings(string, &offset, "a", string->psz);
    expect("ccabcbc", 8);
}

TEST_F(Xstr, RepeatedReplacementNeverFindsWhatItInserted)
{
    const struct {
        PCSZ text, search, replacement, result;
    } cases[] = {
        {"banana", "a", "aa", "baanaanaa"},
        {"aabb", "ab", "", "ab"},
        {"xx", "x", nullptr, ""},
        {"a", "", "b", "a"},
    };
    for (const auto& c : cases) {
        PSZ text = strhdup(c.text);
        ULONG offset = 0;
        // If the offset stayed at 0, replacing a by aa would never end. It also keeps the "ab"
        // that forms when the inner pair is cut from "aabb". An empty search text replaces
        // nothing.
        while (strhrpl(&text, &offset, c.search, c.replacement)) {
        }
        EXPECT_EQ(heap::take(text), c.result);
    }
}

TEST_F(Xstr, WordsAreJudgedByWhatStandsBeforeTheOffsetToo)
{
    xstrcpy(string, "cat scat cats cat");
    XSTRING word;
    xstrInitView(&word, "cat");
    ULONG table[SkipTableSize];
    BOOL built = FALSE;
    // From offset 5 the "cat" inside "scat" lies right at the start of the search, but the s
    // before it rules it out. "cats" fails at its end, so the hit is at 14. An offset behind the
    // end gives null.
    const auto findFrom = [&](ULONG offset) { return xstrFindWord(string, offset, &word, table, &built, " ", " "); };
    EXPECT_EQ(findFrom(0), string->psz);
    EXPECT_TRUE(built);
    EXPECT_EQ(findFrom(5), string->psz + 14);
    EXPECT_EQ(findFrom(15), nullptr);
    EXPECT_EQ(findFrom(99), nullptr);
}

} // namespace
