// The builder's own checks against what the installer really reads.

#include "builder/script/unwritable.h"
#include "installer/config/bs_config.h"
#include "installer/engine/fe_archive.h"
#include "installer/engine/fe_rexx.h"
#include "installer/engine/package_id.h"
#include "tests/installer/engine/support/archives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Written and opened again by each installerRefusal call, whichever BuiltScript makes it.
constexpr PCSZ Archive = "C:\\OUT\\BUILT.DVK";

/// Packages 1 and 2 and pages 1 and 2 that the installer takes; the archive has packages 1 to 3.
class BuiltScript {
public:
    BuiltScript()
    {
        test::useMessageFile();
        // The global points into this object, so the installer's code has to run while the object
        // lives. A BuiltScript built later takes the global over.
        G_pRexx = &m_rexx;
        // Both packages go directly into the root group. Package 2 gets no elements, so tests can
        // add to it and know that whatever they find there is their own.
        for (const USHORT index : {1, 2}) {
            SCPckTag& added = *root().addEmptyPck();
            added.setIndex(index);
            added.setTitle("Tool | parts");
            added.setTarget("$(1)\\TOOL");
            added.getPackageIdAttr().setVendor("Vendor");
            added.getPackageIdAttr().setApplication("Tool");
            added.getPackageIdAttr().setPackage("P" + std::to_string(index));
        }
        // A bar in a value's last part is read as it stands.
        package().addRegisterClassCopy({"ToolFolder", "C:\\TOOL\\A|B.DLL"});
        package().addCreateObjectCopy({"WPProgram", "Tool", "<WP_DESKTOP>", "EXENAME=a|b"});
        package().addExecuteProgram("tool.exe /x | more")->setContext(SCContext::ConfigSys);
        package().addWriteProfileCopy({"USER", "Tool", "Key"})->setValue("a|b");
        package().addClearProfileCopy({"USER", "", ""});
        package().addRequiresCopy({"Vendor", "Tool", "P2", 0, 0, 0});

        // Pairs of INDEX and Next target: page 1 leads to page 2, and the 0 of page 2 starts the
        // installation.
        for (const auto& [index, target] : {std::pair{1, 2}, {2, 0}}) {
            SCPageTag& page = *body().addPage();
            page.setIndex(index);
            page.setType(index == 2 ? SCPageType::Readme : SCPageType::Text);
            page.setText("a | b, C:\\x and <B>bold</B>");
            // Just the README page gets a readme text.
            page.setReadmeText(index == 2 ? "Read me." : "");
            page.getNextButton().setText("~Next");
            page.getNextButton().setTarget(target);
        }
    }

    // These accessors return the live document. A change made through them takes effect the next
    // time installerRefusal writes the archive.
    SCGroupTag& root() { return m_document.getHead().getRootGroup(); }
    SCPckTag& package() { return *root().getPck(1); }
    SCBodyTag& body() { return m_document.getBody(); }
    SCPageTag& page(USHORT id) { return *body().getPage(id); }

    /// The builder's sentences and the places of its values, in one list.
    std::vector<std::string> builderObjections() const
    {
        // Missing parts come first and unwritable values after them, the latter as "place:
        // obstacle". Tests compare by position, so this order matters.
        std::vector<std::string> objections = findMissingParts(m_document);
        for (const auto& value : findUnwritableValues(m_document))
            objections.push_back(value.place + ": " + value.obstacle);
        return objections;
    }

    /// Empty when the installer takes the archive.
    BSString installerRefusal()
    {
        // Writes the document as it stands now, so a test can change it and call this again.
        test::writeArchive(Archive, m_document.write(true));
        try {
            FEArchive archive(Archive);
            // Must come before pages(), which hands out the result of this step.
            archive.parsePages();
            m_pages = archive.pages();
            // Cleared because the loop appends; a second call would otherwise add to the indices
            // of the first.
            m_pageIndices.clear();
            for (const FEPageInfo& page : m_pages)
                m_pageIndices.push_back(page.index);
            m_descriptions.clear();
            m_programs.clear();
            for (const auto& entry : archive.packages()) {
                // Entries that are not packages give null here and are skipped. The sentence for
                // an unmet requirement is put together in this branch, so it does not come from an
                // installer exception.
                if (const FEArcPackagePck* package = entry->asPackage()) {
                    // Nothing is installed, so the installer looks for what a package needs in the archive alone.
                    for (const BSString& requirement : package->requirements.strings())
                        if (!archive.findPackageByID(requirement))
                            return "needs packages that are not installed: " + PackageID(requirement).name();
                    // Filled package by package. After a refusal the maps may hold just the
                    // packages before the failing one, so a test should look at them after an
                    // empty result.
                    m_descriptions[package->index] = package->description;
                    // Config items of different kinds share this list; asExecute gives null for
                    // the others, and the programs keep their order.
                    for (const auto& item : package->configItems)
                        if (const BSExecute* program = item->asExecute())
                            m_programs[package->index].push_back({program->pszExecutable, program->ulExecuteFlags});
                }
            }
            return {};
        } catch (const FEFatalErrorExcpt& error) {
            // Other kinds of exception are not caught and end the test as an error instead of
            // passing for a refusal.
            return error.description;
        }
    }

    // Of the last archive that the installer took.
    std::vector<ULONG> m_pageIndices;
    // Holds the pages that the installer reaches, so a page that is never shown is absent and the
    // positions need not match those of the document.
    FEPageList m_pages;
    /// By INDEX.
    std::map<ULONG, BSString> m_descriptions;
    /// The EXECUTE programs and their kinds of change, by INDEX.
    std::map<ULONG, std::vector<std::pair<BSString, ULONG>>> m_programs;

private:
    SCDorvakTag m_document;
    FERexx m_rexx;
};

TEST(BuiltScript, WhatTheBuilderPassesTheInstallerTakesAsWritten)
{
    BuiltScript script;
    // The starting document must pass on both sides; the later tests rely on this when they put an
    // objection down to their own change.
    EXPECT_EQ(script.builderObjections(), std::vector<std::string>{});
    EXPECT_EQ(script.installerRefusal(), "");
    EXPECT_EQ(script.m_pageIndices, (std::vector<ULONG>{1, 2}));

    SCPckTag& package = script.package();
    // Hands the bare value straight to the installer's own reader. The part with the bar is the
    // last one, so it runs to the end of the value.
    EXPECT_EQ(BSRegisterClass(package.getRegisterClass(1)->write(false).c_str()).pszClassDll, "C:\\TOOL\\A|B.DLL");
    EXPECT_EQ(BSCreateWPSObject(package.getCreateObject(1)->write(false).c_str()).pszSetupString, "EXENAME=a|b");
    // Written as CONFIGSYS|tool.exe /x | more. The first bar ends the context, which leaves the
    // second one to the program.
    EXPECT_EQ(BSExecute(package.getExecute(1)->write(false).c_str()).pszExecutable, "tool.exe /x | more");
    EXPECT_EQ(BSWriteProfile(package.getWriteProfile(1)->write(false).c_str()).pszWriteString, "a|b");
}

TEST(BuiltScript, AProgramReachesTheInstallerWithItsOwnContextOnly)
{
    // The installer takes a first word CONFIGSYS, REGISTERCLASS or CREATEOBJECT for a context of its own.
    const struct {
        std::string program;
        /// Whether it goes behind a bar when it has no context; otherwise it stands as it is.
        bool behindBar;
    } cases[] = {
        {"CONFIGSYS setup.cmd", true},
        {"REGISTERCLASS setup.cmd /q", true},
        {"CREATEOBJECT setup.cmd", true},
        // Any blank ends a keyword, and the installer reads a TAB of the script as a blank.
        {"CONFIGSYS\tsetup.cmd", true},
        {"REGISTERCLASS\r\nsetup.cmd", true},
        {"CREATEOBJECT\nsetup.cmd", true},
        {"CONFIGSYS", true},
        {"REGISTERCLASS", true},
        {"CREATEOBJECT", true},
        {" CREATEOBJECT setup.cmd", true},
        {"CONFIGSYSX.CMD", false},
        {"CREATEOBJECT.CMD /q", false},
        {"configsys setup.cmd", false},
        {"setup.cmd CONFIGSYS", false},
        {"tool.exe", false},
    };
    // Ties each context of the builder to the word it writes and to the flag that the installer
    // sets for that word.
    const struct {
        SCContext context;
        std::string prefix;
        ULONG flags;
    } contexts[] = {
        {SCContext::None, "", 0},
        {SCContext::ConfigSys, "CONFIGSYS|", BSConfigBase::ConfigSys},
        {SCContext::RegisterClass, "REGISTERCLASS|", BSConfigBase::RegisterClass},
        {SCContext::CreateObject, "CREATEOBJECT|", BSConfigBase::CreateObject},
    };

    BuiltScript script;
    // Has no EXECUTE of its own, so what the installer reads for it at the end can be compared
    // with the collected list as a whole.
    SCPckTag& package = *script.root().getPck(2);
    std::vector<std::pair<BSString, ULONG>> throughArchive;
    for (const auto& c : cases) {
        // Every program loses its leading blanks.
        const std::string readBack = c.program.substr(c.program.find_first_not_of(' '));
        // Each program is tried with each context, since a program that begins with a context word
        // must survive behind a real context as well.
        for (const auto& [context, prefix, flags] : contexts) {
            SCOPED_TRACE(prefix + c.program);
            SCExecuteAttr element;
            element.setValues({c.program, context});
            const std::string value = element.write(false);
            // Without a context, CONFIGSYS setup.cmd becomes |CONFIGSYS setup.cmd, and the empty
            // part before the bar keeps its first word from being taken for a context. With
            // RegisterClass it becomes REGISTERCLASS|CONFIGSYS setup.cmd and needs no further bar.
            // Leading blanks are still written and are lost on reading.
            EXPECT_EQ(value, (context == SCContext::None && c.behindBar ? "|" : prefix) + c.program);

            // Reads the value without the script around it, so a TAB or line break inside the
            // program stays as it is here.
            const BSExecute read(value.c_str());
            EXPECT_EQ(read.pszExecutable, readBack);
            EXPECT_EQ(read.ulExecuteFlags, flags);

            // The builder must read the named form back just as the installer reads the bare one,
            // or a script would change when it is opened and saved.
            SCExecuteAttr builderRead;
            ASSERT_NE(builderRead.parse(("<PCK " + element.write(true)).c_str()), nullptr);
            EXPECT_EQ(builderRead.getProgram(), readBack);
            EXPECT_EQ(builderRead.getContext(), context);

            // A line break inside a value gets the indentation of the script's lines behind it; the entry field
            // takes none.
            if (c.program.find_first_of("\r\n") == c.program.npos) {
                package.addExecute()->setValues(element.getValues());
                std::string inScript = readBack;
                std::ranges::replace(inScript, '\t', ' ');
                throughArchive.push_back({inScript, flags});
            }
        }
    }
    EXPECT_EQ(script.builderObjections(), std::vector<std::string>{});
    // Stops the test on a refusal, since the programs compared next are complete just when the
    // archive was taken.
    ASSERT_EQ(script.installerRefusal(), "");
    // Two of the fifteen programs contain line breaks and stay out, so 13 programs with 4 contexts
    // give 52 entries, compared in the order of adding.
    EXPECT_EQ(script.m_programs[2], throughArchive);
}

TEST(BuiltScript, TypedTextsReachTheInstallerAsTheyWereTyped)
{
    BuiltScript script;
    // Moves down with each round, so the second group ends up inside the first and not beside it.
    SCGroupTag* group = &script.root();
    for (const PCSZ title : {"Extras", "More extras"}) {
        group = group->addGroup();
        group->setTitle(title);
    }
    // Package 2 now lies two groups deep, where its tags are indented further. Indentation that
    // leaked into its description would differ from that of package 1.
    script.root().movePckTo(2, group);
    // Has a bare LF, a CR LF, a lone CR and a final break, along with typed blanks at the start of
    // a line, so a reader that unifies breaks or trims lines would fail.
    const std::string lines = "lines,\n  the second behind two blanks,\r\nthe third\rand the last\n";
    script.package().setDescription("Base " + lines);
    // Number 1 of its new group, though its INDEX is still 2.
    group->getPck(1)->setDescription("Nested " + lines);
    script.page(1).setText("Text " + lines);
    script.page(2).setReadmeText("Readme " + lines);

    EXPECT_EQ(script.builderObjections(), std::vector<std::string>{});
    ASSERT_EQ(script.installerRefusal(), "");
    // The keys are the INDEX values, so the move into the nested group does not affect them.
    EXPECT_EQ(script.m_descriptions, (std::map<ULONG, BSString>{{1, "Base " + lines}, {2, "Nested " + lines}}));
    // at() throws when the page is absent, so a lost page fails the test instead of reading past
    // the end.
    EXPECT_EQ(script.m_pages.at(0).text, "Text " + lines);
    EXPECT_EQ(script.m_pages.at(1).readme, "Readme " + lines);
}

TEST(BuiltScript, WhatTheInstallerRefusesTheBuilderNames)
{
    const struct {
        // Applied to a new document that both sides accept, so it is the one cause of what
        // follows.
        std::function<void(BuiltScript&)> change;
        // The beginning of the objection; the rest of the sentence may vary.
        PCSZ builderSays;
        // May stand anywhere in the refusal.
        PCSZ installerSays;
    } cases[] = {
        {[](auto& s) { s.page(1).setText(""); }, "Page 1 has no text.", "Page 1 does not."},
        {[](auto& s) { s.page(2).setReadmeText(""); }, "Page 2 is a README page without a readme text.",
         "the <README>...</README> block is missing"},
        {[](auto& s) { s.package().addExecuteProgram(" "); }, "Package 1 has an EXECUTE without a program.",
         "Error parsing EXECUTE attribute"},
        // The installer reads a TAB as a blank, and a value of nothing but blanks as none.
        {[](auto& s) { s.package().addExecuteProgram("\t")->setContext(SCContext::ConfigSys); },
         "Package 1 has an EXECUTE without a program.", "Error parsing EXECUTE attribute"},
        {[](auto& s) { s.package().addExecuteProgram("\r\n"); }, "Package 1 has an EXECUTE without a program.",
         "Error parsing EXECUTE attribute"},
        {[](auto& s) { s.package().addExecuteProgram("\n")->setContext(SCContext::ConfigSys); },
         "Package 1 has an EXECUTE without a program.", "Error parsing EXECUTE attribute"},
        {[](auto& s) { s.package().setTitle(""); }, "Package 1 has no title.",
         "TITLE attribute missing for package \"1\""},
        {[](auto& s) { s.package().setTitle(" \t "); }, "Package 1 has no title.", "TITLE attribute missing"},
        {[](auto& s) { s.package().setTarget("  "); }, "Package 1 has no target path.",
         "TARGET attribute missing for package \"Tool | parts\""},
        {[](auto& s) { s.package().addConfigSysCopy({""}); }, "Package 1 has an empty CONFIGSYS.",
         "Error parsing CONFIGSYS attribute"},
        {[](auto& s) { s.package().addConfigSysCopy({" \t"}); }, "Package 1 has an empty CONFIGSYS.",
         "Error parsing CONFIGSYS attribute"},
        // The installer reads the statement up to the bar.
        {[](auto& s) {
             // The position makes the value more than empty, so the objection speaks of a missing
             // statement and not of an empty CONFIGSYS as in the two cases above.
             s.package().addConfigSysCopy({"", modifier::AddTop});
         },
         "Package 1 has a CONFIGSYS without a statement.", "Error parsing CONFIGSYS attribute"},
        {[](auto& s) {
             // Blanks in front of the bar count as no statement, even when a modifier has a text
             // of its own.
             s.package().addConfigSysCopy({" \t", modifier::AddLeft | modifier::AddBefore, "LIBPATH"});
         },
         "Package 1 has a CONFIGSYS without a statement.", "Error parsing CONFIGSYS attribute"},
        {[](auto& s) {
             // Line breaks count as blanks here too.
             s.package().addConfigSysCopy({"\r\n", modifier::AddTop});
         },
         "Package 1 has a CONFIGSYS without a statement.", "Error parsing CONFIGSYS attribute"},
        {[](auto& s) {
             // Key and value are there, so the empty application alone is the reason for the
             // refusal.
             s.package().addWriteProfileCopy({"USER", "", "Key"})->setValue("v");
         },
         "Package 1 has a WRITEPROFILE without an application.", "Error parsing WRITEPROFILE attribute"},
        {[](auto& s) { s.package().getPackageIdAttr().setVendor("Vendor\\Inc"); },
         "PACKAGEID of package 1: a backslash inside a part", "does not contain four or five backslashes"},
        {[](auto& s) { s.package().getRequires(1)->setApplication("Tool\\2"); },
         "REQUIRES of package 1: a backslash inside a part", "\"REQUIRES\" ID for package 1 has invalid syntax"},
        // What the requires page adds when its fields are left empty.
        {[](auto& s) { s.package().addRequiresCopy({}); }, "Package 1 has an empty REQUIRES.",
         "needs packages that are not installed: \\\\"},
        {[](auto& s) { s.package().getRequires(1)->setPackage(""); }, "Package 1 has a REQUIRES without a package ID.",
         "not installed: Vendor\\Tool\\"},
        {[](auto& s) {
             // Two parts go blank at once, and the builder has to name both in a single sentence.
             // In the installer's text the TAB shows up as a blank, which gives two blanks after
             // the colon: one of the sentence and one that is the vendor.
             s.package().getRequires(1)->setVendor(" ");
             s.package().getRequires(1)->setApplication("\t");
         },
         "Package 1 has a REQUIRES without a vendor and an application.", "not installed:  \\ \\P2"},
    };
    for (const auto& c : cases) {
        BuiltScript script;
        c.change(script);
        const auto objections = script.builderObjections();
        // Exactly one objection: a second would mean that the builder reports the same fault twice
        // or blames something else. Stopping here also protects the access to the first entry
        // below.
        ASSERT_EQ(objections.size(), 1u) << c.builderSays;
        EXPECT_EQ(objections[0].find(c.builderSays), 0u) << objections[0];
        const BSString refusal = script.installerRefusal();
        // Searches the whole refusal, since the installer may put other words around the expected
        // ones.
        EXPECT_NE(refusal.find(c.installerSays), refusal.npos) << refusal;
    }
}

TEST(BuiltScript, ARequirementWithoutAPartIsTakenForAPackageOfTheArchiveThatLacksItToo)
{
    BuiltScript script;
    // Both IDs lose the same part and therefore still match each other. With the part missing from
    // the requirement alone, the installer finds no package for it, as the table above shows.
    script.root().getPck(2)->getPackageIdAttr().setPackage("");
    script.package().getRequires(1)->setPackage("");
    EXPECT_EQ(script.builderObjections(), std::vector<std::string>{});
    EXPECT_EQ(script.installerRefusal(), "");
}

TEST(BuiltScript, APageThatTheInstallerNeverReachesIsNamed)
{
    const struct {
        std::function<void(BuiltScript&)> change;
        // Beginnings of the objections in their order. An empty list means that the builder must
        // stay silent.
        std::vector<std::string> builderSays;
        // The INDEX values of the pages that remain. With pages 1 and 3 the installer finds no 2
        // and stops, which leaves {1}.
        std::vector<ULONG> installerPages;
    } cases[] = {
        {[](auto& s) { s.page(2).getNextButton().setTarget(3); },
         {"The Next button of page 2 leads to page 3, which the installer does not have; a Next button with a "
          "text and the index 0 starts the installation."},
         {1, 2}},
        // Without a text no button is written, and the installer goes on to the next INDEX.
        {[](auto& s) { s.page(2).getNextButton().setText(""); }, {"The Next button of page 2 leads to page 3"}, {1, 2}},
        {[](auto& s) { s.page(1).getNextButton().setText(""); }, {}, {1, 2}},
        {[](auto& s) { s.page(2).setIndex(3); },
         {"The Next button of page 1 leads to page 2", "Page 3 is never shown, since no page has the INDEX 2."},
         {1}},
        {[](auto& s) { s.page(2).setIndex(1); },
         {"The Next button of page 1 leads to page 2", "Page 1 is never shown, since an earlier page has its INDEX."},
         {1}},
        // The wizard looks for page 1 first.
        {[](auto& s) { s.body().clearPages(); }, {"Page 1 is missing; the installer begins with it."}, {}},
    };
    for (const auto& c : cases) {
        BuiltScript script;
        c.change(script);
        const auto objections = script.builderObjections();
        // The sizes must agree before the loop uses one counter for both lists. The message allows
        // for a case that expects no objection and has no first entry.
        ASSERT_EQ(objections.size(), c.builderSays.size()) << (c.builderSays.empty() ? "" : c.builderSays[0]);
        for (std::size_t n = 0; n < objections.size(); ++n)
            EXPECT_EQ(objections[n].find(c.builderSays[n]), 0u) << objections[n];
        // The installer accepts these scripts and silently leaves out what it cannot reach, so the
        // builder's objection is the user's one hint.
        EXPECT_EQ(script.installerRefusal(), "");
        EXPECT_EQ(script.m_pageIndices, c.installerPages);
    }
}

TEST(BuiltScript, ABarThatTheInstallerWouldMisreadIsNamed)
{
    const struct {
        // Gets package 2, which has no elements, so the added one stands alone.
        std::function<void(SCPckTag&)> add;
        PCSZ place;
        // Tells whether the installer's own reader gets the whole part back; the test expects that
        // it does not.
        std::function<bool(const std::string& value)> installerReadsItAsWritten;
    } cases[] = {
        {[](auto& p) { p.addConfigSysCopy({"SET A=B|C"}); }, "CONFIGSYS",
         [](const auto& value) { return BSConfigSys(value.c_str()).pszLine == "SET A=B|C"; }},
        {[](auto& p) {
             // Written as A|B|A.DLL, where the first bar ends the class name, so the installer
             // cannot get A|B.
             p.addRegisterClassCopy({"A|B", "A.DLL"});
         },
         "REGISTERCLASS", [](const auto& value) { return BSRegisterClass(value.c_str()).pszClassName == "A|B"; }},
        {[](auto& p) {
             p.addReplaceClassCopy({"A|B", "C"});
         },
         "REPLACECLASS", [](const auto& value) { return BSReplaceClass(value.c_str()).pszOldClassName == "A|B"; }},
        {[](auto& p) {
             // The title ends at its own bar, and what follows moves on by one part: B lands where
             // the location belongs.
             p.addCreateObjectCopy({"WPFolder", "A|B", "<WP_DESKTOP>"});
         },
         "CREATEOBJECT", [](const auto& value) { return BSCreateWPSObject(value.c_str()).pszTitle == "A|B"; }},
        {[](auto& p) {
             // The location is the last part given here but not the last one possible: the x
             // behind the bar is read as the setup string.
             p.addCreateObjectCopy({"WPFolder", "A", "<WP_DESKTOP>|x"});
         },
         "CREATEOBJECT",
         [](const auto& value) { return BSCreateWPSObject(value.c_str()).pszLocation == "<WP_DESKTOP>|x"; }},
        {[](auto& p) { p.addExecuteProgram("a.exe | more"); }, "EXECUTE",
         [](const auto& value) { return BSExecute(value.c_str()).pszExecutable == "a.exe | more"; }},
        {[](auto& p) {
             // The bar after the key starts the value, so K|L with the value v is read as the key
             // K.
             p.addWriteProfileCopy({"USER", "App", "K|L"})->setValue("v");
         },
         "WRITEPROFILE", [](const auto& value) { return BSWriteProfile(value.c_str()).pszKey == "K|L"; }},
    };
    for (const auto& c : cases) {
        BuiltScript script;
        SCPckTag& package = *script.root().getPck(2);
        c.add(package);
        const auto objections = script.builderObjections();
        ASSERT_EQ(objections.size(), 1u) << c.place;
        // Compared in full, so the place and the obstacle are both pinned.
        EXPECT_EQ(objections[0], c.place + std::string(" of package 2: a | inside a part"));

        // The callback overwrites the text on each visit, which is enough because the package has
        // just the one element added above.
        std::string value;
        package.forEachElement([&](const auto& element) { value = element.write(false); });
        // Shows that the objection is justified: the value really does reach the installer as
        // something else.
        EXPECT_FALSE(c.installerReadsItAsWritten(value)) << value;
    }
}

} // namespace
