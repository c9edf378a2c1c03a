/*
 * Follows the configuration actions from the text that describes them to their effect on the
 * system and back. The constructors take a value apart and throw BSConfigExcpt for a bad one,
 * whose code codeOf hands to the tables. An action that is carried out appends what it did to a
 * BSDataBlock. The parse functions turn such a log into a BSConfigList of opposite actions, and
 * once these are carried out, nothing of the changes may be left.
 */
#include "installer/config/bs_config.h"
#include "tests/support/system.h"

#include <gtest/gtest.h>

namespace {

// Gives 0 if the action throws nothing, so a table can expect success as well. Exceptions of other
// types pass through and fail the test.
int codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const BSConfigExcpt& error) {
        return error.code;
    }
    return 0;
}

// Only constructs the item, so nothing on the system changes. Every instance has the same
// signature, which lets the table hold them as plain function pointers.
template <class Item>
int syntax(PCSZ value)
{
    return codeOf([=] { Item{value}; });
}

TEST(ConfigActions, SyntaxErrors)
{
    // The one row with 0 shows that an object needs a class and a title, while the part after the
    // second bar may be missing. In "C:\x.ini\App|a\b" the last backslash belongs to the data
    // behind the bar, so it does not supply the missing key.
    const std::tuple<int (*)(PCSZ), PCSZ, int> cases[] = {
        {syntax<BSConfigSys>, "A=1 | UNIQUE ADDRIGHT", cfg::TwoModifiers},
        {syntax<BSConfigSys>, "A=1 | ADDTOP ADDAFTER(x)", cfg::BadPosition},
        {syntax<BSConfigSys>, "A=1 | REMOVELINE ADDTOP", cfg::BadPosition},
        {syntax<BSConfigSys>, "A=1 | ADDBEFORE(x", cfg::BadSearchText},
        // The statement is what stands before the bar, so blanks with modifiers are no statement either.
        {syntax<BSConfigSys>, "|ADDTOP", cfg::NoStatement},
        {syntax<BSConfigSys>, "  | UNIQUE", cfg::NoStatement},
        {syntax<BSConfigSys>, " | UNIQUE(X) ADDAFTER(LIBPATH)", cfg::NoStatement},
        {syntax<BSRegisterClass>, "Class", cfg::BadClassValue},
        {syntax<BSCreateWPSObject>, "Class", cfg::NoObjectClass},
        {syntax<BSCreateWPSObject>, "Class|Title", cfg::NoObjectTitle},
        {syntax<BSCreateWPSObject>, "Class|Title|", 0},
        {syntax<BSExecute>, "CONFIGSYS| ", cfg::NoProgram},
        {syntax<BSClearProfile>, "USER", cfg::BadProfileValue},
        {syntax<BSWriteProfile>, "USER\\App\\Key", cfg::BadProfileValue},
        {syntax<BSWriteProfile>, "C:\\x.ini\\App|a\\b", cfg::BadProfileValue},
    };
    for (const auto& [check, value, code] : cases)
        EXPECT_EQ(check(value), code) << value;
    EXPECT_EQ(codeOf([] { BSConfigSys::undoing("XYZ A=1"); }), cfg::BadLogEntry);
}

TEST(ConfigActions, ValuesAreTakenApart)
{
    // Modifiers are read in any case, and brackets may nest, so the search text is x(y) and does
    // not end at the first closing bracket.
    EXPECT_EQ(BSConfigSys("A=1 | unique(x(y)) addafter(z)").describe(), "UNIQUE(x(y)) AFTER(z) A=1");

    // A keyword is a whole word, written as it stands here.
    const std::tuple<PCSZ, ULONG, PCSZ> programs[] = {
        {" CREATEOBJECT CONFIGSYS | setup.exe a|b", 0x11, "setup.exe a|b"},
        {"REGISTERCLASS|reg.cmd", 0x02, "reg.cmd"},
        {"CONFIGSYSX.CMD", 0, "CONFIGSYSX.CMD"},
        {"CONFIGSYS CREATEOBJECTS|x.cmd", 0x01, "x.cmd"},
        {"configsys|x.cmd", 0, "x.cmd"},
        {"CONFIGSYS\r\n| setup.cmd", 0x01, "setup.cmd"},
        {"CONFIGSYS\tREGISTERCLASS\n\tCREATEOBJECT\r\n|x.cmd", 0x13, "x.cmd"},
        {"CONFIGSYS\tsetup.cmd", 0x01, "CONFIGSYS\tsetup.cmd"},
    };
    // Each keyword sets a bit: CONFIGSYS 0x01, REGISTERCLASS 0x02 and CREATEOBJECT 0x10, so all
    // three make 0x13. Only the first bar divides, and the one in "setup.exe a|b" stays with the
    // program. Without a bar the whole value is the program, though a leading keyword still
    // counts.
    for (const auto& [value, flags, executable] : programs) {
        const BSExecute program(value);
        EXPECT_EQ(std::tie(program.ulExecuteFlags, program.pszExecutable), std::tie(flags, executable)) << value;
    }

    // A profile's path has backslashes of its own, so its name runs up to .ini in any case, or to
    // the end of a macro, whose backslashes do not divide either. Without these, as in
    // "C:\A\prefs\App\Key", the last two parts are application and key. Further backslashes belong
    // to the key.
    const std::array<PCSZ, 4> entries[] = {
        {"USER\\App\\Key\\More", "USER", "App", "Key\\More"},
        {"USER\\App\\", "USER", "App", ""},
        {"C:\\A\\my.ini\\App\\b.ini\\c", "C:\\A\\my.ini", "App", "b.ini\\c"},
        {"?:\\A\\MY.INI\\App", "?:\\A\\MY.INI", "App", ""},
        {"C:\\A\\prefs\\App\\Key", "C:\\A\\prefs", "App", "Key"},
        {"$(V\\A\\P)\\my.ini\\App\\Key", "$(V\\A\\P)\\my.ini", "App", "Key"},
        {"$(INI)\\App\\Key", "$(INI)", "App", "Key"},
    };
    for (const auto& [value, profile, application, key] : entries) {
        const BSClearProfile item(value);
        EXPECT_EQ(std::tie(item.pszProfile, item.pszApplication, item.pszKey), std::tie(profile, application, key));
    }
}

TEST(ConfigActions, ClassesAndObjectsComeAndGoByTheirLogs)
{
    // The module has to be there, since a registration from a missing one fails, as none.dll does
    // below.
    test::writeFile("C:\\tool.dll", "");
    BSDataBlock classes, replacements, objects;
    const BSRegisterClass registration("Tool | C:\\tool.dll");
    registration.registerClass(false, &classes);
    BSReplaceClass("WPFolder|Tool").replaceClass(&replacements);
    BSCreateWPSObject("REPLACE Tool|Title|<WP_DESKTOP>|A=1;objectid=<TOOL>;").createObject(&objects);
    EXPECT_TRUE(WinQueryObject("<TOOL>"));

    EXPECT_EQ(codeOf([&] { registration.registerClass(false, &classes); }), cfg::ClassExists);
    EXPECT_EQ(codeOf([&] { BSRegisterClass("Other|none.dll").registerClass(false, &classes); }),
              cfg::RegistrationFailed);
    EXPECT_EQ(codeOf([&] { BSCreateWPSObject("Other|T|<WP_DESKTOP>|OBJECTID=<X>").createObject(&objects); }),
              cfg::ObjectNotCreated);

    BSConfigList undo;
    // Each call returns the number of items it has added. A sum of 3 also shows that the three
    // failed attempts above have logged nothing.
    ASSERT_EQ(parseWPSObjectDone(undo, objects) + parseReplaceDone(undo, replacements) +
                  parseRegisterDone(undo, classes),
              3u);
    // The object goes before its class, and so does the replacement that names the class.
    undo[0]->asDeleteWPSObject()->destroyObject();
    undo[1]->asUnreplaceClass()->unreplaceClass();
    undo[2]->asDeregisterClass()->deregisterClass();
    EXPECT_FALSE(WinQueryObject("<TOOL>"));
    EXPECT_TRUE(os2::classReplacements("WPFolder").empty());
    EXPECT_FALSE(registration.isRegistered(nullptr));
}

TEST(ConfigActions, ProfileEntriesComeAndGoByTheirLog)
{
    BSDataBlock log;
    BSWriteProfile("USER\\App\\Key|a|b").writeEntry(NULLHANDLE, &log);
    BSWriteProfile("my.ini\\App\\Key|c").writeEntry(NULLHANDLE, &log);
    EXPECT_EQ(codeOf([&] { BSWriteProfile("C:\\none\\x.ini\\A\\K|").writeEntry(NULLHANDLE, &log); }),
              cfg::ProfileNotWritten);
    // The data is not logged, only the place of the entry. A profile given without a path is
    // logged with its full one, and the failed write is missing.
    EXPECT_EQ(log.strings(), (std::vector<BSString>{"USER\\App\\Key", "C:\\my.ini\\App\\Key"}));
    const HINI file = PrfOpenProfile("C:\\my.ini");
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "Key") + os2::profileString(file, "App", "Key"), "a|bc");

    // Opening a profile that is not there would create it, so clearing this entry must leave the
    // missing file alone.
    log.appendString("C:\\gone.ini\\App");
    BSConfigList undo;
    parseProfileEntries(undo, log);
    for (const BSClearProfile* item : itemsOf(undo, &BSConfigBase::asClearProfile))
        item->clearEntry(NULLHANDLE);
    EXPECT_EQ(os2::profileString(HINI_USERPROFILE, "App", "Key") + os2::profileString(file, "App", "Key"), "");
    EXPECT_FALSE(test::exists("C:\\gone.ini"));
    PrfCloseProfile(file);
}

} // namespace
