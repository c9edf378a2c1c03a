// The built programs, with no display and nobody to answer.

#include "tests/e2e/installation.h"

#include <os2/desktop.h>
#include <os2/files.h>
#include <os2/profiles.h>

namespace fs = std::filesystem;
using namespace test;

namespace {

using Unattended = Installation;

// Selects the de-installation of packages 1 to 3, which are all that the sample has. Archives with
// a single package are removed with it too, so entries for packages that an archive lacks must do
// no harm.
const Variables RemoveAll = {{"DORVAK_SELECTPACKAGE1", "DEINSTALL"},
                             {"DORVAK_SELECTPACKAGE2", "DEINSTALL"},
                             {"DORVAK_SELECTPACKAGE3", "DEINSTALL"}};

bool has(const std::string& text, std::string_view part)
{
    return text.find(part) != text.npos;
}

// Rounds down to whole seconds, so that two times compare equal when only the fraction was lost on
// the way: 5.7 s and 5.0 s both give 5 s.
auto writeTime(const fs::path& file)
{
    return std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file));
}

TEST_F(Unattended, TheFirstStartRecordsDorvakAndCreatesItsObjects)
{
    // Nothing is started before these checks, so what they find comes from the fixture's set-up.
    // The start at the end is a later one.
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "Dorvak", "Path"), "C:\\DORVAK");
    for (const PCSZ id : {"<DORVAK_FOLDER>", "<DORVAK_EXE>", "<DORVAK_USERGUIDE>", "<DORVAK_PROGGUIDE>"})
        EXPECT_TRUE(WinQueryObject(id)) << id;
    // The names are std::string and not PCSZ, because two C strings could not be joined with +.
    for (const std::string document : {"DVK_USER.INF", "DVK_PROG.INF", "readme.txt"})
        EXPECT_TRUE(exists("C:\\DORVAK\\" + document)) << document;
    EXPECT_TRUE(ended(run(program("dorvak.exe")), 0, "No package is installed yet"));
}

TEST_F(Unattended, TheSampleInstallsAndLeavesNothingWhenRemoved)
{
    packSample();
    fs::create_directory("APPS");
    const Tree before = snapshot();
    ASSERT_TRUE(ended(install(), 0, "Example Notes is ready."));

    // The installed file is compared with the one in the source tree, in content and in time. Z:
    // leads to the host's root, so readFile can take a host path behind it. Relative paths such as
    // APPS/Notes work because the current directory is the root of drive C:.
    const fs::path source = fs::path(SOURCE_DIR) / "examples/notes/templates/letters/reply.txt";
    EXPECT_EQ(readFile("C:\\APPS\\Notes\\Templates\\letters\\reply.txt"), readFile("Z:" + source.string()));
    EXPECT_EQ(writeTime("APPS/Notes/Templates/letters/reply.txt"), writeTime(source));
    EXPECT_PRED2(has, readFile(ConfigSys), "SYSTEM;C:\\APPS\\Notes\r\n");
    EXPECT_PRED2(has, readFile(ConfigSys), "\r\nSET NOTES=C:\\APPS\\Notes\r\n");
    // The installer keeps the CONFIG.SYS that it found as config.001, so the copy must equal the
    // text from before the installation, without the new PATH entry and SET line.
    EXPECT_EQ(readFile("C:\\config.001"), before.at("CONFIG.SYS"));
    EXPECT_EQ(os2::classReplacements("WPDataFile"), std::vector<std::string>{"NotesFile"});
    EXPECT_PRED2(has, os2::desktopObject(WinQueryObject("<NOTES_PROGRAM>")).value().setup, "Notes\\notes.cmd");
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "Notes", "Directory"), "C:\\APPS\\Notes");
    EXPECT_EQ(packages().size(), 3u);
    EXPECT_STREQ(recorded("Example Software\\Notes\\Manual\\1\\2\\0", "TargetPath").c_str(), "C:\\APPS\\Notes\\Manual");

    // An installation over itself must not spoil the way back.
    ASSERT_TRUE(ended(install(), 0));
    ASSERT_TRUE(ended(install(RemoveAll), 0, "The de-installation is complete."));
    Tree after = snapshot();
    // The text before SET DPATH ends in a semicolon at first, and the round trip leaves it without
    // one. That is the only difference that is accepted, so it is put back before the trees are
    // compared. Were the SET DPATH line gone, find would give npos and insert would throw, which
    // fails the test as well.
    after["CONFIG.SYS"].insert(after["CONFIG.SYS"].find("\r\nSET DPATH"), ";");
    EXPECT_EQ(after, before);
}

TEST_F(Unattended, ANewcomersMistakesAreExplained)
{
    // A Western code page, such as one in which 0x82 is é, has no place for this character, so the
    // directory has no name that the programs could use. Two commands meet it: one is started from
    // there, the other only has it as its current directory and gets a relative file name.
    const fs::path foreign = hostPath("C:") / "\u65E5";
    fs::copy(binDirectory(), foreign);
    Command fromForeign = program("dorvak.exe", {"app.dvk"});
    fromForeign.directory = foreign;
    // A directory in the way of the first start's trial file stands in for one without write permission, which
    // root would ignore.
    const fs::path unwritable = hostPath("C:\\READONLY");
    fs::copy(binDirectory(), unwritable);
    fs::create_directory(unwritable / "dorvak.$$$");
    // A root of its own makes this a first start again, and the answer lets it go on without a
    // display. The same start without the answer is in the table too, and ends with 1.
    const Variables firstStart = {{"OS2_ROOT", systemDirectory() / "fresh"}, {"OS2_ANSWERS", "ok"}};

    const std::tuple<Command, int, PCSZ> mistakes[] = {
        {program("dvcpm.exe"), 0, "set DISPLAY"},
        {program("dorvak.exe", {}, {{"OS2_ROOT", systemDirectory() / "fresh"}}), 1, "OS2_ANSWERS=ok"},
        {program("dvcpm.exe", {}, {{"OS2_ROOT", "/proc/none"}}), 2, "Set OS2_ROOT"},
        {{{foreign / "dorvak.exe"}}, 2, "Rename or move it"},
        {fromForeign, 2, "Rename or move it"},
        {{{unwritable / "dorvak.exe"}, firstStart}, 2, "to a directory that you may write to"},
    };
    for (const auto& [command, exitCode, advice] : mistakes)
        EXPECT_TRUE(ended(run(command), exitCode, advice));
}

// The second round runs over whatever the first has left, so a script that needs a clean start
// fails there.
TEST_F(Unattended, MakeRunWorksTwice)
{
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(ended(run({{fs::path(SOURCE_DIR) / "scripts/run-sample", binDirectory()}}), 0, "Notes/notes.cmd"));
}

TEST_F(Unattended, EachVariableHasItsEffect)
{
    packSample();
    // Installs, checks and removes again, in this order: the condition looks at the installed
    // state, and the removal lets the next call start without packages.
    const auto afterInstalling = [](const Variables& variables, const std::function<bool()>& holds) {
        SCOPED_TRACE(variables.begin()->first);
        EXPECT_TRUE(ended(install(variables), 0));
        EXPECT_TRUE(holds());
        EXPECT_TRUE(ended(install(RemoveAll), 0));
    };
    afterInstalling({{"DORVAK_DEFAULTAPPSPATH", "C:\\MINE"}}, [] { return exists("C:\\MINE\\Notes\\notes.cmd"); });
    // The manual's directory follows the target path of package 1, so it moves to C:\N as well.
    // Package 3 is left out, and the value is accepted in small letters. The removal then asks to
    // de-install it all the same, and must still end with 0.
    afterInstalling({{"DORVAK_TARGETPATH1", "C:\\N"}, {"DORVAK_SELECTPACKAGE3", "ignore"}},
                    [] { return exists("C:\\N\\Manual\\manual.txt") && !exists("C:\\N\\Templates"); });
    // Each switch must turn off its own part only: here the class is still replaced while the
    // objects are missing, and in the next case it is the other way round.
    afterInstalling({{"DORVAK_UPDATECONFIGSYS", "NO"}, {"DORVAK_CREATEWPSOBJECTS", "NO"}}, [] {
        return !has(readFile(ConfigSys), "Notes") && !WinQueryObject("<NOTES_FOLDER>") &&
               !os2::classReplacements("WPDataFile").empty();
    });
    afterInstalling({{"DORVAK_INSTALLWPSCLASSES", "NO"}},
                    [] { return os2::classReplacements("WPDataFile").empty() && WinQueryObject("<NOTES_FOLDER>"); });

    // From here on install() takes this archive instead of the sample. Its package has no SELECT,
    // so it is installed only because DORVAK_SELECTPACKAGE1 says so.
    writeArchive(Archive, script(pck(1, "TARGET=\"$(DORVAK_DEFAULTTOOLSPATH)\\T\"")));
    afterInstalling({{"DORVAK_DEFAULTTOOLSPATH", "C:\\BIN"}, {"DORVAK_SELECTPACKAGE1", "INSTALL"}},
                    [] { return exists("C:\\BIN\\T"); });

    // A value that the variable does not know ends the installation with 2, and the message names
    // the variable.
    for (const PCSZ name : {"DORVAK_IFSAMEDATE", "DORVAK_DISPLAYPAGES", "DORVAK_SELECTPACKAGE1", "DORVAK_TARGETPATH1"})
        EXPECT_TRUE(ended(install({{name, "never"}}), 2, name));
}

TEST_F(Unattended, ABasePackageLeavesAnInstalledOneWhereItIs)
{
    writeArchive(Archive, script(pck(1, R"(SELECT TARGET="C:\X\ONE")") + pck(2, R"(SELECT BASE TARGET="C:\X")")));
    // The variable moves the base package from C:\X to C:\X2, and package 1, whose target lies
    // below it, goes to C:\X2\ONE. The second installation has no variable and would propose C:\X
    // again, but the record must still say C:\X2\ONE.
    ASSERT_TRUE(ended(install({{"DORVAK_TARGETPATH2", "C:\\X2"}}), 0));
    ASSERT_TRUE(ended(install(), 0));
    EXPECT_STREQ(recorded("V\\A\\P1\\1\\0\\0", "TargetPath").c_str(), "C:\\X2\\ONE");
}

TEST_F(Unattended, TheVariablesDecideAboutExistingFiles)
{
    using namespace std::chrono_literals;
    writeArchive(Archive, script(pck(1, "SELECT")), {{{"F", "new"}}});
    ASSERT_TRUE(ended(install(), 0));
    // The installed file carries the time that the archive holds for it, so the ages below are
    // counted from there: the same time, an hour older, an hour newer.
    const auto packed = fs::last_write_time("APP1/F");

    const std::pair<PCSZ, std::chrono::hours> cases[] = {
        {"DORVAK_IFSAMEDATE", 0h}, {"DORVAK_IFEXISTINGOLDER", -1h}, {"DORVAK_IFEXISTINGNEWER", 1h}};
    // With PROMPT there is nobody to answer, so the installation ends with 2 and the existing file
    // stays.
    for (const auto& [variable, age] : cases)
        for (const auto& [value, exitCode, content] :
             {std::tuple{"SKIP", 0, "mine"}, {"OVERWRITE", 0, "new"}, {"PROMPT", 2, "mine"}}) {
            writeFile("C:\\APP1\\F", "mine");
            // This has to follow the write, which sets the file's time to now.
            fs::last_write_time("APP1/F", packed + age);
            EXPECT_TRUE(ended(install({{variable, value}}), exitCode)) << variable << '=' << value;
            EXPECT_EQ(readFile("C:\\APP1\\F"), content) << variable << '=' << value;
        }
}

TEST_F(Unattended, ABadArchiveIsExplainedAndChangesNothing)
{
    // A valid package that would change CONFIG.SYS. It stands beside most of the mistakes, so that
    // one found only after the installation has begun shows up in the snapshot.
    const std::string selected = pck(1, "SELECT CONFIGSYS=\"SET A=1\"");
    const std::pair<std::string, PCSZ> scripts[] = {
        {"no tags", "no <DORVAK> block"},
        {"<DORVAK VERSION=\"1.0\"></DORVAK>", "needs Dorvak 1.0"},
        {"<DORVAK><HEAD>" + selected + "</HEAD></DORVAK>", "no <BODY> block"},
        {script("<MSG>Not for you</MSG>" + selected), "Not for you"},
        {script(selected + pck(9)), "No corresponding package"},
        {script(selected + pck(2, "REQUIRES=\"O\\A\\P\\1\\0\"")), "O\\A\\P"},
        {script(selected + pck(2, "CONFIGSYS=\"A|UNIQUE ADDLEFT\"")), "Replace mode specified twice"},
        {script(pck(1, "SELECT CONFIGSYS=\" \"")),
         "Error parsing CONFIGSYS attribute of PCK tag:\nThe statement is empty"},
        {script(pck(1, "SELECT KILLPROCESS=\"\"")), "KILLPROCESS attribute of PCK tag:\nThe process name is empty"},
        {script(pck(1, "SELECT EXECUTE=\"\r\n\"")), "EXECUTE attribute of PCK tag:\nInvalid syntax ("},
        {script(pck(1, "SELECT EXECUTE=\"CONFIGSYS|\n\"")),
         "EXECUTE attribute of PCK tag:\nInvalid syntax (CONFIGSYS|"},
        {script(selected + "<PCK INDEX=2 TITLE=\"\" SELECT></PCK>"), "TITLE attribute missing"},
        {script(selected + pck(2, "EXTERNAL=\"REQUIRED|none.dvk\"")), "none.dvk"},
        {script(selected + pck(2, "EXTERNAL=\"app.dvk\"")), "app.dvk"},
        {script(selected + "<TITLE>=(\"Unknown\")</TITLE>"), "The REXX code"},
        {script(selected + pck(2, "TARGET=\"$(UNSET)\"")), "SET UNSET="},
        {script(selected + pck(2, "SELECT TARGET=\"Q:\\X\"")), "Q:\\X"},
        {script(selected, "<PAGE INDEX=1 TYPE=OTHER></PAGE>"), "invalid TYPE"},
        {script(pck(1)), "No package is selected"},
    };
    // Taken before there is an archive and compared while one is there, so the comparison relies
    // on snapshot() leaving the archive out.
    const Tree before = snapshot();
    EXPECT_TRUE(ended(install(), 2, "could not be opened"));
    for (const auto& [text, message] : scripts) {
        writeArchive(Archive, text);
        EXPECT_TRUE(ended(install(), 2, message));
        EXPECT_EQ(snapshot(), before) << message;
    }

    // The last argument goes before the name of each file, so F is packed as ..\F and would land
    // outside the target directory. Neither the file nor the CONFIG.SYS line may be written.
    writeArchive(Archive, script(selected), {{{"F", "1"}}}, "..\\");
    EXPECT_TRUE(ended(install(), 2));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Unattended, ANameTooLongForTheHostOrTheRecordEndsTheInstallationUnwritten)
{
    const Tree before = snapshot();
    // A directory that the host cannot name (each é takes two bytes there), and one that leaves no room in the record
    // for Y.TXT.
    for (const std::string& directory : {std::string(128, '\x82'), std::string(250, 'B')}) {
        // The first directory takes 128 * 2 = 256 bytes on the host, where a name may have 255.
        // The second fits there with its 250, but with the backslash and the five characters of
        // Y.TXT the recorded name comes to 256.
        writeArchive(Archive, script(pck(1, "SELECT CONFIGSYS=\"SET A=1\"")), {{{"Y.TXT", "1"}}}, directory + '\\');
        EXPECT_TRUE(ended(install(), 2, "\\Y.TXT could not be written.\nSYS0206"));
        // Only the directories that lead to the file are made.
        EXPECT_EQ(readTree("C:\\APP1"), Tree{});
        // The directories stay behind after the failure. They are removed here, so that the
        // snapshot is compared without them and the next round starts afresh.
        fs::remove_all("APP1");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Unattended, DamagedDataLeavesTheOldFileAndNoRecord)
{
    writeArchive(Archive, script(pck(1, "SELECT CONFIGSYS=\"SET A=1\"")), {{{"F", std::string(100'000, 'x')}}});
    std::string bytes = readFile(Archive);
    // Changes one byte near the end, which must lie in the packed data of F for the damage to be
    // noticed there. XOR with a mask other than zero always gives a different byte.
    bytes[bytes.size() - 20] ^= 0x55;
    writeFile(Archive, bytes);
    writeFile("C:\\APP1\\F", "old");

    const Tree before = snapshot();
    // Overwriting is allowed, so that the damage and not the existing file decides how the
    // installation ends.
    EXPECT_TRUE(ended(install({{"DORVAK_IFEXISTINGNEWER", "OVERWRITE"}}), 2, "is damaged"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Unattended, TwentyThousandFilesAreRecordedAndReadBack)
{
    Tree files;
    for (int i = 0; i < 20'000; ++i)
        files["file" + std::to_string(i)] = "";
    writeArchive(Archive, script(pck(1, "SELECT")), {files});
    ASSERT_TRUE(ended(install(), 0));
    // Not EXPECT_EQ, which would print both trees of 20,000 files on a failure.
    EXPECT_TRUE(readTree("C:\\APP1") == files);

    // The removal knows the files from the record alone, so the directory goes only if each of the
    // 20,000 entries is read back.
    ASSERT_TRUE(ended(install(RemoveAll), 0));
    EXPECT_FALSE(exists("C:\\APP1"));
}

TEST_F(Unattended, ASelfExtractingProgramInstallsBothOfItsArchives)
{
    writeArchive("C:\\my app.dvk",
                 script(pck(1, "SELECT EXECUTE=\"$(1)\\RUN.CMD\"") + pck(2, "SELECT EXTERNAL=\"REQUIRED|more.dvk\"")),
                 {{{"RUN.CMD", "ECHO ran > C:\\RAN\r\n"}}});
    // File sets belong to packages by their position. Package 2 takes its files from this archive,
    // so a first set has to stand before the one with MORE.
    writeArchive("C:\\more.dvk", script(""), {{{"unused", ""}}, {{"MORE", "more"}}});
    Command convert = program("dvk2exe.exe", {"my app.dvk", "more.dvk"});
    convert.input = "y";
    ASSERT_TRUE(ended(run(convert), 0));

    for (const PCSZ directory : {"ELSEWHERE", "TEMP"})
        fs::create_directory(directory);
    // The program gets another name and directory, and the second archive is deleted, so it has to
    // find both archives within itself.
    fs::rename("my app.exe", "ELSEWHERE/setup.exe");
    fs::remove("more.dvk");
    const Variables variables = {{"TEMP", hostPath("C:\\TEMP")}, {"DORVAK_DISPLAYPAGES", "NO"}};
    EXPECT_TRUE(ended(run({{"./setup.exe"}, variables, "", hostPath("C:\\ELSEWHERE")}), 0));

    EXPECT_EQ(readFile("C:\\APP2\\MORE"), "more");
    EXPECT_TRUE(exists("C:\\RAN"));
    EXPECT_EQ(packages().size(), 2u);
    EXPECT_TRUE(fs::is_empty("TEMP"));
}

TEST_F(Unattended, TheInstallerLeavesTheProgramThatStartedItAlone)
{
    ASSERT_NO_FATAL_FAILURE(makeNotesExe());
    ASSERT_NO_FATAL_FAILURE(packSample());
    ASSERT_TRUE(ended(install(), 0));

    // The order matters: the first road removes the sample that was installed above, and the
    // second installs it again from nothing, which gives three packages.
    const std::tuple<Variables, PCSZ, std::size_t> roads[] = {
        {RemoveAll, "The de-installation is complete.", 0},
        {{}, "Example Notes is ready.", 3},
    };
    // The variables are taken as a copy, since the table is const and each road adds its own TEMP
    // and page setting.
    for (auto [variables, message, packageCount] : roads) {
        variables.insert({{"TEMP", hostPath("C:\\TEMP")}, {"DORVAK_DISPLAYPAGES", "NO"}});
        EXPECT_TRUE(ended(run({{"./notes.exe"}, variables}), 0, message));
        EXPECT_EQ(packages().size(), packageCount);
        EXPECT_TRUE(fs::is_empty("TEMP"));
    }
}

} // namespace
