/*
 * Applies changes to a CONFIG.SYS file and checks its new text, the log of the change and the file
 * after undoing by that log. install makes the changes from their texts and returns the log, and
 * undo makes the opposite changes from a log. Both go through carryOut, which applies a whole list
 * to one BSConfigSysFile and writes it once at the end. In the logs, NWL and DLL mark a line added
 * and a line removed, NWP and DLP a part of a line.
 */
#include "installer/config/bs_config_sys_file.h"
#include "installer/config/config_sys_log.h"
#include "tests/support/system.h"

#include <os2/files.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace {

constexpr PCSZ ConfigSys = "C:\\CONFIG.SYS";

using Changes = std::vector<PCSZ>;

/// The tables write line ends as "/".
void setFile(BSString text)
{
    // A slash therefore cannot be part of a statement in these tables.
    text.replaceAll("/", "\r\n");
    test::writeFile(ConfigSys, text);
}

BSString file()
{
    BSString text = test::readFile(ConfigSys);
    text.replaceAll("\r\n", "/");
    return text;
}

void carryOut(const BSConfigList& items, BSDataBlock* log)
{
    BSConfigSysFile editor;
    for (const BSConfigSys* change : itemsOf(items, &BSConfigBase::asConfigSys))
        editor.applyChange(change, log);
    // writeBack returns false when it has written the file and made a backup. The backup is
    // deleted, so that they do not pile up over the many rounds.
    if (BSString backup; !editor.writeBack(backup))
        DosDelete(backup.c_str());
}

BSDataBlock install(const Changes& changes)
{
    BSConfigList items;
    for (PCSZ change : changes)
        items.push_back(std::make_unique<BSConfigSys>(change));
    BSDataBlock log;
    carryOut(items, &log);
    return log;
}

void undo(const BSDataBlock& log)
{
    BSConfigList items;
    parseConfigSysDone(items, log);
    carryOut(items, nullptr);
}

/// The file apart from the order of its lines and of their entries.
auto contents()
{
    // Multisets keep duplicates, so two equal lines do not pass for one. "P=a;b" becomes the key P
    // with the entries a and b and equals "P=b;a".
    std::multiset<std::pair<std::string, std::multiset<std::string>>> lines;
    std::istringstream text(file());
    for (std::string line, key; std::getline(text, line, '/');) {
        std::istringstream parts(line);
        std::getline(parts, key, '=');
        std::multiset<std::string> entries;
        for (std::string entry; std::getline(parts, entry, ';');)
            entries.insert(entry);
        lines.emplace(key, entries);
    }
    return lines;
}

TEST(ConfigSys, EachChangeIsMadeLoggedAndUndone)
{
    // A search text that is not found puts ADDBEFORE at the top and ADDAFTER at the end. Parts are
    // compared without regard to case, so "P=B;c" added to "P=a;b" brings only c, and only c is
    // logged. A change that finds nothing to do logs nothing. A part taken out of a list with
    // commas is logged as one line removed and another added.
    const struct {
        PCSZ before, change, after;
        std::vector<BSString> log;
    } cases[] = {
        {"A=1", "B=2", "A=1/B=2/", {"NWL B=2"}},
        {"A=1/", "B=2 | ADDTOP", "B=2/A=1/", {"NWL B=2"}},
        {"A=1/C=3/", "B=2 | addbefore(c=)", "A=1/B=2/C=3/", {"NWL B=2"}},
        {"A=1/C=3/", "B=2 | UNIQUE ADDAFTER(=1)", "A=1/B=2/C=3/", {"NWL B=2"}},
        {"A=1/", "B=2 | ADDBEFORE(none)", "B=2/A=1/", {"NWL B=2"}},
        {"A=1/", "B=2 | ADDAFTER(none)", "A=1/B=2/", {"NWL B=2"}},
        {"a = x|y/A=2/", "A=3 | UNIQUE ADDAFTER(=2)", "A=3/A=2/", {"DLL a = x|y", "NWL A=3"}},
        {"D=one/D=two 1/", "D=two 2 | UNIQUE(TWO)", "D=one/D=two 2/", {"DLL D=two 1", "NWL D=two 2"}},
        {"A=1/", "A=1 | UNIQUE", "A=1/", {}},
        {"SET TOOLDIR=x/", "SET TOOL=y | UNIQUE", "SET TOOLDIR=x/SET TOOL=y/", {"NWL SET TOOL=y"}},
        {"P=TOOLS/", "P=TOOL | ADDRIGHT", "P=TOOLS;TOOL/", {"NWP P=TOOL"}},
        {"P=a;/", "P=b; | ADDRIGHT", "P=a;b;/", {"NWP P=b;"}},
        {"P=a/", "P=b | ADDLEFT", "P=b;a/", {"NWP P=b"}},
        {"P=a;b/", "P=B;c | ADDLEFT", "P=c;a;b/", {"NWP P=c"}},
        {"P=a;b/", "P=B | ADDRIGHT", "P=a;b/", {}},
        {"", "P=a | ADDRIGHT", "P=a/", {"NWL P=a"}},
        {"P=ab;a;c/", "P=A | REMOVEPART", "P=ab;c/", {"DLP P=a"}},
        {"P=a/", "P=a | REMOVEPART", "P=/", {"DLP P=a"}},
        {"P=ab/", "P=a | REMOVEPART", "P=ab/", {}},
        {"S=a,b,c/", "S=b | REMOVEPART", "S=a,c/", {"DLL S=a,b,c", "NWL S=a,c"}},
        {"D=x -v/D=x/", "D=x | REMOVELINE", "D=x -v/", {"DLL D=x"}},
        {"D=y/D=x -v/", "D=X | REMOVELINE", "D=y/", {"DLL D=x -v"}},
        {"A=1/", "B=1 | REMOVELINE", "A=1/", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        setFile(c.before);
        const auto before = contents();
        const BSDataBlock log = install({c.change});
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(log.strings(), c.log);
        undo(log);
        // A line or part that was taken out may come back at another place, so the order is not
        // compared.
        EXPECT_EQ(contents(), before);
    }
}

TEST(ConfigSys, AnySeriesOfUpgradesIsUndoneToTheUsersLines)
{
    // The part u is in some of the starting files and in the choices too. Undoing has to tell the
    // user's u from one that an upgrade brought.
    const Changes choices = {
        "P=a | ADDLEFT",
        "P=b | ADDRIGHT",
        "P=u | ADDRIGHT",
        "P=a;c | ADDRIGHT",
        "P=a | REMOVEPART",
        "P=u | REMOVEPART",
        "P=v | REMOVEPART",
        "P=z | UNIQUE",
        "P=u;y | UNIQUE",
        "P= | REMOVELINE",
        "D=one",
        "D=two",
        "D=one | REMOVELINE",
        "D=two 2 | UNIQUE(two)",
    };
    // The fixed seed gives the same rounds in every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 150; ++round) {
        setFile(round % 3 ? "D=one/P=u;v/" : "D=two/");
        const auto before = contents();
        std::string history = file();
        BSDataBlock log;
        for (int version = 0; version < 3; ++version) {
            // Braces are evaluated from left to right, which keeps the order of the two draws
            // fixed.
            const Changes changes = {choices[random() % choices.size()], choices[random() % choices.size()]};
            history += std::string("\n") + changes[0] + ", " + changes[1];
            // One merged log has to undo all six changes of the three versions.
            log = config_sys_log::merged(log, install(changes));
        }
        undo(log);
        ASSERT_EQ(contents(), before) << history;
    }
}

TEST(ConfigSys, UndoingLeavesWhatOnlyLooksAlike)
{
    setFile("REM mine/P=TOOL KIT/");
    undo(BSDataBlock({"NWL REM", "nwp P=TOOL"}));
    EXPECT_EQ(file(), "REM mine/P=TOOL KIT/");
}

TEST(ConfigSys, TheEmptyLinesOfAnEarlierInstallerAreStillUndone)
{
    // An installer that took blank statements wrote empty lines for them and logged these.
    setFile("/A=1/");
    // The first entry takes one empty line out and the second adds one at the end, so the empty
    // line moves behind A=1.
    undo(BSDataBlock({"NWL ", "DLL "}));
    EXPECT_EQ(file(), "A=1//");
}

TEST(ConfigSys, IsWrittenWithABackupOnlyWhenItChanged)
{
    setFile("P/");
    BSConfigSysFile editor;
    BSString backup;
    const BSConfigSys failing("P=a | ADDLEFT"), working("B=2");
    // A line without an equals sign has no list to add to. The failed change leaves the editor as
    // it was, so there is nothing to write, and it can still take the next change.
    EXPECT_THROW(editor.applyChange(&failing, nullptr), BSConfigExcpt);
    EXPECT_TRUE(editor.writeBack(backup));

    editor.applyChange(&working, nullptr);
    EXPECT_FALSE(editor.writeBack(backup));
    EXPECT_EQ(backup, "C:\\config.001");
    EXPECT_EQ(test::readFile(backup), "P\r\n");

    // The length is given because the text would otherwise end at its zero byte. A file with such
    // a byte is refused on loading.
    test::writeFile(ConfigSys, std::string("A=1\0B=2", 7));
    EXPECT_THROW(BSConfigSysFile(), BSConfigExcpt);
}

} // namespace
