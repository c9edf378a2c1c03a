#include "rtl/helpers/system/slv.h"

#include "tests/rtl/system/reader_fixtures.h"

#include <os2/files.h>
#include <os2/paths.h>

#include <gtest/gtest.h>

using namespace fixture;

namespace {

constexpr PCSZ LevelFile = "C:\\syslevel.app";

class LevelFiles : public testing::Test {
protected:
    LevelFiles()
    {
        // Once the system is there, the drive with the host's files goes: they take long to search.
        DosSetCurrentDir("C:\\");
        std::filesystem::remove(test::systemDirectory() / "Z");
    }

    APIRET open(PCSZ extension, ULONG mode, PCSZ component = nullptr)
    {
        DosClose(m_file);
        return slvOpen(extension, &m_file, mode, component);
    }

    /// The field, or the number of the error.
    std::string query(ULONG field, ULONG size = 80)
    {
        std::string buffer(size, 'x');
        ULONG length = 0;
        const APIRET error = slvQueryField(m_file, field, buffer.data(), size, &length);
        return error ? "error " + std::to_string(error) : buffer.substr(0, length);
    }

    APIRET set(ULONG field, std::string_view value)
    {
        return slvSetField(m_file, field, value.data(), value.size(), nullptr);
    }

    HFILE m_file = NULLHANDLE;
};

TEST_F(LevelFiles, FieldsAreReadAndChangedOneByOne)
{
    test::writeFile(LevelFile, levelFile());
    ASSERT_EQ(open("app", SLV_SEARCH_DIRECTORY), NO_ERROR);
    const std::string fields[] = {"error 87",  "2",       "45",      "3",
                                  "\2",        "XR00002", "XR00001", padded("A long title", 80),
                                  "123456789", "0C",      "error 87"};
    for (ULONG field = 0; field < std::size(fields); ++field)
        EXPECT_EQ(query(field), fields[field]) << field;
    EXPECT_EQ(query(SLV_COMPONENT, 8), "error 122");

    const struct {
        ULONG field;
        PCSZ value;
        APIRET error = NO_ERROR;
    } changes[] = {
        {SLV_MAJOR, "9"},
        {SLV_MINOR, "17"},
        {SLV_REVISION, "8"},
        {SLV_KIND, "K"},
        {SLV_CURRENT_LEVEL, "XR00003"},
        {SLV_CURRENT_LEVEL, "XR00004 and more"},
        {SLV_TITLE, "Short"},
        {SLV_COMPONENT, "987654321"},
        {SLV_TYPE, "other"},
        {SLV_PREVIOUS_LEVEL, "XR00009", ERROR_INVALID_PARAMETER},
        {SLV_MINOR, "x1", ERROR_INVALID_PARAMETER},
        {SLV_CURRENT_LEVEL, "XR", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const auto& change : changes)
        EXPECT_EQ(set(change.field, change.value), change.error) << change.value;
    EXPECT_EQ(test::readFile(LevelFile), levelHeader(40) + "gap" + zeros(2) + "K\x91\7" + zeros(2) +
                                             "XR00004_XR00003_" + padded("Short", 80) + "987654321" + u8(8) +
                                             padded("0C", 6));
}

TEST_F(LevelFiles, CreatingNeverReplacesAFile)
{
    ASSERT_EQ(open("app", SLV_CREATE, "ID"), NO_ERROR);
    EXPECT_EQ(query(SLV_MINOR), "00");
    EXPECT_EQ(open("APP", SLV_CREATE, "OTHER"), ERROR_OPEN_FAILED);
    EXPECT_EQ(test::readFile(LevelFile),
              levelHeader(37) + zeros(2) + u8(15) + zeros(11) + '_' + zeros(7) + '_' + zeros(80) + padded("ID", 16));
}

TEST_F(LevelFiles, SearchesTakeADirectoryBeforeThoseBelowItAndDrivesInTurn)
{
    test::writeFile("C:\\APPS\\A\\SYSLEVEL.APP", levelFile("deep"));
    test::writeFile("C:\\APPS\\SYSLEVEL.APP", levelFile("near"));
    test::writeFile("C:\\SYSLEVEL.APP", "not a level file");
    test::writeFile("D:\\SYSLEVEL.X", levelFile("far"));
    test::writeFile("A:\\SYSLEVEL.APP", levelFile("diskette"));
    std::filesystem::create_directory_symlink("..", test::hostPath("C:\\APPS\\LOOP"));
    const auto found = [&](PCSZ extension, ULONG mode, PCSZ component) {
        const APIRET error = open(extension, mode, component);
        return error ? std::to_string(error) : std::string(query(SLV_COMPONENT).c_str());
    };

    EXPECT_EQ(found("app", 1, nullptr), "near");
    EXPECT_EQ(found(nullptr, 5, "deep"), "deep");
    EXPECT_EQ(found(nullptr, 1, "far"), "2");
    EXPECT_EQ(found(nullptr, 2, "diskette"), "2");
    EXPECT_EQ(found(nullptr, 2, nullptr), "87");
    for (const ULONG mode : {0, 4, 9})
        EXPECT_EQ(found("app", mode, nullptr), "87") << mode;
    DosSetCurrentDir("C:\\APPS\\A");
    EXPECT_EQ(found("app", 1, nullptr), "deep");
    for (const ULONG mode : {2, 3, 6, 7})
        EXPECT_EQ(found(nullptr, mode, "far"), "far") << mode;
    std::string current;
    os2::fullPath(".", current);
    EXPECT_EQ(current, "C:\\");

    const std::string first = std::string("C:\\APPS\\SYSLEVEL.APP") + '\0';
    const std::string all = first + "C:\\APPS\\A\\SYSLEVEL.APP" + '\0' + "D:\\SYSLEVEL.X" + '\0';
    std::string names(first.size() + 20, 'x');
    ULONG size = names.size();
    EXPECT_EQ(slvFindAll(nullptr, nullptr, names.data(), &size), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(names, first + std::string(20, 'x'));
    names.resize(size);
    EXPECT_EQ(slvFindAll(nullptr, nullptr, names.data(), &size), NO_ERROR);
    EXPECT_EQ(names, all);
}

TEST_F(LevelFiles, ADamagedFileIsNeitherReadNorChanged)
{
    for (const std::string& content : {levelFile().substr(0, 35), levelFile().substr(0, 158),
                                       patched(levelFile(), 33, u32(0xFFFFFFF0)), patched(levelFile(), 33, u32(2))}) {
        test::writeFile(LevelFile, content);
        ASSERT_EQ(open("app", SLV_SEARCH_DIRECTORY), NO_ERROR);
        EXPECT_EQ(query(SLV_MAJOR), "error 13");
        EXPECT_EQ(set(SLV_TITLE, "New"), ERROR_INVALID_DATA);
        EXPECT_EQ(test::readFile(LevelFile), content);
    }
}

} // namespace
