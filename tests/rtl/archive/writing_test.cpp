/*
 * Writes archives through DVArchive and checks them byte for byte against fixture images, by
 * listing them, or by unpacking them again. Sources come from makeSource, and write opens the
 * archive, runs a test's steps on it and returns the result of close, where a failed step shows
 * up. Opening an existing archive for writing updates it. Several tests compare the whole of
 * C:\ARC, so a failure must neither alter the old archive nor leave another file beside it.
 */
#include "tests/rtl/archive/fixture.h"

#include "rtl/archive/check_value.h"

namespace fs = std::filesystem;
using namespace fixture;
using test::Tree;

namespace {

using Steps = std::function<void(DVArchive&)>;

/// Makes a source file with the fixtures' time and returns its time of creation.
std::time_t makeSource(const std::string& path, const std::string& content, std::time_t time = Time)
{
    // Reads the status back before changing it, so that the creation time set by the system is
    // kept and can be returned for the expected image.
    test::writeFile(path, content);
    FILESTATUS status{};
    DosQueryPathInfo(path.c_str(), &status);
    status.lastWrite = time;
    DosSetPathInfo(path.c_str(), &status);
    return status.creation;
}

// The callback is set after open, so a failure to open shows in lastFailure and not in events.
bool write(const Steps& steps)
{
    events.clear();
    DosCreateDir("C:\\ARC");
    DVArchive archive;
    EXPECT_EQ(archive.open(Archive, ARCMODE_WRITE), 1) << archive.lastFailure();
    archive.setCallbackFunc(record);
    steps(archive);
    return archive.close();
}

std::string listing()
{
    DVArchive archive;
    EXPECT_EQ(archive.open(Archive, ARCMODE_READ), 1);
    std::string text;
    // Puts the package number before the name, as in "1a 3b ".
    for (const DVFile& file : *archive.getFileList())
        text += std::to_string(file.package) + file.name + ' ';
    return text;
}

TEST(ArchiveWriting, IsExactToTheByte)
{
    static_assert(crcTable[1] == 0x743BF096 && crcTable[128] == 0xEBD88320);
    static_assert(updateCheckValue(InitialCheckValue, "abc") == 0x26384D1D);
    // Repeated text is stored packed, while noise that bzip2 cannot shrink is expected as a plain
    // stored member.
    const std::string text(70'000, 't'), random = test::noise(30'000);
    Member first = compressed("sub\\text", text), empty{"empty", "", ARCMETHOD_BZIP2}, stored{"random", random};
    // The packed members carry a check value; the stored one keeps 0. With no data to work on, the
    // empty file has the initial value.
    first.crc = updateCheckValue(InitialCheckValue, text);
    empty.crc = InitialCheckValue;
    first.creation = makeSource("C:\\1", text);
    empty.creation = makeSource("C:\\2", "");
    stored.creation = makeSource("C:\\3", random);

    ASSERT_TRUE(write([](DVArchive& archive) {
        archive.setArcHeader({.basePath = "C:\\APPS"});
        // Packages and files are given out of order, but the archive must hold them by package
        // number. Package 3 has no files and is left out, and the base path gains its closing
        // backslash.
        archive.setPackage(3, "without files");
        archive.setPackage(1, "P");
        archive.setPackage(2, "P");
        archive.add("3", "random", 2);
        archive.add("1", "sub\\text", 1);
        archive.add("2", "empty", 1);
        archive.setScript("the script");
    }));
    EXPECT_TRUE(test::readFile(Archive) == (Image{{{first, empty}, {stored}}, "the script", "C:\\APPS\\"}.bytes()));
}

TEST(ArchiveWriting, TheLongestScriptAndOneThatDoesNotCompressReadBack)
{
    std::string random = test::noise(20'000);
    // setScript takes a C string, which would end at the first NUL.
    std::ranges::replace(random, '\0', 'x');
    // With its NUL, the longest script takes 32,767 bytes, the largest value of a SHORT.
    for (const std::string& script : {std::string(32'766, 's'), random}) {
        ASSERT_TRUE(write([&](DVArchive& archive) { archive.setScript(script.c_str()); }));
        DVArchive archive;
        ASSERT_EQ(archive.open(Archive, ARCMODE_READ), 1);
        EXPECT_TRUE(archive.getScript() == script);
    }
}

TEST(ArchiveWriting, AnUpdateReplacesRemovesAndKeepsTheRest)
{
    const std::vector<Member> files = {{"a", "old"}, {"b", "old"}, {"Sub\\c", "old"}, {"d", "old"}};
    test::writeFile(Archive, Image{{files, {{"gone", "old"}}, files}, "script", "", "prefix", "extra"}.bytes());
    makeSource("C:\\new", "new");

    ASSERT_TRUE(write([](DVArchive& archive) {
        archive.remove("b", 1);
        archive.remove("gone", 2);
        // Matches "Sub\\c" in package 3 although case and separator differ. The same name in
        // package 1 is untouched.
        archive.add("new", "SUB/C", 3);
    }));
    // The new file comes first in its package, before those that were kept. Package 3 keeps its
    // number although package 2 has lost its one file.
    EXPECT_EQ(listing(), "1a 1Sub\\c 1d 3SUB/C 3a 3b 3d ");
    EXPECT_EQ(unpack(3), 1);
    EXPECT_EQ(output(), (Tree{{"a", "old"}, {"b", "old"}, {"SUB\\C", "new"}, {"d", "old"}}));

    const Tree directory = test::readTree("C:\\ARC");
    ASSERT_EQ(directory.size(), 1u);
    // The packed script and the extra data must still follow each other directly after the update.
    EXPECT_NE(directory.begin()->second.find(bzip2(std::string("script") + '\0', 1) + "extra"), std::string::npos);
}

TEST(ArchiveWriting, AFailureIsReportedAndChangesNothing)
{
    makeSource("C:\\small", "");
    makeSource("C:\\large", test::noise(50'000));
    // This time is past 2,147,483,647, the last that fits the signed 32-bit field.
    makeSource("C:\\late", "", 3'000'000'000);
    makeSource("C:\\huge", "");
    // Grows the file to 2,147,483,648 bytes, one more than a signed 32-bit size can hold.
    fs::resize_file(test::hostPath("C:\\huge"), 1ull << 31);
    std::optional<FullDisk> full;

    const std::string longName(256, 'n');
    // Pairs the one expected report with the step that causes it. The 32-character package name
    // and the 32,767-character script each lack room for the closing NUL by one byte. The long
    // file name is reported with 255 characters, as many as its field holds beside the NUL. A
    // limit of 100 bytes is too small even for the headers of an archive without files.
    const std::pair<std::string, Steps> cases[] = {
        {"6/1 f", [](DVArchive& a) { a.add("missing", "f", 1); }},
        {"5/1 f", [](DVArchive& a) { a.add("huge", "f", 1); }},
        {"5/1 f", [](DVArchive& a) { a.add("late", "f", 1); }},
        {"5/1 ..\\f", [](DVArchive& a) { a.add("small", "..\\f", 1); }},
        {"5/1 " + longName.substr(1), [&](DVArchive& a) { a.add("small", longName.c_str(), 1); }},
        {"5/1 -", [](DVArchive& a) { a.setPackage(1, std::string(32, 'p').c_str()); }},
        {"5/1 -", [](DVArchive& a) { a.setScript(std::string(32'767, 's').c_str()); }},
        {"5/1 -", [](DVArchive& a) { a.setPackage(3, "P"), a.add("small", "f", 2); }},
        {"5/1 -", [](DVArchive& a) { a.add("small", "f", 2); }},
        {"5/1 -", [&](DVArchive&) { full.emplace(100); }},
        {"5/1 f", [&](DVArchive& a) { full.emplace(20'000), a.add("large", "f", 1); }},
    };
    for (const bool updating : {false, true}) {
        if (updating)
            test::writeFile(Archive, Image{{{{"a", "old"}}}}.bytes());
        const Tree before = test::readTree("C:\\ARC");
        for (const auto& c : cases) {
            // Package 1 is set up first because adding to a package that was not set is itself a
            // failure.
            const bool written = write([&](DVArchive& archive) { archive.setPackage(1, "P"), c.second(archive); });
            // The limit has to last until close has run, and must be gone before the next case.
            full.reset();
            EXPECT_FALSE(written) << c.first;
            EXPECT_EQ(events, Events{c.first});
            EXPECT_TRUE(test::readTree("C:\\ARC") == before) << c.first;
        }
        write([](DVArchive& archive) { archive.closeAbort(); });
        EXPECT_TRUE(test::readTree("C:\\ARC") == before);
    }
}

TEST(ArchiveWriting, APackageHoldsAtMost32767Files)
{
    // The count is a SHORT, so 32,767 is the most it can say. An update without changes still
    // succeeds at that number, and one file more makes it fail.
    test::writeFile(Archive, Image{{std::vector<Member>(INT16_MAX, {"a", ""})}}.bytes());
    makeSource("C:\\new", "");
    EXPECT_TRUE(write([](DVArchive&) {}));
    EXPECT_FALSE(write([](DVArchive& archive) { archive.add("new", "b", 1); }));
}

TEST(ArchiveWriting, AFailedReplacementIsReported)
{
    test::writeFile(Archive, Image{}.bytes());
    EXPECT_FALSE(write([](DVArchive&) {
        // The steps run between open and close, so close finds a directory where the archive was
        // and cannot put the new file there.
        fs::remove(test::hostPath(Archive));
        fs::create_directory(test::hostPath(Archive));
    }));
    EXPECT_EQ(events, Events{"5/1 -"});
    EXPECT_EQ(test::readTree("C:\\ARC"), Tree{});
}

TEST(ArchiveWriting, WhatIsNotASoundArchiveIsNeverOverwritten)
{
    const std::string good = Image{{{{"a", "1"}, {"b", "data"}}}}.bytes();
    // A text, an archive without its last byte, and one cut inside the header of "b", which spans
    // bytes 866 to 1150.
    for (const std::string& bytes : {std::string("a letter"), good.substr(0, good.size() - 1), good.substr(0, 900)}) {
        test::writeFile(Archive, bytes);
        DVArchive archive;
        // Either open or close may refuse; what counts is that the file stays as it was.
        EXPECT_FALSE(archive.open(Archive, ARCMODE_WRITE) && archive.close());
        EXPECT_EQ(test::readTree("C:\\ARC"), (Tree{{"a.dvk", bytes}}));
    }
}

} // namespace
