/*
 * Checks what the engine does around an installation: resolving macros in values, comparing file
 * dates, checking a selection before it is carried out, and writing the selection to a command
 * file. Tests use install() to fill the database and then open() to begin a later run on another
 * archive. Results are read from return values, changed job selections, fatal errors, written
 * files and the boxes and prompts recorded in ui. Three suite names share the one fixture.
 */
#include "tests/installer/engine/installation.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "tests/support/process.h"

#include <os2/environment.h>
#include <os2/format.h>

using namespace test;

namespace {

using ValueMacros = Installation;
using Checks = Installation;
using CidFile = Installation;

// Takes a copy because resolving changes the text. An empty result means that no fatal error was
// thrown.
std::string fatalTextOf(BSString text)
{
    try {
        dvkResolveMacros(text);
        return {};
    } catch (const FEFatalErrorExcpt& failure) {
        return failure.description;
    }
}

TEST_F(ValueMacros, ResolveToTargetsAndVariables)
{
    // Package 3 is known only from the database and package 1 only from the open archive, so the
    // cases below cover both sources.
    install(pck(3));
    open(pck(1, R"(TARGET="C:\APPS\ONE")"));
    os2::setEnvironment("INNER", "$(1)");
    os2::setEnvironment("OUTER", "$(INNER);$(INNER)");
    os2::setEnvironment("7", "seven");
    // The count includes nested macros but not ?: drive replacements. $(OUTER) counts 1, its two
    // $(INNER) 2 and their $(1) 2 more; the last $(INNER) adds 2, making 7. A version after the
    // package name does not affect the match, a slash after the bracket turns backslashes round,
    // and $(7) falls back to the environment as the archive has no package 7.
    const struct {
        PCSZ text, resolved;
        ULONG count;
    } cases[] = {
        {"?:\\", "?:\\", 0},
        {"?:\\OS2;?:\\X", "C:\\OS2;?:\\X", 0},
        {"$(1)\\$(/1)", "C:\\APPS\\ONE\\C:/APPS/ONE", 2},
        {"$(V\\A\\P3) $(/V\\A\\P3\\9\\9)", "C:\\APP3 C:/APP3", 2},
        {"$(OUTER)$(INNER)", "C:\\APPS\\ONE;C:\\APPS\\ONEC:\\APPS\\ONE", 7},
        {"$(7) $(1", "seven $(1", 1},
    };
    for (const auto& c : cases) {
        PSZ text = heap::copy(c.text);
        EXPECT_EQ(dvkResolveMacrosPsz(&text), c.count) << c.text;
        EXPECT_EQ(heap::take(text), c.resolved);
    }
}

TEST_F(ValueMacros, AVariableWithoutAValueIsAskedForEachTime)
{
    open(R"x(<VARPROMPT NAME="PORT" TYPE="NUM(1,9)">The port</VARPROMPT>)x" + pck(1));
    // Two values for three prompts: the third is cancelled, and the text keeps what was resolved
    // before it. An answer is not remembered, so the second $(PORT) prompts again.
    ui.values = {"1", "2"};
    BSString text = "$(PORT)-$(PORT)-$(UNDEFINED)";
    EXPECT_THROW(dvkResolveMacros(text), BSCancelExcpt);
    EXPECT_TRUE(text.starts_with("1-2-"));
    ASSERT_EQ(ui.prompts.size(), 3u);
    EXPECT_EQ(ui.prompts[1].maximum, 9u);
    EXPECT_EQ(ui.prompts[2].name, "UNDEFINED");
}

TEST_F(ValueMacros, WhatCannotBeResolvedIsFatalAndNamed)
{
    open(pck(1, R"x(TARGET="$(1)\X")x"));
    os2::setEnvironment("A", "a$(B)");
    os2::setEnvironment("B", "$(A)b");
    // The value has no closing bracket; the one left over in "$(OPEN))" completes it to $(OPEN)
    // again, so the loop appears only after the replacement.
    os2::setEnvironment("OPEN", "$(OPEN");
    // No variable here contains itself, but each level doubles the text: D0 would grow to 2 to the
    // power of 60 characters, so a limit on length has to stop it.
    for (int i = 0; i < 60; ++i)
        os2::setEnvironment(os2::format("D%d", i), os2::format("$(D%d)$(D%d)", i + 1, i + 1));
    os2::setEnvironment("D60", "x");

    EXPECT_EQ(fatalTextOf("$(V\\A\\P9\\1\\0)"), dvkMessage(msg::MacroPackageMissing, {"V\\A\\P9"}));
    EXPECT_EQ(fatalTextOf("$(1)"), dvkMessage(msg::MacroContainsItself, {"1"}));
    EXPECT_EQ(fatalTextOf("x$(A)y"), dvkMessage(msg::MacroContainsItself, {"A"}));
    EXPECT_EQ(fatalTextOf("$(OPEN))"), dvkMessage(msg::MacroContainsItself, {"OPEN"}));
    EXPECT_EQ(fatalTextOf("$(D0)"), dvkMessage(msg::MacrosTooLong, {"$(D0)"}));
}

TEST(FileDates, CompareInStepsOfTwoSeconds)
{
    // An even number of seconds, so Even + 1 rounds down to it and Even - 1 falls into the step
    // before.
    constexpr LONG Even = 1'000'000'000;
    const DVFileHeader header{.lastWrite = Even + 1};
    EXPECT_EQ(dvkCompareFileDates(header, {.lastWrite = Even}, nullptr, nullptr), 0);
    EXPECT_GT(dvkCompareFileDates(header, {.lastWrite = Even - 1}, nullptr, nullptr), 0);
    FDATE date{};
    FTIME time{};
    EXPECT_LT(dvkCompareFileDates(header, {.lastWrite = Even + 2}, &date, &time), 0);
    // The date handed back is that of the header, not of the existing file: 21 years after 1980,
    // and 20 steps for second 40. The existing file would give 21 steps.
    EXPECT_EQ(date.year, 21);
    EXPECT_EQ(time.twosecs, 20);
}

TEST_F(Checks, RequiredPackagesAreOfferedAndMissingOnesRefused)
{
    // The older version 0.9 in the database does not satisfy package 1, which requires the package
    // 2 of the archive.
    install(pck(2, R"(PACKAGEID="V\A\P2\0\9")"));
    open(pck(1, "SELECT REQUIRES=2") + pck(2, R"(REQUIRES="X\Y\Z\1\0" REQUIRES=3)") + pck(3));
    EXPECT_FALSE(dvkCheckRequirements());
    EXPECT_FALSE(job(2).isToInstall());

    // Replacing ui also drops the boxes of the first check, so the count below covers this one
    // alone. Yes selects package 2, whose own requirement X\Y\Z is then found missing; package 3
    // stays unselected.
    ui = {.answers = {MBID_YES}};
    EXPECT_FALSE(dvkCheckRequirements());
    EXPECT_TRUE(job(2).isToInstall() && !job(3).isToInstall());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "There are packages in the archive which require other packages to be installed:\n"
                                "    Package \"P1\" requires \"P2\"\n\nShould Dorvak select these packages for you?");
    EXPECT_TRUE(shown("    Package \"P2\" requires \"X\\Y\\Z\\1\\0\"\n\nThose packages were not found"));
}

TEST_F(Checks, APackageThatAnotherNeedsGoesOnlyWithThat)
{
    install(pck(1) + pck(2, "REQUIRES=1"));
    open(pck(1));
    job(1).setSelection(FEJobBase::Deinstall);
    // Yes takes back the deinstallation, yet the check still returns false for this pass.
    ui.answers = {MBID_YES};
    EXPECT_FALSE(dvkCheckRequirements());
    EXPECT_TRUE(shown("    Package \"P1\" is required by database package \"V\\A\\P2\\1\\0\\0\""));
    EXPECT_EQ(job(1).getSelection(), FEJobBase::Ignore);

    // Now the dependent package is in the archive as well, so the conflict is reported between two
    // jobs. It is gone once both are to be deinstalled.
    open(pck(1) + pck(2));
    job(1).setSelection(FEJobBase::Deinstall);
    EXPECT_FALSE(dvkCheckRequirements());
    EXPECT_TRUE(shown("Package \"P2\" requires \"P1\""));
    job(2).setSelection(FEJobBase::Deinstall);
    EXPECT_TRUE(dvkCheckBeforeInstall(true));
}

TEST_F(Checks, EachObstacleHasItsBox)
{
    install(pck(3, R"(PACKAGEID="V\A\P3\2\0")"));
    const struct {
        std::string head;
        bool hasSpace;
        BSString box;
        bool passesOnYes;
    } cases[] = {
        {pck(1), true, dvkMessage(msg::NothingSelected), false},
        {pck(1, R"(SELECT TARGET="C:\")") + pck(2, R"(SELECT TARGET="Q:\X")"), true,
         dvkMessage(msg::InvalidPaths, {"\n    C:\\\n    Q:\\X"}), false},
        {pck(1, "SELECT") + pck(2, R"(SELECT TARGET="C:\APP1")"), true,
         dvkMessage(msg::CreateDirectories, {"\n    C:\\APP1"}), true},
        {pck(1, R"(SELECT TARGET="C:\OS2")"), false, dvkMessage(msg::NotEnoughSpace), true},
        {pck(3), true, dvkMessage(msg::NewerVersionInstalled), true},
    };
    // Each case runs twice: without an answer the check must stop, and with a single Yes only the
    // questions let it pass, not the errors. Being stopped does not count as a failed
    // installation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        open(c.head);
        if (job(1).status() == FEPackageJob::NewerInstalled)
            job(1).setSelection(FEJobBase::Install);
        // Set for each case because open() leaves it alone.
        G_DvkGlobals.drivesHaveSpace = c.hasSpace;
        EXPECT_FALSE(dvkCheckBeforeInstall(true));
        EXPECT_TRUE(shown(c.box));
        ui.answers = {MBID_YES};
        EXPECT_EQ(dvkCheckBeforeInstall(true), c.passesOnYes);
        EXPECT_FALSE(G_DvkGlobals.failed);
    }
    open(pck(1, "SELECT"));
    // With false, the selection that asked about creating C:\APP1 above passes without an answer.
    EXPECT_TRUE(dvkCheckBeforeInstall(false));
}

TEST_F(CidFile, HasTheSelectionAndReplaysThroughTheCommandProcessor)
{
    open(pck(1, R"(SELECT TARGET="C:\R&D %TEMP%" CONFIGSYS="X=1")") + pck(2, R"(REGISTERCLASS="C|M")"));
    // Starting at 9 shows that the counts are set and not added to. Package 2 is not selected, so
    // its class does not appear in the flags, although the file below still says YES for classes.
    ULONG toInstall = 9, toDeinstall = 9, flags = 9;
    dvkCountSelections(&toInstall, &toDeinstall, &flags);
    EXPECT_EQ((std::vector{toInstall, toDeinstall, flags}), (std::vector{1u, 0u, CONFIG_CONFIGSYS}));

    G_DvkGlobals.ulIfSameDate = EXISTING_SKIP;
    ASSERT_TRUE(dvkWriteCIDFile("C:\\CID.CMD"));
    BSString text = readFile("C:\\CID.CMD");
    const std::size_t lines = std::ranges::count(text, '\n');
    // As many replacements as line feeds means that every line ends in CR LF.
    EXPECT_EQ(text.replaceAll("\r\n", "\n"), lines);
    EXPECT_TRUE(text.starts_with("REM Dorvak CID file\nREM Created "));
    // Compares from the first blank line on, leaving out the varying creation line. Percent signs
    // are doubled because a command file would otherwise expand %TEMP%.
    EXPECT_EQ(text.substr(text.find("\n\n")), R"(


REM     If the following is set to NO, Dorvak will not display pages,
REM     but jump to the installation directly.
SET DORVAK_DISPLAYPAGES=YES

REM     Here come the packages:
SET DORVAK_SELECTPACKAGE1=INSTALL
SET DORVAK_TARGETPATH1=C:\R&D %%TEMP%%
SET DORVAK_SELECTPACKAGE2=IGNORE
SET DORVAK_TARGETPATH2=C:\APP2

REM     Here comes configuration: either YES or NO
SET DORVAK_UPDATECONFIGSYS=YES
SET DORVAK_INSTALLWPSCLASSES=YES
SET DORVAK_CREATEWPSOBJECTS=NO

REM     Set the following to any of PROMPT, SKIP, or OVERWRITE:
SET DORVAK_IFSAMEDATE=SKIP
SET DORVAK_IFEXISTINGOLDER=OVERWRITE
SET DORVAK_IFEXISTINGNEWER=PROMPT
)");

    writeFile("C:\\RUN.CMD", "@ECHO OFF\r\nCALL C:\\CID.CMD\r\nSET DORVAK_TARGETPATH1\r\n");
    const Outcome replay = run({.arguments = {binDirectory() / "cmd.exe", "/c", "C:\\RUN.CMD"}});
    EXPECT_TRUE(replay.output.starts_with("DORVAK_TARGETPATH1=C:\\R&D %TEMP%")) << replay.output << replay.errors;
}

TEST_F(CidFile, AFailureIsReportedAndChangesNothing)
{
    open(pck(1));
    writeFile("C:\\CID.CMD", "old");
    doshSetPathAttr("C:\\CID.CMD", FILE_READONLY);
    APIRET error = NO_ERROR;
    EXPECT_FALSE(dvkWriteCIDFile("C:\\CID.CMD", &error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);

    // Without this the read-only attribute would cause the refusals below, whatever the target.
    doshSetPathAttr("C:\\CID.CMD", FILE_NORMAL);
    // In a command file the first target would redirect output and the second would start a new
    // command. Both are refused before the old file is touched.
    for (PCSZ target : {"C:\\X>C:\\CONFIG.SYS", "C:\\X\nEVIL.EXE"}) {
        job(1).setTarget(target, G_DvkGlobals.jobs);
        EXPECT_FALSE(dvkWriteCIDFile("C:\\CID.CMD"));
    }
    EXPECT_EQ(readFile("C:\\CID.CMD"), "old");
}

} // namespace
