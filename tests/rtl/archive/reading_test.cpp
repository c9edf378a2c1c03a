/*
 * Feeds the archive reader good, damaged, hostile and truncated images and checks error codes,
 * callback reports and the files left in C:\OUT. The ArchiveReading tests mostly patch the bytes
 * of a good image, then open or walk it through errorOf and forAllFiles. The ArchiveExtraction
 * tests unpack over existing files and steer the callback through answer. A rule runs through both
 * groups: a file that cannot be unpacked in full leaves the old one in place.
 */
#include "tests/rtl/archive/fixture.h"

#include <csignal>

using namespace fixture;
using test::Tree;

namespace {

int errorOf(const std::string& bytes)
{
    test::writeFile(Archive, bytes);
    DVArchive archive;
    const int opened = archive.open(Archive, ARCMODE_READ);
    // Holds open to returning 1 exactly when lastError is 0.
    EXPECT_EQ(opened, archive.lastError == 0);
    return archive.lastError;
}

// Appends to the string whose address is passed as the user value. Returning 0 lets the walk go on
// to the next file.
int collectName(DVFileHeader* header, USERVALUE names)
{
    *reinterpret_cast<std::string*>(names) += header->name;
    return 0;
}

TEST(ArchiveReading, Percentages)
{
    // Results are rounded to the nearest percent, a total of zero gives 0, and the large pairs
    // would overflow if multiplied by 100 in 32 bits.
    const std::tuple<LONG, LONG, short> cases[] = {
        {1, 3, 33}, {2, 3, 67}, {5, 0, 0}, {2'000'000'000, 2'000'000'000, 100}, {INT32_MAX, INT32_MAX, 100},
    };
    for (const auto& [part, total, percent] : cases)
        EXPECT_EQ(DVArchive::CalcPercentage(part, total), percent);
}

TEST(ArchiveReading, FindsTheHeaderBehindAPrefix)
{
    // The signature starts at offset 199,999 here and is still found. One more byte of prefix
    // moves it to 200,000, which is too far.
    Image image{{{{"a", "1"}}}, "script", "", std::string(199'999, 'x'), "extra"};
    EXPECT_EQ(unpack(image), 1);
    EXPECT_EQ(output(), (Tree{{"a", "1"}}));

    image.prefix += 'x';
    EXPECT_EQ(errorOf(image.bytes()), ARCERR_NOSIGNATURE);

    test::writeFile(Archive, Image{{{{"a", "1"}}}}.bytes());
    DVArchive withoutScript;
    ASSERT_EQ(withoutScript.open(Archive, ARCMODE_READ), 1);
    EXPECT_EQ(withoutScript.getScript(), nullptr);

    DVArchive missing;
    EXPECT_EQ(missing.open("none.dvk", ARCMODE_READ), 0);
    EXPECT_EQ(missing.lastError, ARCERR_OPEN);
}

TEST(ArchiveReading, ImpossibleHeaderFieldsFailCleanly)
{
    const std::string good = Image{{{{"a", "1"}}}, "some script"}.bytes();
    // Counts back from the end: the image closes with one package entry, one file header and a
    // single byte of data.
    const std::size_t pack = good.size() - 1 - sizeof(DVFileHeader) - sizeof(DVPackHeader);
    // An error of 0 means that the archive opens all the same, as with revision 0 or an extended
    // length of -1. Text that fills its field to the end leaves no room for the closing NUL and
    // counts as damage. The script really unpacks to 12 bytes with its NUL, so a length of 5 is a
    // script error, as is a packed length of 20, which cuts the stream short.
    const struct {
        std::size_t offset;
        std::string bytes;
        int error;
    } cases[] = {
        {offsetof(DVArcHeader, formatRevision), s16(0), 0},
        {offsetof(DVArcHeader, formatRevision), s16(4), ARCERR_REVISION},
        {offsetof(DVArcHeader, basePath), std::string(256, 'x'), ARCERR_DAMAGED},
        {offsetof(DVArcHeader, appName), std::string(64, 'x'), ARCERR_DAMAGED},
        {offsetof(DVArcHeader, packCount), s16(-1), ARCERR_DAMAGED},
        {offsetof(DVArcHeader, packCount), s16(INT16_MAX), ARCERR_DAMAGED},
        {offsetof(DVArcHeader, scriptLength), s16(-1), ARCERR_DAMAGED},
        {offsetof(DVArcHeader, scriptLength), s16(5), ARCERR_SCRIPT},
        {offsetof(DVArcHeader, scriptCompLength), s16(20), ARCERR_SCRIPT},
        {offsetof(DVArcHeader, extendedLength), s32(-1), 0},
        {offsetof(DVArcHeader, extendedLength), s32(INT32_MAX), ARCERR_DAMAGED},
        {pack + offsetof(DVPackHeader, fileCount), s16(-1), ARCERR_DAMAGED},
        {pack + offsetof(DVPackHeader, offset), s32(-1), ARCERR_DAMAGED},
        {pack + offsetof(DVPackHeader, name), std::string(32, 'x'), ARCERR_DAMAGED},
    };
    // Patches a fresh copy of the good bytes, so that the damage of one case does not carry into
    // the next.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(std::string(good).replace(c.offset, c.bytes.size(), c.bytes)), c.error) << c.offset;
}

TEST(ArchiveReading, ADamagedFileHeaderEndsItsPackage)
{
    const std::string good = Image{{{{"a", "1"}, {"b", "2"}}}}.bytes();
    // The last file header, that of "b", is followed by its one byte of data.
    const std::size_t second = good.size() - 1 - sizeof(DVFileHeader);
    const auto name = [](const std::string& text) { return std::pair(offsetof(DVFileHeader, name), text); };
    // A packed size of minus one header would lead from the end of this header back to its start,
    // so a reader that followed it would loop for ever. The name "\\" replaces just the "b" and
    // leaves nothing once leading separators are dropped.
    const std::pair<std::size_t, std::string> cases[] = {
        {offsetof(DVFileHeader, magic), "xx"},
        {offsetof(DVFileHeader, compSize), s32(-sizeof(DVFileHeader))},
        {offsetof(DVFileHeader, origSize), s32(-1)},
        name(std::string(256, 'x')),
        name("\\"),
    };
    for (const auto& [offset, bytes] : cases) {
        test::writeFile(Archive, std::string(good).replace(second + offset, bytes.size(), bytes));
        DVArchive archive;
        ASSERT_EQ(archive.open(Archive, ARCMODE_READ), 1);
        std::string names;
        // The walk hands over "a" before it meets the damage, and -1 tells this from a walk that
        // reached the end.
        EXPECT_EQ(archive.forAllFiles(&archive.getPackList()->front(), collectName, USERVALUE(&names)), -1);
        EXPECT_EQ(names, "a");

        EXPECT_EQ(unpack(), 0) << bytes;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].starts_with("7/-99"));
        EXPECT_EQ(output(), (Tree{{"a", "1"}}));
    }
}

TEST(ArchiveReading, AnUnsafeNameEndsItsPackageAndIsNamed)
{
    // Besides the archive and the output, the drive holds only the system's own files.
    const auto strays = [] {
        std::vector<std::string> found;
        for (const auto& [path, content] : test::readTree("C:\\"))
            if (!path.starts_with("ARC\\") && !path.starts_with("OUT\\") && !path.starts_with("OS2\\") &&
                path != "CONFIG.SYS")
                found.push_back(path);
        return found;
    };
    // shown is the name as the failure text prints it: control bytes appear as hex in angle
    // brackets, while \xE9 stays as it is. In the last case the base path "sub\\." and the name
    // ".\\x" join to "sub\\..\\x", so the check has to look at the joined path and not at the name
    // alone.
    const struct {
        std::string name, shown, basePath;
    } cases[] = {
        {"..\\escape.txt", "..\\escape.txt"},
        {"a\\..\\..\\x", "a\\..\\..\\x"},
        {"sub/../../evil", "sub/../../evil"},
        {"..", ".."},
        {"C:\\x", "C:\\x"},
        {"C:x", "C:x"},
        {"\\..\\x", "\\..\\x"},
        {"/C:x", "/C:x"},
        {"..\\\x1B[2J\x7F\x10\xE9", "..\\<1B>[2J<7F><10>\xE9"},
        // Each is harmless alone, but no separator comes between them.
        {".\\x", ".\\x", "sub\\."},
    };
    for (const auto& c : cases) {
        // "a" comes before the bad name and is unpacked; "c" comes after it and must not appear.
        test::writeFile(Archive, Image{{{{"a", "1"}, {c.name, "2"}, {"c", "3"}}}, "", c.basePath}.bytes());
        const std::string failure = "The archive holds a file whose name would leave the target directory: " + c.shown;

        EXPECT_EQ(unpack(), 0) << c.shown;
        // The callback gets the name with its raw bytes, unlike the text of lastFailure.
        EXPECT_EQ(events, Events{"7/" + std::to_string(ARCVAL_UNSAFENAME) + ' ' + c.name});
        EXPECT_EQ(output(), (Tree{{c.basePath + "a", "1"}})) << c.shown;
        EXPECT_EQ(strays(), std::vector<std::string>{}) << c.shown;

        DVArchive archive;
        ASSERT_EQ(archive.open(Archive, ARCMODE_READ), 1);
        std::string names;
        EXPECT_EQ(archive.forAllFiles(&archive.getPackList()->front(), collectName, USERVALUE(&names)), -1);
        EXPECT_EQ(archive.lastFailure(), failure);
        // No callback is set on this archive, so the failure has to be noticed without one.
        EXPECT_EQ(archive.unpack(1), 0);
        EXPECT_EQ(archive.lastFailure(), failure);
        // The output is compared as a whole, and an "a" left from an empty base path would spoil
        // the case that expects "sub\\.a".
        std::filesystem::remove_all(test::hostPath("C:\\OUT"));
    }
}

TEST(ArchiveReading, AnArchiveCutOffAnywhereIsNoticedAndHarmsNothing)
{
    const std::string text(500, 't');
    const std::string whole = Image{{{compressed("a", text), {"b", "stored"}}}, "script", "", "", "extra"}.bytes();
    // The loop stops short of the full size, so at least the last byte of "b" is missing each time
    // and "b" must stay old. "a" may be new once its data lies wholly before the cut, but a
    // mixture is not allowed.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // Written again for each length, because a round may have replaced "a".
        test::writeFile("C:\\OUT\\a", "old");
        test::writeFile("C:\\OUT\\b", "old");
        test::writeFile(Archive, whole.substr(0, length));

        ASSERT_TRUE(unpack() != 1 || !events.empty()) << length;
        const Tree found = output();
        ASSERT_TRUE(found == (Tree{{"a", "old"}, {"b", "old"}}) || found == (Tree{{"a", text}, {"b", "old"}}))
            << length;
    }
}

TEST(ArchiveExtraction, HonoursTheBasePathAndRestoresTimes)
{
    // Base path and name come to 201 + 250 = 451 characters, though each fits its own field of
    // 256.
    const std::string deep = std::string(200, 'd') + '\\', name = std::string(250, 'n');
    // Leading separators are dropped and slashes become backslashes, so the first name ends up as
    // x\y\z. A bzip2 member without data is valid when its unpacked size is 0.
    EXPECT_EQ(unpack({{{{"\\/x/y\\z", "1"}, {"empty", "", ARCMETHOD_BZIP2}, {name, "2"}}}, "", deep}), 1);
    EXPECT_EQ(output(), (Tree{{deep + "x\\y\\z", "1"}, {deep + "empty", ""}, {deep + name, "2"}}));

    FILESTATUS status{};
    // The relative path works because unpack has made C:\OUT the current directory.
    DosQueryPathInfo((deep + name).c_str(), &status);
    EXPECT_EQ(status.lastWrite, Time);

    // The archive has one package, so number 2 fails without a report.
    EXPECT_EQ(unpack(2), 0);
    EXPECT_EQ(events, Events{});
    // The base path "." and the name ".\\evil" join to "..\\evil", which would leave the target.
    EXPECT_EQ(unpack({{{{".\\evil", "1"}}}, "", "."}), 0);
}

TEST(ArchiveExtraction, BadDataLeavesTheOldFileAndGoesOn)
{
    const std::string text(100'000, 't'), stream = bzip2(text);
    // Codes of libbz2 serve for stored data as well: "stored" has 6 bytes, so a claimed 7 ends too
    // early and a claimed 5 is a data error. For packed data, too large a claim gives the same
    // early end, too small a claim is a data error, and bytes after the stream are a sequence
    // error.
    const std::pair<Member, int> cases[] = {
        {{"f", stream.substr(0, stream.size() - 5), ARCMETHOD_BZIP2, text.size()}, BZ_UNEXPECTED_EOF},
        {{"f", "", ARCMETHOD_BZIP2, 1}, BZ_UNEXPECTED_EOF},
        {{"f", "no stream", ARCMETHOD_BZIP2}, BZ_DATA_ERROR_MAGIC},
        {{"f", stream, ARCMETHOD_BZIP2, text.size() + 1}, BZ_UNEXPECTED_EOF},
        {{"f", stream, ARCMETHOD_BZIP2, 10}, BZ_DATA_ERROR},
        {{"f", stream + "more", ARCMETHOD_BZIP2, text.size()}, BZ_SEQUENCE_ERROR},
        {{"f", "stored", ARCMETHOD_STORED, 7}, BZ_UNEXPECTED_EOF},
        {{"f", "stored", ARCMETHOD_STORED, 5}, BZ_DATA_ERROR},
    };
    test::writeFile("C:\\OUT\\f", "old");
    for (const auto& [member, code] : cases) {
        EXPECT_EQ(unpack({{{member, {"next", "1"}}}}), 1);
        // The data error comes first, then the question what to do, which record answers with
        // ignore by default. That is why "next" is still unpacked.
        EXPECT_EQ(events, (Events{"7/" + std::to_string(code) + " f", "5/3 f"}));
        EXPECT_EQ(output(), (Tree{{"f", "old"}, {"next", "1"}}));
    }

    // Method 2 fails the unpack at once instead of being skipped like bad data.
    EXPECT_EQ(unpack({{{{"f", "data", 2}}}}), 0);
    EXPECT_EQ(test::readFile("C:\\OUT\\f"), "old");
}

TEST(ArchiveExtraction, AFailedWriteCanBeRetriedAbortedOrIgnored)
{
    // Noise hardly shrinks, so both the packed and the stored member unpack to more than the
    // 50,000 bytes allowed below.
    const std::string content = test::noise(100'000);
    const Tree old{{"f", "old"}, {"next", "old"}};
    for (const Member& member : {compressed("f", content), Member{"f", content}}) {
        for (const int reply : {ARCREPLY_RETRY, ARCREPLY_ABORT, ARCREPLY_IGNORE}) {
            const bool retried = reply == ARCREPLY_RETRY;
            test::writeFile(Archive, Image{{{member, {"next", "1"}}}}.bytes());
            test::writeFile("C:\\OUT\\f", "old");
            test::writeFile("C:\\OUT\\next", "old");
            os2::File lock;
            // Set after the archive is written, since the archive itself is larger than the limit.
            std::optional<FullDisk> full(std::in_place, 50'000);

            // The first attempt meets a full disk, a second one a locked file, and a third gets through.
            answer = [&](short action, short value) {
                if (action != ARCCB_WRITEERROR || value != ARCASK_ABORTRETRYIGNORE)
                    return ARCREPLY_EXTRACT;
                // By the time the question is asked, the partial output must be gone from C:\OUT.
                EXPECT_TRUE(output() == old);
                // full still holds a value at the first question, so a retry then finds "f"
                // locked. At the second question it is empty, the lock is released and the third
                // attempt succeeds.
                if (retried && full)
                    lock.open("f");
                else
                    lock.close();
                full.reset();
                return reply;
            };
            EXPECT_EQ(unpack(), 1);
            EXPECT_EQ(events, Events(retried ? 2 : 1, "5/3 f")) << member.method << ' ' << reply;
            // Abort and ignore end alike here: "f" keeps its old content and the package goes on
            // with "next".
            EXPECT_TRUE(output() == (Tree{{"f", retried ? content : "old"}, {"next", "1"}}));
        }
    }
}

TEST(ArchiveExtraction, SkippingCreatesOnlyDirectories)
{
    answer = [](short, short) { return ARCREPLY_SKIP; };
    EXPECT_EQ(unpack({{{{"sub\\dir\\f", "1"}, {"g", "2"}}}}), 1);
    EXPECT_EQ(output(), Tree{});
    // The tree compared above lists files alone, so the directory needs a check of its own.
    EXPECT_TRUE(test::exists("C:\\OUT\\sub\\dir"));
}

TEST(ArchiveExtraction, ACancelOrAKillHalfWayLeavesTheOldFile)
{
    struct Cancelled {};
    test::writeFile("C:\\OUT\\f", "old");
    test::writeFile(Archive, Image{{{{"f", test::noise(100'000)}}}}.bytes());
    // Calls stop from inside the progress callback once progress passes 50, when the new content
    // is not yet complete.
    const auto halfWay = [](std::function<void()> stop) {
        answer = [=](short action, short value) {
            if (action == ARCCB_PROGRESS && value > 50)
                stop();
            return ARCREPLY_EXTRACT;
        };
        return unpack();
    };

    // The exception passes through the library to the test, and the whole tree is compared, so no
    // partial file may stay behind.
    EXPECT_THROW(halfWay([] { throw Cancelled(); }), Cancelled);
    EXPECT_EQ(output(), (Tree{{"f", "old"}}));
    // Runs in a child process, as the signal would end the test program too. No cleanup can run
    // after SIGKILL, so the check covers "f" and not the rest of the directory.
    EXPECT_EQ(test::Process([&] { return halfWay([] { std::raise(SIGKILL); }); }).wait().exitCode, -SIGKILL);
    EXPECT_EQ(test::readFile("C:\\OUT\\f"), "old");
}

} // namespace
