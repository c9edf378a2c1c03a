/*
 * Packs short installation scripts into archives and checks what FEArchive makes of them:
 * packages, groups, pages, variables, or the exact text of an error. Constructing the archive
 * reads the head, with its packages and external archives, while pages are read by a separate call
 * to parsePages. Tests of good scripts use open, which keeps the archive alive in the fixture;
 * tests of bad ones use errorOf, which does both steps and returns the message. The REXX object
 * and the message file must be in place before either, as macros and error texts depend on them.
 */
#include "installer/engine/fe_rexx.h"
#include "installer/engine/package_id.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/installer/engine/support/scripted_ui.h"

#include <os2/environment.h>
#include <os2/format.h>
#include <os2/paths.h>

#include <gtest/gtest.h>

using namespace std::string_literals;
using test::pck;
using test::script;
using test::ui;
using test::writeArchive;

namespace {

constexpr PCSZ Main = "C:\\DIST\\MAIN.DVK";
constexpr PCSZ Other = "C:\\DIST\\OTHER.DVK";
// Stands for a cancelled run, which has no text of its own, so that it differs both from success
// and from an error.
constexpr PCSZ Cancelled = "(cancelled)";

using Strings = std::vector<BSString>;

// The text is appended after formatting, so a percent sign in it, as in the title "%s" below, is
// left alone.
BSString inLine(int line, const BSString& text, PCSZ archive = Main)
{
    return os2::format("Dorvak encountered an error in the installation profile of \"%s\" (line %d):\n", archive,
                       line) +
           text;
}

class Script : public testing::Test {
protected:
    // Members are constructed before this body runs, so the address of m_rexx is already good
    // here.
    Script()
    {
        test::useMessageFile();
        G_pRexx = &m_rexx;
    }

    FEArchive& open(const std::string& text)
    {
        // The old archive goes before its file is written anew. A reference from an earlier open
        // is dead from here on.
        m_archive.reset();
        writeArchive(Main, text);
        return m_archive.emplace(Main);
    }

    /// Empty when the archive is accepted.
    static BSString errorOfFile(PCSZ path = Main)
    try {
        // A temporary is enough, since just the error counts. Errors of the head come from the
        // constructor, those of the pages from parsePages.
        FEArchive(path).parsePages();
        return {};
    } catch (const FEFatalErrorExcpt& error) {
        return error.description;
    } catch (const BSCancelExcpt&) {
        return Cancelled;
    }

    static BSString errorOf(const std::string& text)
    {
        writeArchive(Main, text);
        return errorOfFile();
    }

private:
    // Declared before the archive and therefore destroyed after it.
    FERexx m_rexx;
    std::optional<FEArchive> m_archive;
};

TEST_F(Script, GivesGroupsAndPackagesInOrder)
{
    // Tags and attributes come in mixed case, a tab stands where a blank is usual, and one group
    // has no members.
    const FEArchive& archive =
        open(script("<TITLE>The\ttitle</TITLE><group\ttitle=Outer EXPANDED>" + pck(2, "SELECT BASE") +
                    "<GROUP TITLE=Inner>" + pck(1, "NODESELECT FIXED") + "</GROUP></group>" +
                    pck(3, R"(REQUIRES=2 REQUIRES="3rd\A\P\1\0" REQUIRES="1")") + "<GROUP TITLE=Empty></GROUP>"));
    EXPECT_EQ(archive.title(), "The title");

    std::string tree;
    for (const auto& entry : archive.packages())
        tree += (entry->parentGroup ? entry->parentGroup->title : "") + '/' + entry->title + ' ';
    // A group stands in the same list as the packages, ahead of its members. The group without
    // members is dropped.
    EXPECT_EQ(tree, "/Outer Outer/P2 Outer/Inner Inner/P1 /P3 ");

    const FEArcPackagePck& one = *archive.findPackageByIndex(1);
    const FEArcPackagePck& two = *archive.findPackageByIndex(2);
    // P2 and the group Inner; P1 belongs to Inner alone.
    EXPECT_EQ(two.parentGroup->members.size(), 2u);
    EXPECT_TRUE(two.parentGroup->expanded && !one.parentGroup->expanded);
    // NODESELECT fixes the choice but does not itself select the package.
    EXPECT_TRUE(two.selected && !two.noDeselect && !one.selected && one.noDeselect);
    // A target can be changed unless FIXED is given, which is why package 1 ends up without flags.
    EXPECT_EQ(two.flags, FEArcPackagePck::BasePackage | FEArcPackagePck::TargetChangeable);
    EXPECT_EQ(one.flags, 0u);
    EXPECT_EQ(two.description + two.targetPath, "Package 2C:\\APP2");
    // A bare number is replaced by the ID of the package with that index in this archive; a full
    // ID is kept as written. The order is that of the attributes.
    EXPECT_EQ(archive.findPackageByIndex(3)->requirements.strings(), (Strings{two.id, R"(3rd\A\P\1\0)", one.id}));

    ULONG comparison = 0;
    // The version does not decide whether a package is found, it is only compared: asked for 1\5,
    // the archive has 1\0, which is older.
    EXPECT_EQ(archive.findPackageByID(R"(V\A\P2\1\5)", &comparison), &two);
    EXPECT_EQ(comparison, IDCOMP_THISOLDER);
    // P is the beginning of P1 and P2, but names have to match whole.
    EXPECT_EQ(archive.findPackageByID(R"(V\A\P\1\0)"), nullptr);
}

TEST_F(Script, NothingInAQuotedValueIsAnAttributeOrATag)
{
    // The values contain the words base, select, target and TITLE, and text in angle brackets,
    // each of which would mean something outside the quotes.
    const FEArchive& archive =
        open(script(pck(1, R"(TITLE="The base files" CREATEOBJECT="WPFolder|A select few|<MSG_FOLDER>|X=<TITLES>;")") +
                    pck(2, R"(TITLE="Pick a target now")")));
    EXPECT_EQ(archive.findPackageByIndex(1)->flags, FEArcPackagePck::TargetChangeable);
    EXPECT_FALSE(archive.findPackageByIndex(1)->selected);
    EXPECT_EQ(archive.findPackageByIndex(2)->targetPath, "C:\\APP2");
}

TEST_F(Script, ConfigurationAttributesBecomeItemsFlagsAndBlocks)
{
    const FEArchive& archive = open(script(
        pck(1,
            R"(KILLPROCESS=a.exe EXECUTE="b.exe" WRITEPROFILE="USER\A\K|v" CLEARPROFILE="USER\A" CONFIGSYS="SET A=1")"
            R"( CREATEOBJECT="C|T|<WP_DESKTOP>" REPLACECLASS="O|N" REGISTERCLASS="N|n.dll" CONFIGSYS="SET B=2")") +
        pck(2, R"(EXECUTE="CONFIGSYS CREATEOBJECT|c.exe")") + pck(3, "EXECUTE=\"CONFIGSYS\r\n| setup.cmd\"")));

    const FEArcPackagePck& package = *archive.findPackageByIndex(1);
    using Item = BSConfigBase;
    std::vector<Item::Type> types;
    for (const auto& item : package.configItems)
        types.push_back(item->ulType);
    // Items are sorted by kind, not by their place in the script; within a kind the order stays,
    // as with the two CONFIG.SYS lines. CLEARPROFILE makes no item and shows up in clearPrfAttrs
    // instead.
    EXPECT_EQ(types, (std::vector{Item::ConfigSys, Item::ConfigSys, Item::RegisterClass, Item::ReplaceClass,
                                  Item::CreateObject, Item::WriteProfile, Item::Execute, Item::KillProcess}));
    EXPECT_EQ(package.configFlags, 0x7Fu);
    EXPECT_EQ(package.configSysAttrs.strings(), (Strings{"SET A=1", "SET B=2"}));
    EXPECT_EQ(package.clearPrfAttrs.strings(), Strings{"USER\\A"});
    // Words before the bar of EXECUTE announce what the program will change. They raise flags
    // although no such items exist.
    EXPECT_EQ(archive.findPackageByIndex(2)->configFlags, CONFIG_EXECUTE | CONFIG_CONFIGSYS | CONFIG_OBJECTS);
    // A line break may separate the word from the bar.
    EXPECT_EQ(archive.findPackageByIndex(3)->configFlags, CONFIG_EXECUTE | CONFIG_CONFIGSYS);
}

TEST_F(Script, APackageKnowsItsSizeAndRecordsItsFiles)
{
    // Sizes are rounded to the nearest KB: (1535 + 512) / 1024 gives 1, and (1536 + 512) / 1024
    // gives 2.
    writeArchive(Main, script(pck(1) + pck(2)), {{{"A", std::string(1535, 'a')}}, {{"B", std::string(1536, 'b')}}});
    const FEArchive archive(Main);
    EXPECT_EQ(archive.findPackageByIndex(1)->sizeKB, 1u);
    EXPECT_EQ(archive.findPackageByIndex(2)->sizeKB, 2u);

    DVFileHeader header{};
    setField(header.name, "D\\F");
    header.lastWrite = 0x0102;
    header.creation = 3;
    header.origSize = 4;
    archive.findPackageByIndex(1)->appendFile(header);
    // The record has its own order, whatever the order of the assignments above: name, null, last
    // write, creation, size, null. The low byte comes first, so 0x0102 turns into 2 1 0 0.
    EXPECT_EQ(archive.findPackageByIndex(1)->files.bytes(), "D\\F\0\2\1\0\0\3\0\0\0\4\0\0\0\0"s);
}

TEST_F(Script, GroupsNestAsDeepAsAScriptIsLong)
{
    // Each level adds 23 characters, so the groups alone make 32,200. Reading them must not use up
    // the stack.
    constexpr std::size_t Depth = 1400;
    std::string head = pck(1);
    for (std::size_t level = 0; level < Depth; ++level)
        head = "<GROUP TITLE=G>" + head + "</GROUP>";
    // One entry for each group and one for the package in the innermost.
    EXPECT_EQ(open(script(head)).packages().size(), Depth + 1);
}

TEST_F(Script, PagesCountUpToTheFirstGap)
{
    // The pages are written out of order, and number 4 is missing. Page 5 lacks the TEXT tag a
    // page needs, yet raises no error, because reading stops at the gap.
    FEArchive& archive = open(script("", R"(
        <PAGE INDEX=2 TYPE=readme><TEXT>Two</TEXT><README FORMAT=Html><BODY>Hi</BODY></README>
            <NEXTBUTTON TARGET=0>~Go</NEXTBUTTON></PAGE>
        <PAGE INDEX=1 TYPE=TEXT><TEXT>One</TEXT></PAGE>
        <PAGE INDEX=3 TYPE=CONTAINER><TEXT></TEXT><NEXTBUTTON>None</NEXTBUTTON></PAGE>
        <PAGE INDEX=5 TYPE=CONFIGURE></PAGE>)"));
    ASSERT_EQ(archive.parsePages(), 4u);

    Strings pages;
    for (const FEPageInfo& page : archive.pages())
        pages.push_back(os2::format("%u %u %s|%u %s|%d %s", page.index, page.type, page.text.c_str(), page.readmeFormat,
                                    page.readme.c_str(), page.nextTarget, page.nextTitle.c_str()));
    // The number after the last bar is the target of the button. Page 1 names none and gets 2, the
    // page after it. Page 2 asks for 0. Page 3, the last one kept, names none either and gets -1.
    EXPECT_EQ(pages, (Strings{"1 1 One|0 |2 ", "2 2 Two|2 <BODY>Hi</BODY>|0 ~Go", "3 3 |0 |-1 None"}));
}

TEST_F(Script, DefinesVariablesThatCheckTheirValues)
{
    // N is defined twice, and the later definition replaces the first. Types are accepted in
    // either case.
    open(script("<VARPROMPT NAME=N TYPE=ALPHA></VARPROMPT><VARPROMPT NAME=N TYPE=num(2,10)>Count</VARPROMPT>"
                "<VARPROMPT NAME=A TYPE=alpha></VARPROMPT><VARPROMPT NAME=P TYPE=PATH></VARPROMPT>"
                "<VARPROMPT NAME=F TYPE=FAIL></VARPROMPT>"));
    EXPECT_EQ(G_varPrompts["N"].description, "Count");
    // Both ends of the range 2 to 10 are valid, and a number may have nothing behind it. ALPHA
    // takes an empty value but not a null pointer, FAIL refuses its value, and PATH wants a full
    // path.
    const std::tuple<PCSZ, PCSZ, bool> cases[] = {
        {"N", "2", true},   {"N", "10", true},    {"N", "1", false},    {"N", "11", false},
        {"N", "3x", false}, {"N", "", false},     {"A", "", true},      {"A", nullptr, false},
        {"F", "x", false},  {"P", "C:\\A", true}, {"P", "A\\B", false},
    };
    // Unlike the index operator, at() does not create a missing variable, so a name that was not
    // defined makes the test fail.
    for (const auto& [name, value, valid] : cases)
        EXPECT_EQ(G_varPrompts.at(name).isValid(value), valid) << name << ' ' << BSString(value);
}

TEST_F(Script, MacrosFillAttributesAndBlocks)
{
    // Echo returns its argument, so the result of a macro takes the place of its call: inside a
    // quoted value it becomes a part, D:\X followed by \Y, and between attributes it becomes an
    // attribute, SELECT.
    FEArchive& archive = open(script(R"~(<REXX NAME=Echo>return arg(1)</REXX><TITLE>=("echo A title")</TITLE>)~" +
                                         pck(1, R"~(TARGET="=("echo D:\X")\Y" =("echo SELECT"))~"),
                                     R"~(<PAGE INDEX=1 TYPE=TEXT>=("echo <TEXT>Made</TEXT>")</PAGE>)~"));
    // The macro in the page runs only now; those in the head ran in open.
    archive.parsePages();
    EXPECT_EQ(archive.title(), "A title");
    EXPECT_EQ(archive.findPackageByIndex(1)->targetPath, "D:\\X\\Y");
    EXPECT_TRUE(archive.findPackageByIndex(1)->selected);
    EXPECT_EQ(archive.pages().at(0).text, "Made");
}

TEST_F(Script, ErrorsInTheHeadNameTheirLine)
{
    const auto parsing = [](const std::string& attribute, PCSZ text) {
        return "Error parsing " + attribute + " attribute of PCK tag:\n" + text;
    };
    // Index 65537 is 65536 + 1 and would pass for package 1 if cut to 16 bits. The title "%s" must
    // appear in the message as it is and not be taken for a format. The last macro returns its own
    // call, which would otherwise be expanded without end.
    const std::pair<std::string, std::string> cases[] = {
        {"<TITLE>", R"(Missing closing tag for "<TITLE>" tag.)"},
        {"<VARPROMPT TYPE=PATH></VARPROMPT>", "The VARPROMPT tag contains no NAME attribute. "},
        {"<VARPROMPT NAME=A></VARPROMPT>", "The VARPROMPT tag contains no TYPE attribute. "},
        {"<VARPROMPT NAME=A TYPE=NUM></VARPROMPT>", "The VARPROMPT tag has an invalid TYPE syntax. "},
        {"<VARPROMPT NAME=A TYPE=NUM(5,0)></VARPROMPT>", "The VARPROMPT tag has an invalid TYPE syntax. "},
        {"<VARPROMPT NAME=A TYPE=DATE></VARPROMPT>", "The VARPROMPT tag has an invalid TYPE attribute. "},
        {"<GROUP>" + pck(1) + "</GROUP>", R"(No "TITLE" attribute given for "GROUP" tag.)"},
        {"<PCK></PCK>", "A <PCK> tag is lacking the required INDEX attribute."},
        {pck(65537),
         "The index specified with the <PCK> tag is invalid. No corresponding package found in the archive."},
        {"<PCK INDEX=2></PCK>", R"(TITLE attribute missing for package "2".)"},
        {"<PCK INDEX=2 TITLE=%s></PCK>", R"(TARGET attribute missing for package "%s".)"},
        {"<PCK INDEX=2 TITLE=T TARGET=C:\\T></PCK>", R"(Package ID missing for package "T".)"},
        {pck(1, R"(PACKAGEID=V\A\P\1)"), R"(Package ID for package "P1" does not contain four or five backslashes. )"},
        {pck(1, "REQUIRES=0"), R"("REQUIRES" ID for package 1 has invalid syntax. )"},
        {pck(1, R"(REQUIRES=1\A\P)"), R"("REQUIRES" ID for package 1 has invalid syntax. )"},
        {pck(1, "EXTERNAL=MAYBE|OTHER.DVK"), "Syntax error in EXTERNAL attribute. "},
        {pck(1, R"(EXTERNAL="REQUIRED| ")"), "Syntax error in EXTERNAL attribute. "},
        {pck(1, "CREATEOBJECT=WPFolder"), parsing("CREATEOBJECT", R"(No class specified ("WPFolder"))")},
        {pck(1, "REPLACECLASS=X"),
         parsing("REPLACECLASS", R"(Invalid class specification; must be "classname|classdll" (is: "X"))")},
        {pck(1, R"(WRITEPROFILE=USER\A\K)"), parsing("WRITEPROFILE", R"(Invalid syntax (USER\A\K))")},
        {pck(1, "CLEARPROFILE=USER"), parsing("CLEARPROFILE", "Invalid syntax (USER)")},
        {pck(1, R"~(=("none 1"))~"), "The REXX code in the <PCK> attributes failed.\nMacro call: =(\"none 1\")"},
        {R"~(<REXX NAME=M>return '=("m")'</REXX><TITLE>=("m")</TITLE>)~", dvkMessage(msg::EndlessRexxCall, {"m"})},
    };
    for (const auto& [head, text] : cases)
        EXPECT_EQ(errorOf(script("\r\n" + head)), inLine(4, text));

    EXPECT_EQ(errorOf(script("<TITLE>\n\n=(\"none\")</TITLE>")),
              inLine(5, "The REXX code within the <TITLE>...</TITLE> block failed.\nMacro call: =(\"none\")"));
    // This message carries no line, unlike those above.
    EXPECT_EQ(errorOf(script(pck(1, "REQUIRES=3"))), "Invalid package index specified with REQUIRES attribute: 3");
}

TEST_F(Script, AValueOfNothingButBlanksIsNoValue)
{
    const auto empty = [](const std::string& attribute, const std::string& what) {
        return "Error parsing " + attribute + " attribute of PCK tag:\nThe " + what + " is empty";
    };
    // The message repeats the value unchanged, line breaks included.
    const auto noProgram = [](const std::string& value) {
        return "Error parsing EXECUTE attribute of PCK tag:\nInvalid syntax (" + value + ')';
    };
    // Options behind the bar do not make up for an empty statement, nor do words before the bar
    // for a missing program. An attribute without a value counts like one with an empty value.
    const std::pair<std::string, std::string> cases[] = {
        {pck(1, R"(CONFIGSYS="")"), empty("CONFIGSYS", "statement")},
        {pck(1, R"(CONFIGSYS="  ")"), empty("CONFIGSYS", "statement")},
        {pck(1, R"(CONFIGSYS="|ADDTOP")"), empty("CONFIGSYS", "statement")},
        {pck(1, R"(CONFIGSYS="  | UNIQUE")"), empty("CONFIGSYS", "statement")},
        {pck(1, R"x(CONFIGSYS=" | ADDLEFT ADDBEFORE(LIBPATH)")x"), empty("CONFIGSYS", "statement")},
        {pck(1, R"(KILLPROCESS="")"), empty("KILLPROCESS", "process name")},
        {pck(1, R"(KILLPROCESS=" ")"), empty("KILLPROCESS", "process name")},
        // A quoted value may run over lines.
        {pck(1, "CONFIGSYS=\"\r\n\""), empty("CONFIGSYS", "statement")},
        {pck(1, "CONFIGSYS=\"\r\n | ADDTOP\""), empty("CONFIGSYS", "statement")},
        {pck(1, "KILLPROCESS=\" \r\n\""), empty("KILLPROCESS", "process name")},
        {pck(1, "EXECUTE=\"\n\""), noProgram("\n")},
        {pck(1, "EXECUTE=\"\r\n\""), noProgram("\r\n")},
        {pck(1, "EXECUTE=\"CONFIGSYS|\n\""), noProgram("CONFIGSYS|\n")},
        {pck(1, "EXECUTE=\"CREATEOBJECT\r\n| \r\n\""), noProgram("CREATEOBJECT\r\n| \r\n")},
        {"<PCK INDEX=2 TITLE=\"\r\n\"></PCK>", R"(TITLE attribute missing for package "2".)"},
        {R"(<PCK INDEX=2 TITLE=""></PCK>)", R"(TITLE attribute missing for package "2".)"},
        {R"(<PCK INDEX=2 TITLE></PCK>)", R"(TITLE attribute missing for package "2".)"},
        {R"(<PCK INDEX=2 TITLE=" " TARGET=C:\T></PCK>)", R"(TITLE attribute missing for package "2".)"},
        {R"(<PCK INDEX=2 TITLE=T TARGET="  "></PCK>)", R"(TARGET attribute missing for package "T".)"},
        {R"(<PCK INDEX=2 TITLE=T TARGET=C:\T PACKAGEID=" "></PCK>)", R"(Package ID missing for package "T".)"},
        {R"(<GROUP TITLE=" ">)" + pck(1) + "</GROUP>", R"(No "TITLE" attribute given for "GROUP" tag.)"},
        {R"(<VARPROMPT NAME=" " TYPE=PATH></VARPROMPT>)", "The VARPROMPT tag contains no NAME attribute. "},
        {R"(<VARPROMPT NAME=A TYPE=""></VARPROMPT>)", "The VARPROMPT tag contains no TYPE attribute. "},
        {pck(1, R"(EXTERNAL=" ")"), "Syntax error in EXTERNAL attribute. "},
    };
    for (const auto& [head, text] : cases)
        EXPECT_EQ(errorOf(script("\r\n" + head)), inLine(4, text)) << head;
    EXPECT_EQ(errorOf(script("", R"(<PAGE INDEX=1 TYPE=" "><TEXT></TEXT></PAGE>)")),
              inLine(6, "The PAGE tag contains no TYPE attribute. "));

    // Blanks around a real value are the value's own.
    const FEArchive& archive = open(script(pck(1, R"(TITLE=" One " KILLPROCESS=" A.EXE" CONFIGSYS=" SET A=1")")));
    const FEArcPackagePck& package = *archive.findPackageByIndex(1);
    EXPECT_EQ(package.title, " One ");
    EXPECT_EQ(package.killProcessAttrs.strings(), Strings{" A.EXE"});
    EXPECT_EQ(package.configItems.at(0)->asConfigSys()->pszLine, " SET A=1");
}

TEST_F(Script, ErrorsInPagesNameTheirLine)
{
    // Each text is the rest of an opening PAGE tag, so it has to bring the closing bracket along.
    const std::pair<std::string, PCSZ> cases[] = {
        {"TYPE=TEXT>", "The <PAGE> tag contains no INDEX attribute. "},
        {"INDEX=1>", "The PAGE tag contains no TYPE attribute. "},
        {"INDEX=1 TYPE=MENU>", R"(The PAGE tag contains an invalid TYPE attribute ("MENU"). )"},
        {"INDEX=1 TYPE=TEXT>", R"(Every page must contain exactly one "<TEXT ...>" tag. Page 1 does not.)"},
        {"INDEX=1 TYPE=TEXT><TEXT></TEXT><NEXTBUTTON></NEXTBUTTON>", "The NEXTBUTTON tag has no title. "},
        {"INDEX=1 TYPE=README><TEXT></TEXT>",
         "You have specified that page 1 should be a README page, but the <README>...</README> block is missing."},
        {"INDEX=1 TYPE=README><TEXT></TEXT><README FORMAT=RTF></README>",
         R"(The README tag contains an invalid FORMAT attribute ("RTF"). )"},
    };
    for (const auto& [page, text] : cases)
        EXPECT_EQ(errorOf(script("", "<PAGE " + page + "</PAGE>")), inLine(6, text));
}

TEST_F(Script, AMissingBlockOrAMessageEndsTheRunAsAFailure)
{
    // These scripts end with a message box and a cancelled run instead of a fatal error. The first
    // four lack one more part each time: the script, the root tag, the head, the body. The last is
    // complete but holds a MSG, whose text is shown as it is.
    const std::pair<std::string, BSString> cases[] = {
        {"", dvkMessage(msg::NoScript, {Main})},
        {"<HEAD></HEAD>", dvkMessage(msg::NoRootTag, {Main})},
        {"<DORVAK></DORVAK>", dvkMessage(msg::NoHead, {Main})},
        {"<DORVAK><HEAD></HEAD></DORVAK>", dvkMessage(msg::NoBody, {Main})},
        {script("<MSG>Use the other archive.</MSG>"), "Use the other archive."},
    };
    for (const auto& [text, shown] : cases) {
        // The list of boxes and the failure flag are shared by all rounds, so what the last one
        // left has to go.
        ui.boxes.clear();
        G_DvkGlobals.failed = false;
        EXPECT_EQ(errorOf(text), Cancelled);
        // Stops here if there is no box, since the next line reads the first one.
        ASSERT_EQ(ui.boxes.size(), 1u) << text;
        EXPECT_EQ(ui.boxes[0].text, shown);
        EXPECT_TRUE(G_DvkGlobals.failed) << text;
    }
}

TEST_F(Script, MayNotAskForANewerInstaller)
{
    const auto errorFor = [](const std::string& version) {
        return errorOf("<DORVAK VERSION=" + version + "><HEAD></HEAD><BODY></BODY></DORVAK>");
    };
    // The highest version accepted is 0.9.6. A missing part does not make a version newer.
    for (const PCSZ version : {"0.9.6", "0.9", "0.8.99"})
        EXPECT_EQ(errorFor(version), "");
    // Parts are compared as numbers, so 0.10 is newer than 0.9.6. 4294967296 is 2 to the power of
    // 32 and would turn into 0 if cut to 32 bits.
    for (const PCSZ version : {"0.9.7", "0.10", "1", "4294967296"})
        EXPECT_EQ(errorFor(version), dvkMessage(msg::ScriptTooNew, {version}));
}

TEST_F(Script, IsTranslatedOnceOrElseReadAsItIs)
{
    const std::string text = "<DORVAK CODEPAGE=866><HEAD><TITLE>x</TITLE>" + pck(1) + "</HEAD></DORVAK>";
    // Stands in for the translation by changing the script itself. The code page in the title
    // shows that the changed text is the one that is read.
    ui.switchCodePage = [](ULONG codePage, BSString& whole) {
        whole.replaceAll(">x<", ">x" + std::to_string(codePage) + '<');
        return CodePageResult::Translated;
    };
    EXPECT_EQ(open(text).title(), "x866");
    EXPECT_TRUE(ui.boxes.empty());

    // A code page that cannot be had costs a message, not the installation: the script is read
    // untranslated and the package keeps the number 866.
    ui.switchCodePage = [](ULONG, BSString&) { return CodePageResult::Failed; };
    EXPECT_EQ(open(text).findPackageByIndex(1)->codePage(), 866u);
    EXPECT_EQ(ui.boxes.at(0).text, dvkMessage(msg::UnknownCodePage, {"866"}));
    EXPECT_FALSE(G_DvkGlobals.failed);
}

TEST_F(Script, FilesThatCannotBeInstalledAreNamed)
{
    // Has to come first, while there is no file of that name yet.
    EXPECT_EQ(errorOfFile(), dvkMessage(msg::CannotOpenArchive, {Main}));
    test::writeFile(Main, test::noise(2000));
    EXPECT_EQ(errorOfFile(), dvkMessage(msg::NotAnArchive, {Main}));

    // Three ways out of the target directory: another drive, a path from the root, and one that
    // enters A but then climbs two levels.
    for (const PCSZ basePath : {"D:\\", "\\OS2\\", "A\\..\\..\\"}) {
        writeArchive(Main, script(pck(1)), {}, basePath);
        EXPECT_EQ(errorOfFile(), dvkMessage(msg::BasePathLeavesTarget, {Main, basePath}));
    }
    writeArchive(Main, script(pck(1)), {}, "SUB\\");
    EXPECT_EQ(errorOfFile(), "");
}

TEST_F(Script, ExternalArchivesLieBesideTheMainOneWhereverTheCurrentDirectoryGoes)
{
    // The head of an external archive must have no effect: its message is not shown, and its code
    // page 437 is not switched to.
    writeArchive(Other, "<DORVAK CODEPAGE=437><HEAD><MSG>Not shown</MSG></HEAD></DORVAK>", {{{"FAR.TXT", "far"}}});
    // The macro in the title changes the current directory before the packages, and with them the
    // external archives, are reached.
    writeArchive(Main, script(R"~(<REXX NAME=Away>call directory 'C:\OS2'</REXX><TITLE>=("away")</TITLE>)~" +
                              pck(1, R"(EXTERNAL="REQUIRED| other.dvk")") + pck(2, "EXTERNAL=ABSENT.DVK") + pck(3)));
    ULONG shownCodePage = 0;
    ui.switchCodePage = [&](ULONG codePage, BSString&) {
        shownCodePage = codePage;
        return CodePageResult::Switched;
    };

    // A relative name, which the macro's change of directory would make useless if it were not
    // completed beforehand.
    FEArchive archive("DIST\\.\\MAIN.DVK");
    std::string directory;
    DosScanEnv("DV_ARCHIVE_PATH", directory);
    EXPECT_EQ(directory, "C:\\DIST\\");
    EXPECT_EQ(shownCodePage, 850u);
    EXPECT_TRUE(ui.boxes.empty());

    // Package 2 is dropped without a word, since its archive is absent and was not marked
    // REQUIRED.
    ASSERT_EQ(archive.packages().size(), 2u);
    // The data comes from the archive the package itself points to, which for package 1 is the
    // external one. The files land in the directory the macro went to.
    for (const auto& package : archive.packages())
        package->archive->data().unpack(package->packHeader.number);
    EXPECT_EQ(test::readFile("C:\\OS2\\FAR.TXT") + test::readFile("C:\\OS2\\THREE.TXT"), "farthree");
}

TEST_F(Script, ExternalArchivesMustBeThereSafeAndFreeOfLoops)
{
    // REQUIRED turns an absent archive into an error; the word is accepted in either case.
    const std::string namesOther = script(pck(1, "EXTERNAL=REQUIRED|OTHER.DVK"));
    EXPECT_EQ(errorOf(namesOther), dvkMessage(msg::CannotOpenExternalArchive, {Other, Main}));
    EXPECT_EQ(errorOf(script(pck(1, "EXTERNAL=required|OTHER.DVK"))),
              dvkMessage(msg::CannotOpenExternalArchive, {Other, Main}));
    // An external archive is held to the same rule for its base path as the main one, and the
    // message names the external one.
    writeArchive(Other, script(""), {}, "..\\");
    EXPECT_EQ(errorOf(namesOther), dvkMessage(msg::BasePathLeavesTarget, {Other, "..\\"}));

    // The loop runs from the main archive to the other and back. It is noticed although the name
    // is now in small letters, and is reported for the archive that closes it.
    writeArchive(Other, script(pck(1, "EXTERNAL=main.dvk")));
    EXPECT_EQ(errorOf(namesOther), inLine(3, dvkMessage(msg::ExternalArchiveLoop, {"C:\\DIST\\main.dvk"}), Other));
    // Spelled this way, the main archive is not recognized at once. It is opened again under the
    // longer name, and its own EXTERNAL attribute then leads to that same name, which closes the
    // loop. Hence the error is reported in the archive called Alias.
    constexpr PCSZ Alias = "C:\\DIST\\..\\DIST\\MAIN.DVK";
    EXPECT_EQ(errorOf(script(pck(1, "EXTERNAL=..\\DIST\\MAIN.DVK"))),
              inLine(3, dvkMessage(msg::ExternalArchiveLoop, {Alias}), Alias));
}

} // namespace
