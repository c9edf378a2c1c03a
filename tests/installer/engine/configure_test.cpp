/*
 * Runs the configuration phase on unpacked packages and checks what it changes, logs, records in
 * the database and takes back. A test prepares a script, puts answers, macro values and hooks into
 * ui, and calls dvkConfigure, or dvkConfigureAndRecord if the database matters too. It then looks
 * at the system, at G_DvkGlobals and at the reopened database. Failures are brought about by
 * read-only files, a limit on file sizes, bad values and end signals. The last tests are about
 * dvkKillProcesses, which asks the user about running processes that the packages name.
 */
#include "tests/installer/engine/installation.h"

#include "installer/engine/end_signals.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/prc.h"
#include "tests/support/process.h"

#include <os2/format.h>

#include <csignal>

#include <sys/resource.h>

using namespace test;
using enum InstallStep;

namespace {

// One request of each kind, with a second program that is bound to two switches. $(1) becomes the
// target path of package 1, C:\APP1. The raw string needs the delimiter x, because a closing
// bracket followed by a quote occurs within it.
constexpr PCSZ Everything = R"x(SELECT CONFIGSYS="SET PATH=$(1) | ADDRIGHT" REGISTERCLASS="Mine|$(1)\ONE.TXT"
    REPLACECLASS="WPFolder|Mine" CREATEOBJECT="WPProgram|One|<WP_DESKTOP>|EXENAME=$(1);OBJECTID=<ONE>"
    WRITEPROFILE="USER\App\Key|$(1)" EXECUTE="C:\NOTE.CMD plain $(1)"
    EXECUTE="CONFIGSYS CREATEOBJECT | C:\NOTE.CMD flagged $(1)")x";

class Configure : public Installation {
protected:
    // Stops short of the configuration, so that a test can set switches, values and hooks before
    // it starts the phase.
    void prepare(const std::string& head)
    {
        // Appends its first argument to the file RAN in the directory given as the second. RAN
        // thus tells which programs ran, how often and in which order.
        writeFile("C:\\NOTE.CMD", "@ECHO %1>>%2\\RAN\r\n");
        open(head);
        unpack();
    }
    static std::string profileEntry() { return os2::profileString(HINI_USERPROFILE, "App", "Key"); }

    /// Files enough that a package of them has too long an entry for the database to take with little room.
    static Tree manyFiles()
    {
        Tree files;
        for (int i = 0; i < 3000; ++i)
            files["F" + std::to_string(i)] = "";
        return files;
    }
    /// Configures and records with too little room for the entry of a package of many files.
    static void configureAndRecordWithLittleRoom()
    {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        // No file can grow beyond 50,000 bytes while this holds. Only the soft limit is lowered,
        // since a lowered hard limit could not be raised again without privileges.
        const rlimit limit{50'000, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        dvkConfigureAndRecord();
        setrlimit(RLIMIT_FSIZE, &before);
    }

    /// The installer in a forked copy, which an end signal reaches during the phase, and which cannot record the
    /// package. It ends by the signal, once the package's changes are taken back.
    static void expectEndBySignalAfterTakingBack(bool boxThrows)
    {
        // With a read-only database the recording fails, which is what makes the installer take
        // its changes back.
        ASSERT_EQ(doshSetPathAttr(DatabaseFile, FILE_READONLY), NO_ERROR);
        // Signal and hooks stay within the forked process, while the files it changes can be
        // checked from here.
        Process installer([=] {
            ui.values = {"1"};
            ui.onPrompt = [] {
                DosSendSignalException(os2::currentProcessId(), XCPT_SIGNAL_INTR);
                // Waits until the installer has noticed the signal. Otherwise the prompt could
                // return first and the phase go on as if nothing had happened.
                eventually(dvkIsEnding);
            };
            if (boxThrows)
                ui.onBox = [](const BSString&) { throw std::runtime_error("the box could not be shown"); };
            // Either return value would show that the process outlived the signal, 0 after a
            // normal return and 1 after the exception from the box.
            try {
                dvkConfigureAndRecord();
            } catch (const std::runtime_error&) {
                return 1;
            }
            return 0;
        });
        // A negative exit code is the number of the signal that ended the process.
        EXPECT_EQ(installer.wait().exitCode, -SIGINT);
        EXPECT_EQ(readFile(ConfigSys), UserLines);
        EXPECT_EQ(profileEntry(), "");
    }
};

/// The file name of the test's own program, which is the installer here.
std::string ownProgramName()
{
    PRC16SUMMARY summary{};
    prc16SummaryByPID(static_cast<USHORT>(os2::currentProcessId()), &summary);
    const std::string_view path = summary.modulePath;
    // Without a backslash rfind gives npos, and adding 1 makes it 0, so the whole path is taken.
    return std::string(path.substr(path.rfind('\\') + 1));
}

/// Whether the packages' processes are found to have ended without a question.
bool endsWithoutAsking()
{
    try {
        dvkKillProcesses();
    } catch (const BSCancelExcpt&) {
        return false;
    }
    // A question need not end in an exception, so the boxes shown are looked at as well.
    return ui.boxes.empty();
}

TEST_F(Configure, MakesAndLogsEveryKindOfChangeForTheSelectedPackages)
{
    // Package 2 lacks SELECT, so neither its statement nor an entry for it may turn up.
    prepare(pck(1, Everything) + pck(2, R"(CONFIGSYS="SET UNWANTED=1")"));
    dvkConfigureAndRecord();
    EXPECT_TRUE(ui.boxes.empty() && !G_DvkGlobals.failed);
    EXPECT_EQ(ui.steps, (std::vector{InstallStep::ConfigSys, Classes, Objects, Objects}));
    EXPECT_TRUE(G_DvkGlobals.configSysChanged && G_DvkGlobals.classesChanged && G_DvkGlobals.objectsCreated);

    EXPECT_EQ(readFile(ConfigSys), "SET PATH=C:\\OS2;C:\\APP1\r\nSET TOOL=MINE\r\n");
    std::string backup;
    os2::readFile(G_DvkGlobals.configSysBackup, backup);
    EXPECT_EQ(backup, UserLines);
    EXPECT_EQ(os2::desktopObject(WinQueryObject("<ONE>")).value().setup, "EXENAME=C:\\APP1;OBJECTID=<ONE>");
    EXPECT_EQ(profileEntry(), "C:\\APP1");
    // Both programs ran, in the order of the script. The second may run because the switches for
    // CONFIG.SYS and for objects are both on.
    EXPECT_EQ(readFile("C:\\APP1\\RAN"), "plain\r\nflagged\r\n");

    EXPECT_EQ(reopen().packages().size(), 1u);
    // Only the added part is logged, not the whole line, so an undo leaves C:\OS2 in the path.
    EXPECT_EQ(installed().configSysDone.strings(), Strings{"NWP SET PATH=C:\\APP1"});
    EXPECT_EQ(installed().registerDone.strings(), Strings{"Mine"});
    EXPECT_EQ(installed().replaceDone.strings(), Strings{"WPFolder|Mine"});
    EXPECT_EQ(installed().wpsObjectDone.strings(), Strings{"<ONE>"});
    EXPECT_EQ(installed().writePrfDone.strings(), Strings{"USER\\App\\Key"});

    // Once more: nothing is asked, nothing fails, and no backup is claimed.
    install(pck(1, R"x(CONFIGSYS="SET PATH=$(1) | ADDRIGHT" REGISTERCLASS="Mine|$(1)\one.txt")x"));
    EXPECT_TRUE(ui.boxes.empty() && !G_DvkGlobals.failed && !G_DvkGlobals.configSysChanged);
    // The class was already registered, from the same module written in small letters. The new
    // entry must still name it, or removing the package would leave the class behind.
    EXPECT_EQ(installed().registerDone.strings(), Strings{"Mine"});
}

TEST_F(Configure, TheSwitchesHoldBackTheirKinds)
{
    prepare(pck(1, Everything));
    G_DvkGlobals.configFlags &= ~(CONFIG_CONFIGSYS | CONFIG_CLASSES | CONFIG_OBJECTS);
    dvkConfigure();
    // Here the profile entry is held back together with the three kinds that have switches.
    EXPECT_TRUE(ui.steps.empty() && profileEntry().empty());

    G_DvkGlobals.configFlags = CONFIG_OBJECTS;
    dvkConfigure();
    EXPECT_TRUE(WinQueryObject("<ONE>") && !profileEntry().empty() && !G_DvkGlobals.classesChanged);
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    // One line comes from each of the two phases, since the plain program runs whatever the
    // switches are. The flagged one asks for CONFIGSYS and CREATEOBJECT, and at most the latter
    // was on.
    EXPECT_EQ(readFile("C:\\APP1\\RAN"), "plain\r\nplain\r\n");

    // There is no switch that the user could have turned on for this one.
    prepare(pck(1, R"(SELECT WRITEPROFILE="USER\App\Key|alone")"));
    G_DvkGlobals.configFlags = 0;
    dvkConfigure();
    // Beside requests of other kinds the entry was held back above. As the only request of its
    // package it is written even with all flags at 0.
    EXPECT_EQ(profileEntry(), "alone");
}

TEST_F(Configure, AFailedItemIsShownSkippedAndNotLogged)
{
    // Package 2 stays installed during all cases, so that the class Theirs already belongs to
    // another module when package 1 asks for it.
    install(pck(2, R"(REGISTERCLASS="Theirs|C:\APP2\TWO.TXT")"));
    // A line without an equals sign has no list to add to, which makes the first case fail.
    writeFile(ConfigSys, "BARE\r\n");
    const std::pair<std::string, PCSZ> cases[] = {
        {R"(CONFIGSYS="BARE=1 | ADDLEFT")", "could not be made to CONFIG.SYS"},
        {R"(REGISTERCLASS="Mine|C:\MISSING.DLL")", "Mine could not be registered"},
        {R"(REGISTERCLASS="Theirs|C:\APP1\ONE.TXT")", "from the module C:\\APP2\\TWO.TXT"},
        {R"(REPLACECLASS="WPFolder|Unknown")", "could not be replaced with Unknown"},
        {R"(CREATEOBJECT="Unknown|Title|<WP_DESKTOP>|OBJECTID=<X>")", "\"Title\" could not be created"},
        {R"(WRITEPROFILE="C:\NO\X.INI\App\Key|1")", "X.INI\\App\\Key could not be written"},
    };
    for (const auto& [attribute, message] : cases) {
        SCOPED_TRACE(attribute);
        // The profile entry is a request that works beside the one that fails. It has to be the
        // only item logged, which shows that a failure does not stop what follows.
        install(pck(1, attribute + R"( WRITEPROFILE="USER\App\Key|1")"));
        EXPECT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(shown(message) && G_DvkGlobals.failed);
        ASSERT_EQ(installed().items().size(), 1u);
        EXPECT_EQ(installed().items().front()->describe(), "USER\\App\\Key");
    }

    prepare(pck(1, R"(SELECT REGISTERCLASS="Theirs|C:\APP1\ONE.TXT")"));
    // Yes lets package 1 have the class although another module had registered it, and the class
    // then counts as its own. Only the phase for classes runs here, so the log is read from the
    // job and not from the database.
    ui.answers = {MBID_YES};
    EXPECT_TRUE(dvkConfigureClasses());
    EXPECT_EQ(job(1).package().registerDone.strings(), Strings{"Theirs"});
}

TEST_F(Configure, AStatementThatItsMacrosLeaveBlankIsLeftOutWithAMessage)
{
    const struct {
        std::string attributes;
        // Holds a value for each place where a macro stands, so the second case can fill the same
        // macro in two ways.
        std::deque<BSString> values;
        // The statements as the script has them, with macros unresolved and without modifiers. One
        // message is expected for each, even if two are alike.
        std::vector<PCSZ> leftOut;
        PCSZ after;
    } cases[] = {
        {R"x(CONFIGSYS="$(NOTHING)")x", {""}, {"$(NOTHING)"}, UserLines},
        {R"x(CONFIGSYS="$(NOTHING) $(NOTHING)  | UNIQUE ADDTOP")x", {"", " "}, {"$(NOTHING) $(NOTHING)"}, UserLines},
        {R"x(CONFIGSYS="$(NOTHING) | ADDTOP" CONFIGSYS="SET A=1" CONFIGSYS="$(NOTHING) | ADDRIGHT")x",
         {"", ""},
         {"$(NOTHING)", "$(NOTHING)"},
         "SET PATH=C:\\OS2\r\nSET TOOL=MINE\r\nSET A=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        prepare(pck(1, "SELECT " + c.attributes));
        ui.values = c.values;
        dvkConfigureAndRecord();

        // Only a file that changed is backed up and asks for a restart.
        EXPECT_EQ(readFile(ConfigSys), c.after);
        // Through the string_view the characters are compared, not the addresses of the two texts.
        const bool changed = c.after != std::string_view(UserLines);
        EXPECT_EQ(G_DvkGlobals.configSysChanged, changed);
        // The test does not delete the backup between the cases, so the only one that makes it
        // stands last.
        EXPECT_EQ(exists("C:\\config.001"), changed);
        EXPECT_FALSE(G_DvkGlobals.failed);
        ASSERT_EQ(ui.boxes.size(), c.leftOut.size());
        for (std::size_t each = 0; each < c.leftOut.size(); ++each) {
            EXPECT_EQ(ui.boxes[each].style, ULONG{MB_OK | MB_WARNING});
            EXPECT_EQ(ui.boxes[each].text,
                      os2::format("The package \"P1\" asks for the CONFIG.SYS statement \"%s\", which is empty once "
                                  "its macros are resolved, so it was left out.",
                                  c.leftOut[each]));
        }
        reopen();
        EXPECT_EQ(installed().configSysDone.strings(), changed ? Strings{"NWL SET A=1"} : Strings{});
    }
}

TEST_F(Configure, APhaseThatBreaksOffStillRecordsWhatTookEffect)
{
    // The first case breaks off when CONFIG.SYS is to be written and the second while a statement
    // is still being resolved, so neither has changed the file. The third breaks off at the
    // program, when SET A=1 is already in the file and must be in the log.
    const struct {
        std::string attributes;
        ULONG configSysAttributes;
        std::string description;
        Strings logged;
    } cases[] = {
        {"", FILE_READONLY, "CONFIG.SYS could not be written", {}},
        {R"x(CONFIGSYS="SET B=$(CANCELLED)")x", FILE_NORMAL, "", {}},
        {R"x(EXECUTE="$(V\A\P9)")x", FILE_NORMAL, "The installation script refers", {"NWL SET A=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Without this, the entry of the case before could pass for the one that this case has to
        // record.
        DosDelete(DatabaseFile);
        prepare(pck(1, R"(SELECT CONFIGSYS="SET A=1" )" + c.attributes));
        // Set after unpacking, so that only the configuration meets the read-only file.
        doshSetPathAttr(ConfigSys, c.configSysAttributes);
        try {
            // The exception has to reach the caller, and yet the package must be in the database
            // by then.
            dvkConfigureAndRecord();
            ADD_FAILURE() << "no exception";
        } catch (const BSExcptBase& failure) {
            EXPECT_TRUE(failure.description.starts_with(c.description)) << failure.description;
        }
        reopen();
        EXPECT_TRUE(G_DvkGlobals.failed);
        EXPECT_EQ(installed().fileList().size(), 1u);
        EXPECT_EQ(installed().configSysDone.strings(), c.logged);
        // The file may differ from the user's lines only if the log has an entry for the
        // difference.
        EXPECT_EQ(readFile(ConfigSys) == UserLines, c.logged.empty());
    }
}

TEST_F(Configure, WhatCannotBeRecordedIsTakenBackAsFarAsItCanBe)
{
    // The prompt comes once CONFIG.SYS has been written.
    const struct {
        // Set from the prompt, at which the statement is already in the file. Read-only then means
        // that the change was made but cannot be taken back.
        ULONG configSysAttributes;
        std::string configSysAfter;
        PCSZ message;
    } cases[] = {
        {FILE_NORMAL, UserLines, "so they were taken back; only what its programs did stays."},
        {FILE_READONLY, "SET PATH=C:\\OS2;C:\\APP1\r\nSET TOOL=MINE\r\n",
         "so they were taken back, but for these:\r\nCONFIG.SYS manipulation: REMOVEPART SET PATH=C:\\APP1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Comes before the writing, which would fail on a file that a case has left read-only.
        doshSetPathAttr(ConfigSys, FILE_NORMAL);
        writeFile(ConfigSys, UserLines);
        DosDelete("C:\\APP1\\RAN");
        // Taken before the phase and compared as a whole afterwards, so anything that a class, an
        // object or an entry leaves in the files there shows up.
        const Tree profiles = readTree("C:\\OS2");
        prepare(pck(1, Everything + std::string(R"x( WRITEPROFILE="USER\App\Asked|$(ASKED)")x")));
        ui.values = {"1"};
        ui.onPrompt = [&] { doshSetPathAttr(ConfigSys, c.configSysAttributes); };
        ASSERT_EQ(doshSetPathAttr(DatabaseFile, FILE_READONLY), NO_ERROR);
        dvkConfigureAndRecord();
        // Lifted before the database is opened again and before the next case prepares its
        // packages.
        doshSetPathAttr(DatabaseFile, FILE_NORMAL);

        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(shown(c.message)) << ui.boxes.front().text;
        EXPECT_TRUE(G_DvkGlobals.failed);
        EXPECT_EQ(readFile(ConfigSys), c.configSysAfter);
        EXPECT_EQ(readTree("C:\\OS2"), profiles);
        // What a program did is not logged, so it cannot be taken back, and its lines stay in both
        // cases.
        EXPECT_EQ(readFile("C:\\APP1\\RAN"), "plain\r\nflagged\r\n");
        EXPECT_TRUE(reopen().packages().empty());
    }
}

TEST_F(Configure, WhatTheDatabaseRecordsStays)
{
    // This recorded version is the state that P1 has to return to when its upgrade cannot be
    // recorded.
    install(pck(1, R"(CONFIGSYS="SET V=1 | UNIQUE" WRITEPROFILE="USER\App\Key|1")"));
    // Version 2 has too many files for the database to take, while package 2 fits.
    open(pck(1, R"(SELECT PACKAGEID="V\A\P1\2\0" CONFIGSYS="SET V=2 | UNIQUE" WRITEPROFILE="USER\App\Key|2"
            WRITEPROFILE="USER\App\New|2")") +
             pck(2, R"(SELECT CONFIGSYS="SET TWO=2" WRITEPROFILE="USER\App\Two|2")"),
         {manyFiles(), {{"TWO.TXT", "2"}}});
    unpack();
    // The upgrade first replaces V=1 by V=2. Taking that back puts V=1 at the end of the file,
    // behind the line of package 2, which was recorded and keeps its changes.
    configureAndRecordWithLittleRoom();
    EXPECT_TRUE(shown("\"P1\" were unpacked, but it could not be recorded"));

    // The installed version has written that entry too, and its entry still holds it.
    EXPECT_EQ(readFile(ConfigSys), std::string(UserLines) + "SET TWO=2\r\nSET V=1\r\n");
    // A log names an entry but not its former data, so the 1 does not come back. New belongs to
    // the failed version alone and goes, while Two belongs to the recorded package 2.
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "Key"), "2");
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "New"), "");
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "Two"), "2");
    EXPECT_EQ(reopen().applications(), (std::vector<std::string>{"V\\A\\P1\\1\\0\\0", "V\\A\\P2\\1\\0\\0"}));
}

TEST_F(Configure, AfterATakeBackTheSummaryTellsOnlyOfWhatStays)
{
    const std::string object = R"(CREATEOBJECT="WPProgram|One|<WP_DESKTOP>|OBJECTID=<ONE>")";
    const std::string changes =
        R"x(SELECT CONFIGSYS="SET A=1" REGISTERCLASS="Mine|$(1)\ONE.TXT" REPLACECLASS="WPFolder|Mine" )x" + object;
    // What G_DvkGlobals may still claim after the changes were taken back. Members that a case
    // does not name are false, so {} means that nothing stays.
    struct Stays {
        bool configSys, backup, classes, objects;
    };
    // In the last case package 2 is recorded, so its statement and its class stay. The object was
    // asked for by package 1 alone and goes. In the case with the prompt CONFIG.SYS is locked
    // after it was written, so only its change and the backup stay.
    const struct {
        std::string head;
        /// With files, package 1 has too many to be recorded; without, the database cannot be written at all.
        std::vector<Tree> files;
        bool configSysLocked;
        Stays stays;
    } cases[] = {
        {pck(1, changes), {}, false, {}},
        // What the program may have done stays, and with no backup of the phase's own it is told as the program's.
        {pck(1, changes + R"x( EXECUTE="CONFIGSYS CREATEOBJECT | C:\NOTE.CMD flagged $(1)")x"),
         {},
         false,
         {.configSys = true, .objects = true}},
        // The prompt comes once CONFIG.SYS has been written.
        {pck(1, changes + R"x( WRITEPROFILE="USER\App\Asked|$(ASKED)")x"),
         {},
         true,
         {.configSys = true, .backup = true}},
        {pck(1, R"(SELECT CONFIGSYS="SET A=1" )" + object) +
             pck(2, R"x(SELECT CONFIGSYS="SET B=2" REGISTERCLASS="Theirs|$(2)\TWO.TXT")x"),
         {manyFiles(), {{"TWO.TXT", "two"}}},
         false,
         {.configSys = true, .backup = true, .classes = true}},
    };
    writeFile("C:\\NOTE.CMD", "@ECHO %1>>%2\\RAN\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        // The attributes are set back first, since a case can leave both files read-only, and such
        // a file can be neither written nor deleted.
        doshSetPathAttr(ConfigSys, FILE_NORMAL);
        writeFile(ConfigSys, UserLines);
        doshSetPathAttr(DatabaseFile, FILE_NORMAL);
        DosDelete(DatabaseFile);
        open(c.head, c.files);
        unpack();
        ui.values = {"1"};
        if (c.configSysLocked)
            ui.onPrompt = [] { doshSetPathAttr(ConfigSys, FILE_READONLY); };
        // The list of files also chooses the way to fail. With a read-only database no package can
        // be recorded, and with little room package 2 still can.
        if (c.files.empty()) {
            ASSERT_EQ(doshSetPathAttr(DatabaseFile, FILE_READONLY), NO_ERROR);
            dvkConfigureAndRecord();
        } else {
            configureAndRecordWithLittleRoom();
        }

        ASSERT_TRUE(shown("\"P1\" were unpacked, but it could not be recorded"));
        EXPECT_EQ(G_DvkGlobals.configSysChanged, c.stays.configSys);
        EXPECT_EQ(G_DvkGlobals.classesChanged, c.stays.classes);
        EXPECT_EQ(G_DvkGlobals.objectsCreated, c.stays.objects);
        // A backup may be named only while the phase's own change stays. In the case with the
        // flagged program CONFIG.SYS counts as changed although no backup is named.
        if (c.stays.backup)
            EXPECT_EQ(readFile(G_DvkGlobals.configSysBackup), UserLines);
        else
            EXPECT_EQ(G_DvkGlobals.configSysBackup, BSString());
    }
}

TEST_F(Configure, AnEndSignalEndsTheInstallerOnceWhatCannotBeRecordedIsTakenBack)
{
    // The prompt for $(ASKED) comes when SET A=1 is already in the file, so the signal arrives
    // while there is something to take back.
    prepare(pck(1, R"x(SELECT CONFIGSYS="SET A=1" WRITEPROFILE="USER\App\Key|$(ASKED)")x"));
    expectEndBySignalAfterTakingBack(false);
}

TEST_F(Configure, AnEndSignalEndsTheInstallerAlsoWhenWhatFollowsTheRecordingThrows)
{
    prepare(pck(1, R"x(SELECT CONFIGSYS="SET A=1" WRITEPROFILE="USER\App\Key|$(ASKED)")x"));
    // The message about the packages that could not be recorded throws here. The process must
    // still end by the signal and not by the exception, with its changes taken back before.
    expectEndBySignalAfterTakingBack(true);
}

TEST_F(Configure, AfterAnEndSignalNoFurtherChangeIsMade)
{
    // The signal comes between two CONFIG.SYS changes, which have not taken effect before the file is written.
    prepare(pck(1, R"x(SELECT CONFIGSYS="SET A=1" CONFIGSYS="SET B=$(ASKED)" WRITEPROFILE="USER\App\Key|1"
        EXECUTE="C:\NOTE.CMD ran $(1)")x"));
    ui.values = {"2"};
    ui.onPrompt = [] {
        ASSERT_EQ(DosSendSignalException(os2::currentProcessId(), XCPT_SIGNAL_INTR), NO_ERROR);
        // The phase may go on only once the signal has been noticed, or the rest of its changes
        // could still be made.
        ASSERT_TRUE(eventually(dvkIsEnding));
    };
    {
        // Holds the signal while the phase runs, so it does not end the test's own process. The
        // inner block ends the hold before the checks, after which dvkIsEnding must be false
        // again.
        const FEHeldEndSignals endSignals;
        dvkConfigure();
    }
    EXPECT_EQ(readFile(ConfigSys), UserLines);
    EXPECT_FALSE(exists("C:\\config.001"));
    // SET A=1 had been applied to the text in memory before the prompt, but it never reached the
    // file, so the log must not claim it.
    EXPECT_EQ(job(1).package().configSysDone.strings(), Strings{});
    EXPECT_EQ(profileEntry(), "");
    EXPECT_FALSE(exists("C:\\APP1\\RAN"));
    EXPECT_FALSE(dvkIsEnding());
}

TEST_F(Configure, ARunningProcessIsAskedAboutUntilItHasEnded)
{
    // Sleeps long enough to be found running throughout the test, unless it is ended before.
    writeProgram("C:\\TOOL.EXE", "exec sleep 120");
    PID id = 0;
    ASSERT_EQ(doshQuickStartSession("C:\\TOOL.EXE", nullptr, FALSE, 0, FALSE, nullptr, &id), NO_ERROR);
    // NONE.EXE is not running and brings no question. The other name matches TOOL.EXE in spite of
    // the small letters.
    open(pck(1, R"(SELECT KILLPROCESS="NONE.EXE" KILLPROCESS="tool.exe")"));

    // After No the process is still there, so the question comes again, and Cancel then breaks
    // off. That makes two boxes.
    ui.answers = {MBID_NO, MBID_CANCEL};
    EXPECT_THROW(dvkKillProcesses(), BSCancelExcpt);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(shown(os2::format("tool.exe (process 0x%X)", id)));

    // Sixty answers are a supply, not an expected number, because the question may come again
    // until the process is gone. At least one of them must be used.
    ui.answers.assign(60, MBID_YES);
    dvkKillProcesses();
    EXPECT_LT(ui.answers.size(), 60u);
}

TEST_F(Configure, TheInstallerAndTheProcessesThatItDescendsFromAreNotOffered)
{
    // A self-extracting program is named after its archive, so a package may name the one that started the installer.
    const std::string own = ownProgramName();
    open(pck(1, "SELECT KILLPROCESS=\"" + own + "\""));
    // An answer in case a question does come, which endsWithoutAsking would then report as false.
    ui.answers = {MBID_NO};
    EXPECT_TRUE(endsWithoutAsking());

    // Here the installer's parent and grandparent have its name too.
    Process parent([] {
        os2::currentProcessId();
        // The inner process plays the installer, with the outer one as its parent and the test
        // itself as its grandparent. Its result is passed on as the exit code of both.
        return Process([] { return endsWithoutAsking() ? 0 : 1; }).wait().exitCode;
    });
    EXPECT_EQ(parent.wait().exitCode, 0);

    // Another instance of that name is none of these, and is offered.
    const std::string other = "C:\\ELSEWHERE\\" + own;
    // Only the directory differs, so this process has the installer's file name without being one
    // of its ancestors.
    writeProgram(other, "exec sleep 120");
    PID id = 0;
    ASSERT_EQ(doshQuickStartSession(other.c_str(), nullptr, FALSE, 0, FALSE, nullptr, &id), NO_ERROR);
    // Drops the answer left over from the first part, so that the boxes and answers below belong
    // to this question alone.
    ui = {};
    ui.answers = {MBID_NO, MBID_CANCEL};
    EXPECT_THROW(dvkKillProcesses(), BSCancelExcpt);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(shown(os2::format("%s (process 0x%X)", own.c_str(), id)));
    // Cancel has left the process running, so the test ends it. That this succeeds also shows that
    // it had not been ended before.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, id), NO_ERROR);
}

} // namespace
