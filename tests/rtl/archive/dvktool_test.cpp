/*
 * Runs the dvktool program on archives that it packs itself and on images built by the fixture,
 * and checks exit codes, error texts and files. Packing is expected to read the script as the
 * installer would: what the installer refuses is refused with the same message and leaves the disk
 * as it was, and macros do not run. Unpacking has to give back content and times, and to write
 * nothing outside its target directory.
 */
#include "tests/installer/engine/support/archives.h"
#include "tests/rtl/archive/fixture.h"

namespace fs = std::filesystem;

namespace {

/// A script that the installer reads.
const std::string Script = test::script(test::pck(1), "<PAGE INDEX=1 TYPE=TEXT><TEXT>Hello</TEXT></PAGE>");

test::Outcome dvktool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), test::binDirectory() / "dvktool");
    return test::run({arguments});
}

auto writeTime(const fs::path& file)
{
    // Times are compared in whole seconds: 12.7 s in the source and 12 s in the unpacked copy
    // count as equal.
    return std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file));
}

TEST(Dvktool, ARealTreeAndALargeBinaryComeBackTheSame)
{
    // Like a real program, the binary is partly compressible, and longer than bzip2's blocks.
    fs::create_directory_symlink("/", test::systemDirectory() / "Z");
    const std::string program = test::readFile("Z:/proc/self/exe");
    std::string binary;
    // The loop may overshoot, as each turn adds the whole program and 500,000 bytes of noise;
    // substr below cuts to exactly 35,000,000, the size that the listing must show.
    while (binary.size() < 35'000'000)
        binary += program + test::noise(500'000, binary.size());
    test::writeFile("C:\\large\\program", binary.substr(0, 35'000'000));
    test::writeFile("C:\\script", Script);

    // Package numbers follow the order of the directories in the command and start at 1, hence
    // number - 1 below.
    const fs::path sources[] = {CMAKE_DATA_DIR, test::hostPath("C:\\large")};
    const auto packed = dvktool({"pack", "a.dvk", "script", sources[0], sources[1]});
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;

    for (int number : {1, 2}) {
        const fs::path source = sources[number - 1], target = test::hostPath("C:\\out") / std::to_string(number);
        // The archive was packed as a.dvk: names are matched without regard to case.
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
    test::writeFile("C:\\script", Script);
    test::writeFile("C:\\good\\f", "1");
    // This name has no form in code page 850, so the message shows a question mark for it.
    test::writeFile("C:\\foreign\\文", "1");
    // A directory stands where package 1 wants to write its file f.
    test::writeFile("C:\\blocked\\f\\directory in the way", "1");
    fs::create_directory("empty");
    test::writeFile("C:\\far.dvk", fixture::Image{{{{"f", "1"}}}, "", "..\\"}.bytes());
    // The first name is an ordinary one and the second climbs out of the target; its escape
    // character must be printed in hexadecimal form instead of reaching the terminal.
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
    // The first file was written before the second was refused, and stays.
    EXPECT_EQ(test::readFile("C:\\inside\\f"), "1");
}

TEST(Dvktool, PacksNoScriptThatTheInstallerRefusesAndSaysWhyInItsWords)
{
    test::useMessageFile();
    test::writeFile("C:\\files\\f", "1");
    const std::string Line3 = "Dorvak encountered an error in the installation profile of \"C:\\new.dvk\" (line 3):\n";
    const std::string Page = "<PAGE INDEX=1 TYPE=TEXT><TEXT>t</TEXT></PAGE>";
    // substr(8) drops the opening DORVAK tag, which has 8 characters, so that a case can supply
    // one with attributes. Index 2 is refused because one directory is packed and there is no
    // earlier archive to take a second package from.
    const std::pair<std::string, std::string> cases[] = {
        {"<HEAD></HEAD><BODY></BODY>", dvkMessage(msg::NoRootTag, {"C:\\new.dvk"})},
        {"<DORVAK><BODY></BODY></DORVAK>", dvkMessage(msg::NoHead, {"C:\\new.dvk"})},
        {"<DORVAK><HEAD>" + test::pck(1) + "</HEAD></DORVAK>", dvkMessage(msg::NoBody, {"C:\\new.dvk"})},
        {"<DORVAK VERSION=0.9.7>" + test::script("").substr(8), dvkMessage(msg::ScriptTooNew, {"0.9.7"})},
        {test::script(R"(<PCK INDEX=1 PACKAGEID="V\A\P\1\0" TITLE=P TARGET=C:\P>)", Page),
         Line3 + R"(Missing closing tag for "<PCK>" tag.)"},
        {test::script(test::pck(2), Page),
         Line3 + "The index specified with the <PCK> tag is invalid. No corresponding package found in the archive."},
        {test::script(R"(<PCK PACKAGEID="V\A\P\1\0" TITLE=P TARGET=C:\P></PCK>)", Page),
         Line3 + "A <PCK> tag is lacking the required INDEX attribute."},
        {test::script(test::pck(1, R"(PACKAGEID="V\A\1\0")"), Page),
         Line3 + R"(Package ID for package "P1" does not contain four or five backslashes. )"},
        {test::script(test::pck(1, R"(CONFIGSYS="|ADDTOP")"), Page),
         Line3 + "Error parsing CONFIGSYS attribute of PCK tag:\nThe statement is empty"},
        {test::script(test::pck(1, "REQUIRES=3"), Page), "Invalid package index specified with REQUIRES attribute: 3"},
        // The parser lets these two pass, and the installer's jobs refuse them.
        {test::script(test::pck(1, R"(PACKAGEID="V\A\P\1\")"), Page), dvkMessage(msg::IdLacksVersion)},
        {test::script(test::pck(1, R"(REQUIRES="V\A\Q\1\")"), Page), dvkMessage(msg::IdLacksVersion)},
        {test::script(test::pck(1, "EXTERNAL=REQUIRED|far.dvk"), Page),
         dvkMessage(msg::CannotOpenExternalArchive, {"C:\\far.dvk", "C:\\new.dvk"})},
        {test::script(test::pck(1), "<PAGE INDEX=1 TYPE=TEXT></PAGE>"),
         "Dorvak encountered an error in the installation profile of \"C:\\new.dvk\" (line 6):\n"
         R"(Every page must contain exactly one "<TEXT ...>" tag. Page 1 does not.)"},
        {test::script(test::pck(1), R"(<PAGE INDEX=1 TYPE=TEXT><TEXT>=("none")</TEXT></PAGE>)"),
         "Dorvak encountered an error in the installation profile of \"C:\\new.dvk\" (line 6):\n"
         "The REXX code within the <PAGE>...</PAGE> block failed.\nMacro call: =(\"none\")"},
    };
    for (const auto& [script, reason] : cases) {
        test::writeFile("C:\\new.dvs", script);
        const auto outcome = dvktool({"pack", "new.dvk", "new.dvs", "files"});
        EXPECT_EQ(outcome.exitCode, 1) << reason;
        EXPECT_TRUE(outcome.errors.starts_with("dvktool: ")) << outcome.errors;
        EXPECT_NE(outcome.errors.find(reason), std::string::npos) << outcome.errors;
        // A leftover archive would also turn the next case into an update.
        EXPECT_FALSE(test::exists("C:\\new.dvk")) << reason;
    }

    // An update that is refused leaves the archive as it was, and nothing beside it.
    test::writeFile("C:\\old.dvs", Script);
    // A directory of its own lets the last check count entries: one means the archive and no
    // remains of the refused update.
    fs::create_directory(test::hostPath("C:\\OLD"));
    ASSERT_EQ(dvktool({"pack", "C:\\OLD\\old.dvk", "old.dvs", "files"}).exitCode, 0);
    const std::string before = test::readFile("C:\\OLD\\old.dvk");
    test::writeFile("C:\\old.dvs", "<DORVAK><HEAD>" + test::pck(1) + "</HEAD></DORVAK>");
    const auto refused = dvktool({"pack", "C:\\OLD\\old.dvk", "old.dvs", "files"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errors, "dvktool: " + dvkMessage(msg::NoBody, {"C:\\OLD\\old.dvk"}) + '\n');
    EXPECT_TRUE(test::readFile("C:\\OLD\\old.dvk") == before);
    EXPECT_EQ(std::distance(fs::directory_iterator(test::hostPath("C:\\OLD")), {}), 1);
}

TEST(Dvktool, PacksWhatTheInstallerReadsWithoutRunningItsMacros)
{
    test::useMessageFile();
    test::writeFile("C:\\files\\f", "1");
    test::writeFile("C:\\more\\g", "2");
    test::writeFile("C:\\two.dvs", Script);
    // Two packages to begin with: the updates below pass one directory, so package 1 is replaced
    // and package 2 is kept from this archive.
    ASSERT_EQ(dvktool({"pack", "two.dvk", "two.dvs", "files", "more"}).exitCode, 0);
    const std::string Page = "<PAGE INDEX=1 TYPE=TEXT><TEXT>t</TEXT></PAGE>";
    const struct {
        std::string script;
        std::string warning;
    } cases[] = {
        // The macro would make a file when it ran.
        {test::script(R"~(<REXX NAME=Made>'echo x >C:\MADE'</REXX>)~" + test::pck(1, R"~(TITLE==("made"))~"),
                      R"~(<PAGE INDEX=1 TYPE=TEXT><TEXT>=("Made now")</TEXT></PAGE>)~"),
         ""},
        // The installer never reads BODY past a MSG block: such an archive is only ever named by another.
        {"<DORVAK><HEAD><MSG>Start main.dvk.</MSG>" + test::pck(1) + "</HEAD></DORVAK>", ""},
        {"<DORVAK CODEPAGE=12345>" + test::script(test::pck(1), Page).substr(8),
         dvkMessage(msg::UnknownCodePage, {"12345"})},
        // Package 2 is the archive's from before.
        {test::script(test::pck(2), Page), ""},
    };
    // The cases build on each other, as each one updates the same two.dvk. A warning goes to the
    // error output while the exit code stays 0.
    for (const auto& [script, warning] : cases) {
        test::writeFile("C:\\new.dvs", script);
        const auto outcome = dvktool({"pack", "two.dvk", "new.dvs", "files"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        EXPECT_EQ(outcome.errors, warning.empty() ? "" : "dvktool: " + warning + "\n");
    }
    // The macro is called in a package title and in a page, so running it for either would have
    // made the file.
    EXPECT_FALSE(test::exists("C:\\MADE"));
}

} // namespace
