/*
 * Runs the installer from start to exit code and plays the user in its windows. The tests cover
 * what can stop a run early, such as another copy, a second instance, a damaged database or
 * missing requirements, and then variables, running processes and the closing questions. Each test
 * prepares profile, environment and archive before run(), because the installer reads them while
 * it starts. The callback given to run() has to answer the windows in the order in which they
 * appear.
 */
#include "rtl/helpers/system/dosh.h"
#include "tests/installer/program/program.h"

namespace test {
namespace {

std::string recordedLocation()
{
    return os2::profileString(HINI_USERPROFILE, "Dorvak", "Path");
}

TEST_F(Program, AnotherCopyTakesOverOnlyWhenAgreed)
{
    // The recorded directory differs from C:\DORVAK, where run() starts the program, and that
    // brings up the warning.
    PrfWriteProfileString(HINI_USERPROFILE, "Dorvak", "Path", "C:\\OTHER");
    const auto answer = [](ULONG button) {
        const Window dialog = Window::find("Warning");
        EXPECT_TRUE(holds(dialog[id::Text].text(), "C:\\OTHER"));
        dialog[button].click();
    };
    // The empty list replaces the default archive, so this run has nothing to install. Cancel ends
    // it at start-up and leaves the recorded path alone.
    EXPECT_EQ(run([&] { answer(DID_CANCEL); }, {}), ExitAtStartUp);
    EXPECT_EQ(recordedLocation(), "C:\\OTHER");

    EXPECT_EQ(run(
                  [&] {
                      answer(DID_OK);
                      const Window information = Window::find("Product Information");
                      EXPECT_TRUE(holds(information[id::Text].text(), "No package is installed"));
                      EXPECT_FALSE(information[DID_CANCEL].isVisible());
                      information.press("Return");
                  },
                  {}),
              ExitDone);
    EXPECT_EQ(recordedLocation(), "C:\\DORVAK");
}

TEST_F(Program, ASecondInstanceLeavesTheDatabaseAlone)
{
    HMTX first;
    // Owning this semaphore makes the test look like a first instance that is still running.
    ASSERT_EQ(DosCreateMutexSem("\\SEM32\\DORVAK\\ONEINST.SEM", &first, TRUE), NO_ERROR);
    EXPECT_EQ(run([] { answerBox("Error", "running already", MBID_CANCEL); }), ExitFailed);
    // The missing file shows that the second instance gave up before it opened the database.
    EXPECT_FALSE(exists("C:\\DORVAK\\datbas_C.ini"));
}

TEST_F(Program, ADamagedDatabaseEntryIsDeleted)
{
    const HINI database = PrfOpenProfile("C:\\DORVAK\\datbas_C.ini");
    // The entry has the name of a package but none of the data that belongs to one.
    PrfWriteProfileString(database, "V\\A\\P1\\1\\0\\0", "Nonsense", "1");
    EXPECT_EQ(run([] { answerBox("Internal Error", "entry has been deleted", MBID_CANCEL); }), ExitFailed);
    // The handle opened before the run also sees what the run changed: the whole entry is gone,
    // not just its key.
    EXPECT_TRUE(os2::profileNames(database).empty());
    PrfCloseProfile(database);
}

TEST_F(Program, MissingRequirementsAreListed)
{
    // Repeated REQUIRES attributes add up. The message names the two packages one to a line,
    // without their versions.
    pack({{"A.TXT", "a"}}, R"(REQUIRES="X\Y\One\1\0" REQUIRES="X\Y\Two\2\0")");
    EXPECT_EQ(run([] { answerBox("Error", "X\\Y\\One\nX\\Y\\Two\n", MBID_CANCEL); }), ExitFailed);
    EXPECT_FALSE(exists("C:\\APP1"));
}

TEST_F(Program, ABasePackageDoesNotMoveATargetThatAVariableGives)
{
    // Package 2 moves from C:\APP to C:\APP\NEW and takes package 3 along to C:\APP\NEW\THREE.
    // Package 1 has its own variable and must stay at C:\APP\NEW\ONE, although that also lies
    // below C:\APP; moved once more, it would end up in C:\APP\NEW\NEW\ONE.
    writeArchive(Archive, script(pck(1, R"(SELECT BASE TARGET="C:\APP\ONE")") +
                                 pck(2, R"(SELECT BASE TARGET="C:\APP")") + pck(3, R"(SELECT TARGET="C:\APP\THREE")")));
    os2::setEnvironment("DORVAK_TARGETPATH1", "C:\\APP\\NEW\\ONE");
    os2::setEnvironment("DORVAK_TARGETPATH2", "C:\\APP\\NEW");
    EXPECT_EQ(run([] { closeSummary(); }), ExitDone);
    EXPECT_EQ(readTree("C:\\APP\\NEW"),
              (Tree{{"ONE\\ONE.TXT", "one"}, {"TWO.TXT", "two"}, {"THREE\\THREE.TXT", "three"}}));
}

TEST_F(Program, AsksForAVariableUntilItIsValid)
{
    // The raw string needs its delimiter x, because the text itself contains a parenthesis
    // followed by a quote. NUM(1,9) refuses 12 and takes 7.
    writeArchive(Archive, script("<VARPROMPT NAME=PORT TYPE=NUM(1,9)>The port</VARPROMPT>" +
                                 pck(1, R"x(SELECT TARGET="C:\APP$(PORT)")x")));
    EXPECT_EQ(run([] {
                  Window prompt = Window::find("Enter Variable");
                  EXPECT_TRUE(holds(prompt[id::VariableDescription].text(), "The port"));
                  EXPECT_EQ(prompt[id::VariableName].text(), "SET PORT=");
                  prompt.type("12");
                  prompt.press("Return");
                  answerBox("Error", "\"12\" is not a valid value", MBID_RETRY);

                  // Retry opens a new prompt, so the window has to be looked up again.
                  prompt = Window::find("Enter Variable");
                  prompt.type("7");
                  prompt.press("Return");
                  closeSummary();
              }),
              ExitDone);
    EXPECT_TRUE(exists("C:\\APP7\\ONE.TXT"));
}

TEST_F(Program, CancellingAPromptAfterUnpackingStillRecordsThePackage)
{
    // CONFIG.SYS is dealt with after unpacking, so the question for UNKNOWN comes when the files
    // are already in place. The run fails, yet the database must know these files.
    pack({{"A.TXT", "a"}}, R"x(CONFIGSYS="SET A=$(UNKNOWN)")x");
    EXPECT_EQ(run([] {
                  const Window prompt = Window::find("Enter Variable");
                  EXPECT_TRUE(holds(prompt[id::VariableDescription].text(), "has not been defined"));
                  prompt[DID_CANCEL].click();
              }),
              ExitFailed);
    EXPECT_EQ(recordedFiles(), std::vector<std::string>{"A.TXT"});
}

TEST_F(Program, AsksAboutARunningProcessUntilItHasEnded)
{
    // The program sleeps far longer than the test takes, so it does not end by itself in the
    // meantime.
    writeProgram("C:\\TOOL.EXE", "exec sleep 600");
    ASSERT_EQ(doshQuickStartSession("C:\\TOOL.EXE", nullptr, FALSE, 0, FALSE, nullptr, nullptr), NO_ERROR);
    pack({{"A.TXT", "a"}}, R"(KILLPROCESS="TOOL.EXE")");

    EXPECT_EQ(run([] {
                  answerBox("Warning", "TOOL.EXE", MBID_NO);
                  const Window again = Window::find("Warning");
                  // No only brings the question back. While it is open, nothing has been unpacked.
                  EXPECT_FALSE(exists("C:\\APP1"));
                  again[MBID_YES].click();
                  closeSummary();
              }),
              ExitDone);
}

TEST_F(Program, OffersToRestartTheDesktopWhenOnlyClassesChanged)
{
    pack({{"MINE.DLL", "a"}}, R"x(REGISTERCLASS="Mine|$(1)\MINE.DLL")x");
    EXPECT_EQ(run([] {
                  // The question about the restart comes after the summary has been closed.
                  closeSummary("complete. Workplace Shell classes were changed.");
                  answerBox("Restart the Workplace Shell", "now?", MBID_YES);
              }),
              ExitDone);
}

} // namespace
} // namespace test
