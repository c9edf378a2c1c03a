#include "tests/rtl/archive/fixture.h"

namespace fs = std::filesystem;

namespace {

test::Outcome dvktool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), test::binDirectory() / "dvktool");
    return test::run({arguments});
}

auto writeTime(const fs::path& file)
{
    return std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file));
}

TEST(Dvktool, ARealTreeAndALargeBinaryComeBackTheSame)
{
    // Like a real program, the binary is partly compressible, and longer than bzip2's blocks.
    fs::create_directory_symlink("/", test::systemDirectory() / "Z");
    const std::string program = test::readFile("Z:/proc/self/exe");
    std::string binary;
    while (binary.size() < 35'000'000)
        binary += program + test::noise(500'000, binary.size());
    test::writeFile("C:\\large\\program", binary.substr(0, 35'000'000));
    test::writeFile("C:\\script", "script");

    const fs::path sources[] = {CMAKE_DATA_DIR, test::hostPath("C:\\large")};
    const auto packed = dvktool({"pack", "a.dvk", "script", sources[0], sources[1]});
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;

    for (int number : {1, 2}) {
        const fs::path source = sources[number - 1], target = test::hostPath("C:\\out") / std::to_string(number);
        ASSERT_EQ(dvktool({"unpack", "A.DVK", std::to_string(number), target}).exitCode, 0);
        EXPECT_TRUE(test::readTree("Z:" + source.string()) == test::readTree("Z:" + target.string()));
        for (const auto& entry : fs::recursive_directory_iterator(target))
            if (entry.is_regular_file()) {
                ASSERT_EQ(writeTime(entry), writeTime(source / entry.path().lexically_relative(target))) << entry;
            }
    }
    EXPECT_NE(dvktool({"list", "a.dvk"}).output.find("  35000000 "), std::string::npos);
}

TEST(Dvktool, AFailureGivesItsReason)
{
    test::writeFile("C:\\script", "script");
    test::writeFile("C:\\good\\f", "1");
    test::writeFile("C:\\foreign\\文", "1");
    test::writeFile("C:\\blocked\\f\\directory in the way", "1");
    fs::create_directory("empty");
    test::writeFile("C:\\far.dvk", fixture::Image{{{{"f", "1"}}}, "", "..\\"}.bytes());
    test::writeFile("C:\\escape.dvk", fixture::Image{{{{"f", "1"}, {"..\\\x1B[2Jescape.txt", "2"}}}}.bytes());
    ASSERT_EQ(dvktool({"pack", "a.dvk", "script", "good"}).exitCode, 0);

    const std::string Escape =
        "dvktool: The archive holds a file whose name would leave the target directory: ..\\<1B>[2Jescape.txt\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"pack", "b.dvk", "script"}, "usage"},
        {{"pack", "b.dvk", "script", "good", "empty"}, "empty holds no files"},
        {{"pack", "b.dvk", "script", "foreign"}, "foreign\\? cannot be read"},
        {{"pack", "文.dvk", "script", "good"}, "code page 850"},
        {{"unpack", "a.dvk", "2", "out"}, "has no package 2"},
        {{"unpack", "a.dvk", "1", "blocked"}, "f cannot be written"},
        {{"unpack", "far.dvk", "1", "out\\deep"}, "far.dvk puts its files below ..\\, outside out\\deep."},
        {{"list", "script"}, "not a Dorvak archive"},
        {{"unpack", "escape.dvk", "1", "inside"}, Escape},
        {{"list", "escape.dvk"}, Escape},
    };
    for (const auto& [arguments, reason] : cases) {
        const auto outcome = dvktool(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << reason;
        EXPECT_NE(outcome.errors.find(reason), std::string::npos) << outcome.errors;
    }
    EXPECT_FALSE(test::exists("C:\\b.dvk") || test::exists("C:\\out\\f") || test::exists("C:\\\x1B[2Jescape.txt"));
    EXPECT_EQ(test::readFile("C:\\inside\\f"), "1");
}

} // namespace
