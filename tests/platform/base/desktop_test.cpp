/*
 * Checks the desktop's object and class calls against what they leave in the system's INI files.
 * Classes are registered, replaced and removed, and objects are created, updated, moved and
 * destroyed through their handles. Two of the tests compare a whole INI file before and after, so
 * undoing the steps must restore it exactly.
 */
#include "tests/support/system.h"

#include <os2/bytes.h>
#include <os2/desktop.h>
#include <os2/profiles.h>

#include <gtest/gtest.h>

using namespace os2;

namespace {

/// "class=module" of the newest class.
std::string lastClass()
{
    // The first call only asks for the size. One byte less must fail, and it is passed in a copy
    // so that size stays intact for the real call.
    ULONG size = 0;
    EXPECT_TRUE(WinEnumObjectClasses(nullptr, &size));
    std::vector<char> buffer(size);
    auto* entry = reinterpret_cast<OBJCLASS*>(buffer.data());
    ULONG tooSmall = size - 1;
    EXPECT_FALSE(WinEnumObjectClasses(entry, &tooSmall));
    EXPECT_TRUE(WinEnumObjectClasses(entry, &size));
    // Entries are chained in the order of registration, so the last is the newest.
    while (entry->pNext)
        entry = entry->pNext;
    return std::string(entry->pszClassName) + '=' + entry->pszModName;
}

HOBJECT create(PCSZ className, PCSZ setup, PCSZ location, ULONG flags = CO_UPDATEIFEXISTS)
{
    return WinCreateObject(className, "Title", setup, location, flags);
}

TEST(Desktop, AClassNeedsItsModuleAndGoesWithoutATrace)
{
    // Asked for before the file is read, so that whatever the first access writes is already in
    // the copy.
    ASSERT_TRUE(WinQueryObject("<WP_DESKTOP>"));
    const std::string before = test::readFile("C:\\OS2\\OS2SYS.INI");
    test::writeFile("C:\\TOOL\\MINE.DLL", "module");
    EXPECT_FALSE(WinRegisterObjectClass("Mine", "mine"));
    EXPECT_FALSE(WinReplaceObjectClass("WPFolder", "Mine", TRUE));
    EXPECT_TRUE(WinRegisterObjectClass("Mine", "C:\\TOOL\\mine.dll"));
    EXPECT_EQ(lastClass(), "Mine=C:\\TOOL\\mine.dll");
    // The bare name "mine" is found only through LIBPATH, whose case does not matter and whose REM
    // line must be ignored.
    test::writeFile("C:\\CONFIG.SYS", "REM LIBPATH=C:\\\r\nlibpath=.;C:\\TOOL\r\n");
    EXPECT_TRUE(WinRegisterObjectClass("Mine", "mine"));
    EXPECT_EQ(lastClass(), "Mine=mine");

    // Replacing twice must leave a single entry.
    for (int time = 0; time < 2; ++time)
        EXPECT_TRUE(WinReplaceObjectClass("WPFolder", "Mine", TRUE));
    EXPECT_EQ(classReplacements("WPFolder"), std::vector<std::string>{"Mine"});

    // The first round undoes both steps; the second finds nothing left and must fail.
    for (const BOOL expected : {TRUE, FALSE}) {
        EXPECT_EQ(WinReplaceObjectClass("WPFolder", "Mine", FALSE), expected);
        EXPECT_EQ(WinDeregisterObjectClass("Mine"), expected);
    }
    EXPECT_EQ(test::readFile("C:\\OS2\\OS2SYS.INI"), before);
}

TEST(Desktop, RefusesUnknownClassesAndLocations)
{
    EXPECT_FALSE(create("WPUnknown", nullptr, "<WP_DESKTOP>"));
    // A location is a known object ID or an existing directory, not a file.
    for (const PCSZ location : {"<WP_UNKNOWN>", "", "C:\\MISSING", "C:\\CONFIG.SYS"})
        EXPECT_FALSE(create("WPFolder", nullptr, location)) << location;
    EXPECT_TRUE(create("WPFolder", nullptr, "C:\\OS2"));
    EXPECT_FALSE(create("WPFolder", "OBJECTID=<WP_OS2SYS>", "<WP_GAMES>", CO_REPLACEIFEXISTS)) << "inside itself";
    EXPECT_FALSE(WinDestroyObject(WinQueryObject("<WP_DESKTOP>")));
}

TEST(Desktop, CreatingAnObjectAgainUpdatesOrReplacesIt)
{
    // The ^ keeps the semicolon in the value instead of ending it, and keys match in any case.
    const HOBJECT object = create("WPProgram", "EXENAME=A.EXE;PARAMETERS=a^;b;objectid=<MINE>;", "<WP_DESKTOP>");
    ASSERT_TRUE(object);
    EXPECT_EQ(profileData(HINI_USERPROFILE, "PM_Workplace:Location", "<MINE>"), bytesOf(object));

    // An update keeps handle and place and merges the setup: EXENAME changes, PARAMETERS stays.
    EXPECT_EQ(create("WPProgram", "OBJECTID=<MINE>;EXENAME=B.EXE", "<WP_GAMES>"), object);
    EXPECT_TRUE(WinSetObjectData(object, "OPEN=DEFAULT"));
    EXPECT_FALSE(WinSetObjectData(object, "OBJECTID=<OTHER>"));
    EXPECT_EQ(desktopObject(object)->setup, "EXENAME=B.EXE;PARAMETERS=a^;b;OBJECTID=<MINE>;OPEN=DEFAULT;");
    EXPECT_EQ(desktopObject(object)->location, "<WP_DESKTOP>");

    // Replacing keeps only the handle; the old setup is dropped and the object moves.
    EXPECT_EQ(create("WPProgram", "OBJECTID=<MINE>", "<WP_GAMES>", CO_REPLACEIFEXISTS), object);
    EXPECT_EQ(desktopObject(object)->setup, "OBJECTID=<MINE>");
    EXPECT_EQ(desktopObject(object)->location, "<WP_GAMES>");
    EXPECT_EQ(create("WPShadow", nullptr, "<WP_GAMES>"), create("WPShadow", nullptr, "<WP_GAMES>"));
}

TEST(Desktop, ObjectsCanBeDestroyedInTheOrderOfTheirCreation)
{
    ASSERT_TRUE(WinQueryObject("<WP_DESKTOP>"));
    const std::string before = test::readFile("C:\\OS2\\OS2.INI");
    ASSERT_TRUE(create("WPFolder", "OBJECTID=<FOLDER>", "<WP_DESKTOP>"));
    ASSERT_TRUE(create("WPProgram", "OBJECTID=<PROGRAM>", "<FOLDER>"));
    ASSERT_TRUE(create("WPShadow", "SHADOWID=C:\\README", "<FOLDER>"));

    // The program survives its folder by moving to the desktop, so it can still be destroyed
    // afterwards.
    EXPECT_TRUE(WinDestroyObject(WinQueryObject("<FOLDER>")));
    const HOBJECT program = WinQueryObject("<PROGRAM>");
    EXPECT_EQ(desktopObject(program)->location, "<WP_DESKTOP>");
    EXPECT_TRUE(WinDestroyObject(program));
    // The handle is no longer valid and must be refused.
    EXPECT_FALSE(WinDestroyObject(program));
    EXPECT_EQ(test::readFile("C:\\OS2\\OS2.INI"), before);
}

} // namespace
