/*
 * Builds a script document through its setters, writes it, and compares the result with a fixed
 * text or reads it back into a second document. sample() and SampleScript describe the same
 * document, one as calls and one as text, so a change to either needs the same change in the
 * other. Later tests start from that document and alter it through basePackage or the page
 * accessors. The last test checks which values findUnwritableValues reports, since some texts
 * cannot be carried by the script's syntax.
 */
#include "builder/script/syntax.h"
#include "builder/script/unwritable.h"

#include <gtest/gtest.h>

namespace {

/// The lines of a text stand as they were typed; only the tags' own lines are indented.
constexpr PCSZ SampleScript = "<DORVAK VERSION=\"0.9\" OS=\"OS2_4X\" CODEPAGE=850>\n"
                              "\t<HEAD>\n"
                              "\t  <TITLE>Tool 1.2</TITLE>\n"
                              "\t  <MSG>Install Tool now?</MSG>\n"
                              "\t\t<PCK \tINDEX=1\n"
                              "\t\t\tPACKAGEID=\"Vendor\\Tool\\Base\\1\\2\\0\"\n"
                              "\t\t\tTITLE=\"Tool base\"\n"
                              "\t\t\tTARGET=\"C:\\TOOL\"\n"
                              "\t\t\tBASE SELECT\n"
                              "\t\t\tCONFIGSYS=\"SET TOOLDIR=C:\\TOOL | UNIQUE\"\n"
                              "\t\t\tEXECUTE=\"CONFIGSYS|setup.cmd\"\n"
                              "\t\t>Program files.</PCK>\n"
                              "\t\t<GROUP  TITLE=\"Extras\" EXPANDED>\n"
                              "\t\t\t<PCK \tINDEX=2\n"
                              "\t\t\t\tPACKAGEID=\"Vendor\\Tool\\Docs\\1\\2\\0\"\n"
                              "\t\t\t\tTITLE=\"Documentation\"\n"
                              "\t\t\t\tTARGET=\"C:\\TOOL\\DOC\"\n"
                              "\t\t\t\t\n"
                              "\t\t\t\tREQUIRES=\"Vendor\\Tool\\Base\\1\\2\\0\"\n"
                              "\t\t\t></PCK>\n"
                              "\t\t</GROUP>\n"
                              "\t\n"
                              "\t</HEAD>\n"
                              "\t<BODY>\n"
                              "\t\t<PAGE INDEX=1 TYPE=TEXT>\n"
                              "\t\t\t<NEXTBUTTON TARGET=2>~Next</NEXTBUTTON>\n"
                              "\t\t\t<TEXT>Welcome.</TEXT>\n"
                              "\t\t\n"
                              "\t\t</PAGE>\n"
                              "\t\t<PAGE INDEX=2 TYPE=README>\n"
                              "\t\t\t<NEXTBUTTON TARGET=0>~Install</NEXTBUTTON>\n"
                              "\t\t\t<TEXT>Please read:</TEXT>\n"
                              "\t\t\t<README FORMAT=PLAIN>Line one\n"
                              "Line two</README>\n"
                              "\t\t</PAGE>\n"
                              "\t</BODY>\n"
                              "</DORVAK>";

// The new package belongs to the group; the reference lets the caller add elements to it. The last
// version number is not set and is written as 0, hence 1\2\0 in the script.
SCPckTag& addPackage(SCGroupTag& group, USHORT index, PCSZ name, PCSZ title, PCSZ target)
{
    SCPckTag& package = *group.addEmptyPck();
    package.setIndex(index);
    package.setTitle(title);
    package.setTarget(target);
    auto& id = package.getPackageIdAttr();
    id.setVendor("Vendor");
    id.setApplication("Tool");
    id.setPackage(name);
    id.setMajor(1);
    id.setMinor(2);
    return package;
}

SCPageTag& addPage(SCBodyTag& body, SCPageType type, USHORT next, PCSZ button, PCSZ text)
{
    SCPageTag& page = *body.addPage();
    // The page is already in the body when it is counted, so the first one gets the INDEX 1.
    page.setIndex(body.countPages());
    page.setType(type);
    page.getNextButton().setTarget(next);
    page.getNextButton().setText(button);
    page.setText(text);
    return page;
}

SCDorvakTag sample()
{
    SCDorvakTag document;
    document.setVersion(0, 9);
    document.setOs(SCOs::Os2_4x);
    document.setCodepage(850);
    document.getHead().setTitle("Tool 1.2");
    document.getHead().setMsg("Install Tool now?");

    auto& root = document.getHead().getRootGroup();
    // The group is added before package 1, but the script has the package first: a group writes
    // its own packages before its subgroups.
    auto& extras = *root.addGroup();
    extras.setTitle("Extras");
    extras.setExpanded(true);
    // Three numbers make a version; the third is left out here and written as 0.
    addPackage(extras, 2, "Docs", "Documentation", "C:\\TOOL\\DOC").addRequiresCopy({"Vendor", "Tool", "Base", 1, 2});

    auto& base = addPackage(root, 1, "Base", "Tool base", "C:\\TOOL");
    base.setKeywords(SCKeywords::Base | SCKeywords::Select);
    base.setDescription("Program files.");
    base.addExecuteProgram("setup.cmd")->setContext(SCContext::ConfigSys);
    // Added after the EXECUTE but written before it, since elements are written by kind and not in
    // the order of adding.
    base.addConfigSysCopy({"SET TOOLDIR=C:\\TOOL", modifier::Unique});

    addPage(document.getBody(), SCPageType::Text, 2, "~Next", "Welcome.");
    auto& readme = addPage(document.getBody(), SCPageType::Readme, 0, "~Install", "Please read:");
    readme.setReadmeText("Line one\nLine two");
    readme.getReadme().setFormat(SCFormat::Plain);
    return document;
}

// getPck takes the position within the group, counted from 1, not the INDEX. The package with the
// INDEX 2 is therefore number 1 of its own group.
SCPckTag& basePackage(SCDorvakTag& document)
{
    return *document.getHead().getRootGroup().getPck(1);
}

TEST(Document, IsWrittenByteForByte)
{
    EXPECT_EQ(sample().write(true), SampleScript);
    // Without values the VERSION and CODEPAGE attributes disappear, while OS is written with its
    // default and the empty TITLE keeps its tags.
    EXPECT_EQ(SCDorvakTag().write(true), "<DORVAK OS=\"OS2_2X\">\n\t<HEAD>\n\t  <TITLE></TITLE>\n\t  \n\t\n\t</HEAD>\n"
                                         "\t<BODY>\n\t</BODY>\n</DORVAK>");
    EXPECT_EQ(SCGroupTag().write(true), "<GROUP  TITLE=\"\" >\n</GROUP>");
    EXPECT_EQ(SCPageTag().write(true), "<PAGE INDEX=1 TYPE=TEXT>\n\n\n\n</PAGE>");
}

TEST(Document, BareFormsLeaveOutNamesAndTags)
{
    auto document = sample();
    // A profile entry without a value must not show up in the bare text: neither App nor NoValue
    // occurs in the expected string.
    basePackage(document).addWriteProfileCopy({"USER", "App", "NoValue"});
    EXPECT_EQ(basePackage(document).write(false),
              "\t1\n\tVendor\\Tool\\Base\\1\\2\\0\n\tTool base\n\tC:\\TOOL\n\tBASE SELECT\n"
              "\tSET TOOLDIR=C:\\TOOL | UNIQUE\n\tCONFIGSYS|setup.cmd\n\t\nProgram files.");
    // The second argument puts each keyword on a line of its own instead of separating them with
    // blanks.
    EXPECT_EQ(basePackage(document).getKeywordsAttr().write(false, true), "BASE\nSELECT");
    EXPECT_EQ(document.getBody().getPage(1)->write(false), "\t~Next\n\tWelcome.\n\n");
}

TEST(Document, IndentationKnowsEveryLineBreak)
{
    // A CR LF pair is one break and a lone CR another. In a\r\n\rb\r\n the second line is
    // therefore empty and still gets its mark, while nothing follows the final break. An empty
    // text counts as one line and gets a mark.
    const std::pair<PCSZ, PCSZ> cases[] = {{"", ">"}, {"a\nb\n", ">a\n>b\n"}, {"a\r\n\rb\r\n", ">a\r\n>\r>b\r\n"}};
    for (const auto& [before, after] : cases) {
        std::string text = before;
        indentLines(text, '>');
        EXPECT_EQ(text, after);
    }
}

TEST(Document, EveryKindOfElementIsReadBack)
{
    auto written = sample();
    auto& package = basePackage(written);
    package.setKeywords(SCKeywords::Fixed | SCKeywords::NoDeselect);
    package.addRequiresCopy({"Other", "Runtime", "Core", 65535, 4, 5});
    package.addConfigSysCopy({"LIBPATH=C:\\TOOL", modifier::AddLeft | modifier::AddAfter, "LIBPATH"});
    package.addRegisterClassCopy({"ToolFolder", "C:\\TOOL\\TOOL.DLL"});
    package.addReplaceClassCopy({"WPFolder", "ToolFolder"});
    package.addCreateObjectCopy({"WPFolder", "Tools", "<WP_DESKTOP>", "OBJECTID=<TOOLS>", true});
    package.addCreateObjectCopy({"WPProgram", "Tool", "<TOOLS>"});
    package.addExecuteProgram("tool.exe /init");
    package.addClearProfileCopy({"USER", "Tool", ""});
    package.addWriteProfileCopy({"USER", "Tool", "Path"})->setValue("C:\\TOOL");
    package.addKillProcessName("tool.exe");
    // Texts of several lines, with blanks of their own, come back as they were typed.
    const std::string lines = "<B>One</B> line,\n  one behind two blanks,\r\nand the last\n";
    // Puts the package two groups below the root, so its lines of tags are indented deeper than
    // its text.
    addPackage(*written.getHead().getRootGroup().getGroup(1)->addGroup(), 3, "Deep", "Deep", "C:\\DEEP")
        .setDescription(lines);
    written.getBody().getPage(2)->setReadmeText(lines);
    written.getBody().getPage(2)->setText(lines);
    // A page with neither a button text nor a text of its own must survive the round trip as well.
    addPage(written.getBody(), SCPageType::Configure, 0, "", "");

    auto script = written.write(true);
    // Reading must not depend on tabs as indentation. None of the values above contains a tab, so
    // they are unchanged, and the length of the script stays the same for the next check.
    std::ranges::replace(script, '\t', ' ');
    SCDorvakTag read;
    // The returned position must be the very end, so nothing behind the closing tag or in between
    // was given up.
    EXPECT_EQ(read.parse(script.c_str()), script.c_str() + script.size());
    // Compares against a fresh text with tabs, since the indentation is made anew on writing.
    EXPECT_EQ(read.write(true), written.write(true));
    // Version 0.9 is held as one number, 9.
    EXPECT_EQ(read.getVersion(), 9u);
    EXPECT_EQ(basePackage(read).getCreateObject(1)->getClassName(), "WPFolder");
    EXPECT_EQ(read.getHead().getRootGroup().getGroup(1)->getGroup(1)->getPck(1)->getDescription(), lines);
    EXPECT_EQ(read.getBody().getPage(2)->getReadmeText(), lines);
    EXPECT_EQ(read.getBody().getPage(2)->getText(), lines);
    EXPECT_TRUE(findUnwritableValues(written).empty());
}

TEST(Document, AScriptOfAnEarlierLayoutKeepsTheIndentationThatItsTextsGot)
{
    // Earlier scripts had the lines of a text indented too. Nothing tells those blanks from typed ones, so they stay.
    std::string script = SampleScript;
    // Three tabs go in front of the second readme line and become three blanks below, which the
    // text then keeps.
    script.replace(script.find("Line two"), 0, "\t\t\t");
    std::ranges::replace(script, '\t', ' ');
    SCDorvakTag read;
    EXPECT_EQ(read.parse(script.c_str()), script.c_str() + script.size());
    EXPECT_EQ(read.getBody().getPage(2)->getReadmeText(), "Line one\n   Line two");
    // The requirement stands behind the blank line that empty keywords leave in the package, and
    // it must still be found there.
    EXPECT_EQ(read.getHead().getRootGroup().getGroup(1)->getPck(1)->getRequires(1)->getPackage(), "Base");
}

TEST(Document, EndlessNestingIsCutOff)
{
    std::string script = "<PCK></PCK>";
    // Wraps one package in 1000 groups, from the inside outwards.
    for (int level = 0; level < 1000; ++level)
        script = "<GROUP>" + script + "</GROUP>";
    SCGroupTag root(1, true);
    root.parse(script.c_str());
    ULONG depth = 0;
    // Follows the first subgroup down and does not count the root itself.
    for (const auto* group = root.getGroup(1); group; group = group->getGroup(1))
        ++depth;
    // Equality checks both sides: nesting is kept up to the limit and cut beyond it.
    EXPECT_EQ(depth, SCGroupTag::MaxDepth);
}

TEST(Document, NamesWhatTheScriptCannotCarry)
{
    auto document = sample();
    // Two of the package texts set below are there to pass: quotes, a lone > and balanced tags are
    // fine in a description, though a quote in TITLE is not.
    auto& package = basePackage(document);
    package.setTitle("3.5\" disks");
    package.setDescription("\"Quotes\", a > b and <B>tags</B> are fine here");
    package.addExecuteProgram("tool.exe > log");
    package.addCreateObjectCopy({"WPFolder", "Tools", "<WP_DESKTOP"});
    auto& group = *document.getHead().getRootGroup().getGroup(1);
    group.setTitle("a > b < c");
    // A lone < is enough to make a description unwritable, unlike the lone > in package 1.
    group.getPck(1)->setDescription("a < b");
    // The closing tag is recognised in lower case too.
    document.getBody().getPage(1)->setText("</page>");
    // Balanced tags pass in a readme even when they bear a name that the script itself uses, such
    // as BODY.
    document.getBody().getPage(2)->setReadmeText("<HTML><BODY>Balanced</BODY></HTML>");

    std::vector<std::string> places;
    for (const auto& found : findUnwritableValues(document))
        places.push_back(found.place);
    // The places follow the order of the script, so CREATEOBJECT comes before EXECUTE although it
    // was added later.
    EXPECT_EQ(places,
              (std::vector<std::string>{"TITLE of package 1", "CREATEOBJECT of package 1", "EXECUTE of package 1",
                                        "TITLE of a group", "description of package 2", "TEXT of page 1"}));
}

} // namespace
