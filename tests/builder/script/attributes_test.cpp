/*
 * Runs single attributes and whole package tags through parse and write, then compares the bare
 * text, the returned position and the error codes. Most tables go through expectReadings, which
 * builds a new attribute and error list for each case, so no case depends on an earlier one.
 * Errors are compared as plain numbers in the order of their report. The package tests at the end
 * do the same with complete tags.
 */
#include "builder/script/package.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<int>;

// Keeps order and repeats, so {15, 15} differs from a single 15.
Codes codesOf(const SCParseErrors& errors)
{
    Codes codes;
    for (const auto& error : errors)
        codes.push_back(static_cast<int>(error.code));
    return codes;
}

struct Reading {
    std::string value;
    /// The bare text afterwards.
    std::string stored;
    // A case that lists nothing here asserts that no error is reported.
    Codes errors = {};
    // Independent of errors: a value can be reported and still count as read, as with {15, 15} for
    // CLEARPROFILE.
    bool succeeds = true;
};

template <class Attribute>
void expectReadings(std::initializer_list<Reading> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Attribute attribute;
        SCParseErrors errors;
        // The trailing " rest" shows where reading stopped: right behind the closing quote on
        // success, null on failure.
        const auto text = std::string("<PCK ") + attribute.getAttributeName() + "=\"" + c.value + "\" rest";
        EXPECT_STREQ(attribute.parse(text.c_str(), &errors), c.succeeds ? " rest" : nullptr);
        // Checked after a failure too, since the parts read before it stay: a REQUIRES of V\A\P\1
        // fails with 9 but keeps V\A\P.
        EXPECT_EQ(attribute.write(false), c.stored);
        EXPECT_EQ(codesOf(errors), c.errors);
    }
}

TEST(Attributes, ATextThatIsTooLongLeavesTheOldOne)
{
    SCPackageIdAttr id;
    id.setVendor(std::string(63, 'a'));
    id.setVendor(std::string(64, 'b'));
    EXPECT_EQ(id.getVendor(), std::string(63, 'a'));
}

TEST(Attributes, IdentifiersAreSplitAtBackslashes)
{
    expectReadings<SCPackageIdAttr>({
        {R"(V\A\P\1\2\3)", R"(V\A\P\1\2\3)"},
        {R"(V\A\P\1\2)", R"(V\A\P\1\2\0)"},
        {R"(V\A\P\1\2\)", R"(V\A\P\1\2\0)"},
        {R"(V\A\P\7\x\y)", R"(V\A\P\7\7\7)"},
        {R"(V\A\P\1)", R"(V\A\P\0\0\0)"},
        {R"(V\A)", R"(V\\\0\0\0)"},
        {"", R"(\\\0\0\0)", {4}, false},
    });
    // The same V\A\P\1 that a package ID accepts with the version 0\0\0 is refused here.
    expectReadings<SCRequiresAttr>({
        {R"(V\A\P\65535\2)", R"(V\A\P\65535\2\0)"},
        {R"(V\A\P\1)", R"(V\A\P\0\0\0)", {9}, false},
        {R"(V\A\P)", R"(V\A\\0\0\0)", {10}, false},
        {R"(V\A)", R"(V\\\0\0\0)", {12}, false},
        {"V", R"(\\\0\0\0)", {11}, false},
    });
}

TEST(Attributes, ConfigSysTakesOneActionAndOnePosition)
{
    // Of two rival actions or positions the later one stays: ADDRIGHT displaces ADDLEFT, and
    // ADDTOP displaces ADDBEFORE(Y). A position without an action is dropped.
    expectReadings<SCConfigSysAttr>({
        {"SET X=1 ", "SET X=1 "},
        {"SET X=1  | UNIQUE(SET X)", "SET X=1 | UNIQUE(SET X)"},
        {"SET X=1 | ADDTOP", "SET X=1"},
        {"X|addafter(a(b)) addleft", "X | ADDLEFT ADDAFTER(a(b))"},
        {"X | ADDLEFT ADDRIGHT REMOVELINE ADDBEFORE(Y) ADDTOP", "X | ADDRIGHT ADDTOP"},
        {"X | REMOVEPART REMOVELINE ADDTOP", "X | REMOVELINE"},
    });
}

TEST(Attributes, ConflictingModifiersAreRefused)
{
    SCConfigSysAttr element;
    element.setStatement("X");
    EXPECT_EQ(element.setUnique(true), 0u);
    // A refused setter returns a nonzero value and leaves the modifiers as they were; 0 means
    // accepted.
    EXPECT_EQ(element.setAddLeft(true), 0x04u);
    EXPECT_EQ(element.setAddTop(true) | element.setAddAfter(true), 0u);
    EXPECT_EQ(element.write(false), "X | UNIQUE ADDAFTER");

    element.setUnique(false);
    element.setAddAfter(false);
    EXPECT_EQ(element.setRemoveLine(true), 0u);
    EXPECT_EQ(element.setAddBefore(true), 0x40u);
    EXPECT_EQ(element.write(false), "X | REMOVELINE");

    // The sum is 0xA6. The conflicting 0x04 and 0x80 are dropped, which leaves 0x22.
    element.setValues({"Y", 0x02 | 0x04 | 0x20 | 0x80, "Z"});
    EXPECT_EQ(element.getValues().modifiers, 0x22);
    EXPECT_EQ(element.setRemovePart(true), 0x01u);
}

TEST(Attributes, ValuesWithBars)
{
    expectReadings<SCRegisterClassAttr>({{"Class  |  my.dll", "Class|my.dll"}, {"Class", "|"}});
    // The bar in A=1|2 survives because the part behind the third bar runs to the end of the
    // value.
    expectReadings<SCCreateObjectAttr>({
        {"WPFolder|Tools|<WP_DESKTOP>", "WPFolder|Tools|<WP_DESKTOP>"},
        {"REPLACE WPProgram|T|<F>|A=1|2", "REPLACE WPProgram|T|<F>|A=1|2"},
        {"WPFolder|Tools", "WPFolder||", {21}, false},
        {"WPFolder", "||", {22}, false},
    });
    // Of two contexts the last one counts, and a lower-case context is not taken as one. A program
    // of 260 characters is dropped without an error while its context stays.
    expectReadings<SCExecuteAttr>({
        {"a.exe", "a.exe"},
        {"CREATEOBJECT REGISTERCLASS|  a.exe", "REGISTERCLASS|a.exe"},
        {"configsys|a.exe", "a.exe"},
        {"CONFIGSYS|" + std::string(260, 'a'), "CONFIGSYS|"},
    });
}

TEST(Attributes, FaultyProfileValuesAreReportedButCountAsRead)
{
    const std::string tooLong(260, 'a');
    expectReadings<SCClearProfileAttr>({
        {R"(USER\App\Key\More)", R"(USER\App\Key\More)"},
        {R"(USER\Key)", R"(USER\\Key)"},
        {"USER", R"(USER\\)"},
        {tooLong + R"(\App\)" + tooLong, R"(\App\)", {15, 15}},
    });
    // An empty application or key discards the whole element, yet parse still succeeds.
    expectReadings<SCWriteProfileAttr>({
        {R"(USER\App\Key|  a|b)", R"(USER\App\Key|a|b)"},
        {tooLong + '\\' + tooLong + R"(\Key|v)", R"(\\Key|v)", {25, 15}},
        {R"(USER\App\|v)", "", {28}},
        {R"(USER\\Key|v)", "", {27}},
        {"USER", "", {26}},
    });
}

TEST(Attributes, ReadersStayInsideTheText)
{
    SCIndexAttr index;
    EXPECT_STREQ(index.parse(" index = 12 rest"), " rest");
    EXPECT_EQ(index.getIndex(), 12);
    // An unquoted value at the end of the text must leave the position on the terminator, not
    // behind it.
    EXPECT_STREQ(SCTitleAttr().parse(" TITLE=last"), "");

    SCParseErrors errors;
    EXPECT_EQ(index.parse(nullptr, &errors), nullptr);
    EXPECT_EQ(SCKeywords().parse("base NODESELECTED", &errors, 77), nullptr);
    ASSERT_EQ(codesOf(errors), (Codes{3, 7}));
    EXPECT_EQ(errors[1].callerNumber, 77u);
    EXPECT_EQ(errors[1].text, "base NODESELECTED");
}

TEST(Package, EveryListEndsWithItsError)
{
    SCParseErrors errors;
    EXPECT_STREQ(SCPckTag().parse("<PCK></PCK>rest", &errors), "rest");
    EXPECT_EQ(SCPckTag().parse(nullptr, &errors), nullptr);
    EXPECT_EQ(SCPckTag().parse("<PCK>", &errors), nullptr);
    // The three parses append to one list, so this also pins the order in which the parts are
    // read.
    EXPECT_EQ(codesOf(errors), (Codes{3, 4, 5, 5, 7, 8, 5, 14, 24, 16, 23, 19, 17, 18, 2}));
}

TEST(Package, ElementsAreReadIndependently)
{
    // The title contains the words "requires" and "target" on purpose; they must not be mistaken
    // for the attributes.
    SCPckTag package;
    package.parse(R"(<PCK TITLE="It requires a target disk" TARGET="C:\A" REQUIRES="V\A\P\1\0"
        CREATEOBJECT="REPLACE A|B|C|D" CREATEOBJECT="E|F|G" KILLPROCESS=a KILLPROCESS=b
        CLEARPROFILE="USER\App\Key" CLEARPROFILE="USER\Key"></PCK>)");
    EXPECT_EQ(package.getTarget(), R"(C:\A)");
    EXPECT_EQ(package.countRequires(), 1);
    EXPECT_EQ(package.countKillProcess(), 2);
    // Elements count from 1, and REPLACE is not part of the class name.
    EXPECT_EQ(package.getCreateObject(1)->getClassName(), "A");
    EXPECT_EQ(package.getCreateObject(2)->write(false), "E|F|G");
    EXPECT_EQ(package.getClearProfile(2)->getApplication(), "");
}

} // namespace
