/*
 * Writes extended attributes to files and reads them back by index, by name and as a chain, then
 * takes apart multi-valued records in memory. The file tests share a fixture that keeps one file
 * open, so that calls by handle and calls by path can be mixed on it. Expected values are spelled
 * out as bytes: 16-bit words with the low byte first, then the text.
 */
#include "rtl/helpers/data/ea.h"
#include "rtl/helpers/heap.h"
#include "tests/support/system.h"

#include <os2/files.h>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

constexpr PCSZ Path = "C:\\FILE";

struct FreeRecord {
    void operator()(EARECORD* record) const { eaFreeRecord(record); }
};
using Record = std::unique_ptr<EARECORD, FreeRecord>;

// Returns the raw value with its type and length words; embedded zeros survive because the length
// is passed along.
std::string valueOf(const Record& record)
{
    return record ? std::string(reinterpret_cast<const char*>(record->value), record->valueLength) : "no record";
}

class Ea : public testing::Test {
protected:
    void SetUp() override
    {
        // OPEN_SHARE_DENYNONE lets the calls that take a path open the file while this handle is
        // held.
        ASSERT_EQ(m_file.open(Path, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE), NO_ERROR);
    }

    os2::File m_file;
};

TEST_F(Ea, RecordsAreReadByIndexByNameAndAsAChain)
{
    const Record first(eaMakeAscii("First", "one"));
    const Record second(eaMakeAscii("SECOND", "two"));
    second->flags = FEA_NEEDEA;
    EXPECT_EQ(eaReadAllByPath(Path), nullptr);
    ASSERT_EQ(eaWriteByPath(Path, first.get()), NO_ERROR);
    ASSERT_EQ(eaWriteByHandle(m_file.handle(), second.get()), NO_ERROR);

    EXPECT_EQ(valueOf(Record(eaReadIndexByPath(Path, 1))), "\xFD\xFF\3\0one"s);
    EXPECT_EQ(heap::take(eaAsciiText(Record(eaReadNamedByHandle(m_file.handle(), "SECOND")).get())), "two");
    // Indexes start at 1, so with two attributes both 0 and 3 are out of range. The name lookup
    // below distinguishes case.
    EXPECT_EQ(eaReadIndexByPath(Path, 0), nullptr);
    EXPECT_EQ(eaReadIndexByHandle(m_file.handle(), 3), nullptr);
    EXPECT_EQ(eaReadNamedByPath(Path, "FIRST"), nullptr);

    test::writeFile("C:\\COPY", "");
    EACHAIN* const chain = eaReadAllByHandle(m_file.handle());
    EXPECT_EQ(eaWriteAllByPath("C:\\COPY", chain), NO_ERROR);
    eaFreeChain(chain);
    EXPECT_EQ(eaDeleteByPath("C:\\COPY", "First"), NO_ERROR);
    EXPECT_EQ(Record(eaReadIndexByPath("C:\\COPY", 1))->flags, FEA_NEEDEA);
    // Only SECOND is left: 9 bytes for the entry apart from its name and value, 6 for the name,
    // and 7 for the value, which is 4 bytes of type and length plus "two".
    EXPECT_EQ(eaSizeAll("C:\\COPY"), 9u + 6 + 7);
}

TEST_F(Ea, TextIsStoredAsOneEntryAndReadWithItsSize)
{
    char buffer[4] = "old";
    ULONG size = sizeof buffer;
    // On a file that has no attributes yet, the read succeeds and empties the buffer.
    EXPECT_EQ(eaReadTextByPath(Path, "TEXT", buffer, &size), NO_ERROR);
    EXPECT_STREQ(buffer, "");

    ASSERT_EQ(eaWriteTextByHandle(m_file.handle(), "TEXT", "abc"), NO_ERROR);
    // A multi-valued record with code page 0 and one entry: type 0xFFFD, length 3, the text, and
    // two zero bytes that the length does not count.
    EXPECT_EQ(valueOf(Record(eaReadNamedByPath(Path, "TEXT"))), "\xDF\xFF\0\0\1\0\xFD\xFF\3\0abc\0\0"s);
    // The text is longer than a 16-bit length can express. The refused write must leave "abc" in
    // place for the reads below.
    EXPECT_EQ(eaWriteTextByHandle(m_file.handle(), "TEXT", std::string(0x10001, 'x').c_str()), ERROR_EA_LIST_TOO_LONG);
    // A size of 0 asks how much room is needed: three characters and the closing null make 4,
    // exactly the size of the buffer.
    size = 0;
    EXPECT_EQ(eaReadTextByPath(Path, "TEXT", nullptr, &size), ERROR_BUFFER_OVERFLOW);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(eaReadTextByPath(Path, "TEXT", buffer, &size), NO_ERROR);
    EXPECT_STREQ(buffer, "abc");

    EXPECT_EQ(eaWriteTextByHandle(m_file.handle(), "TEXT", ""), NO_ERROR);
    EXPECT_EQ(eaReadTextByPath(Path, "TEXT", buffer, &size), ERROR_INVALID_EA_NAME);
    // The first value has a type other than text. The second claims 0x40 bytes of text but holds
    // one.
    for (const auto& noText : {"\xFE\xFF\1\0x"s, "\xFD\xFF\x40\0x"s}) {
        os2::writeExtendedAttribute(Path, {"TEXT", noText});
        EXPECT_EQ(eaReadTextByPath(Path, "TEXT", buffer, &size), ERROR_INVALID_DATA);
    }
}

TEST(EaValues, SplittingKeepsEmptyPiecesAndJoiningDropsThem)
{
    // Splits into "x", "", "y" and "", which makes four entries.
    const Record record(eaMakeMultiAscii("NAME", "x, , y, ", ", ", 850));
    USHORT codePage = 0;
    USHORT type = 0;
    EXPECT_EQ(eaMultiCount(record.get(), &codePage, &type), 4);
    EXPECT_EQ(codePage, 850);
    EXPECT_EQ(type, EAT_MVMT);
    EXPECT_EQ(heap::take(eaMultiJoin(record.get(), "|")), "x|y");
    // 20,000 separators give 20,001 empty pieces. At 4 bytes of type and length for each, they
    // exceed what a 16-bit value length can hold.
    EXPECT_EQ(eaMakeMultiAscii("NAME", std::string(20'000, ',').c_str(), ",", 0), nullptr);
}

TEST(EaValues, WalkingStaysInsideTheValue)
{
    // The first value states one type for all its items, which the item lookup understands but
    // joining does not. Others mix in an entry that is not text, count fewer entries than there
    // are bytes for, claim 7 bytes where one is left, or break off inside the header. An entry
    // that does not fit must end the walk, while those before it still count.
    struct {
        std::string value;
        PCSZ second, joined;
    } cases[] = {
        {"\xDE\xFF\0\0\2\0\xFD\xFF\1\0x\1\0y"s, "y", ""},
        {"\xDF\xFF\0\0\2\0\xFE\xFF\1\0x\xFD\xFF\1\0y"s, "y", "y"},
        {"\xDF\xFF\0\0\2\0\xF9\xFF\1\0x\xFD\xFF\1\0y"s, "none", "y"},
        {"\xDF\xFF\0\0\1\0\xFD\xFF\1\0x\xFD\xFF\1\0y"s, "none", "x"},
        {"\xDF\xFF\0\0\2\0\xFD\xFF\1\0x\xFD\xFF\7\0y"s, "none", "x"},
        {"\xDF\xFF\0"s, "none", ""},
    };
    for (auto& [value, second, joined] : cases) {
        SCOPED_TRACE(testing::PrintToString(value));
        const EARECORD record{.valueLength = static_cast<USHORT>(value.size()),
                              .value = reinterpret_cast<BYTE*>(value.data())};
        USHORT length = 0;
        // Item indexes start at 0 here, so 1 asks for the second entry.
        const BYTE* const item = eaMultiItem(&record, 1, nullptr, nullptr, &length);
        EXPECT_EQ(item ? std::string(item, item + length) : "none", second);
        EXPECT_EQ(heap::take(eaMultiJoin(&record, "|")), joined);
    }
}

} // namespace
