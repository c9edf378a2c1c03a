/*
 * Writes built modules to disk, asks for the symbols at an address and compares the printed text
 * exactly. Information is sought in the module, then in a file beside it, then in symbol files,
 * and the tests remove one source after the other. Printing the variables depends on an earlier
 * lookup, which determines the procedure. The stack test needs no files and walks a chain of
 * frames built in an array.
 */
#include "rtl/helpers/system/dbg.h"

#include "tests/rtl/system/dbg_fixtures.h"
#include "tests/support/system.h"

#include <os2/format.h>

#include <gtest/gtest.h>

using namespace fixture;

namespace {

constexpr PCSZ Module = "C:\\APP\\PROG.EXE";

// Objects count from 0 here, while the printed segments count from 1.
std::string lookUp(ULONG object, ULONG offset)
{
    return printed([&](std::FILE* log) { dbgPrintSymbolInfo(log, Module, object, offset); });
}

} // namespace

TEST(DebugInfo, NamesFileLineAndSymbol)
{
    test::writeFile(Module, moduleHeaders("LX") + hllInfo());
    // The offset printed is that of the nearest symbol at or below the address, not the 0x150 that
    // was asked for. The file name is cut to 11 characters.
    EXPECT_EQ(lookUp(0, 0x150), "long_file_n     42  work (main.obj, seg 0001 : ofs 00000140\n");
    EXPECT_EQ(lookUp(0, 0x100), "        a.c     10  first (main.obj, seg 0001 : ofs 00000100\n");
    EXPECT_EQ(lookUp(0, 0x810), "        b.c      7  later (other.obj, seg 0001 : ofs 00000800\n");
    EXPECT_EQ(lookUp(5, 0x150), "file?       ");

    test::writeFile(Module, moduleHeaders("NE"));
    // The module has no information of its own, so it must come from the .DBG file of the same
    // name.
    test::writeFile("C:\\APP\\PROG.DBG", codeViewInfo());
    EXPECT_EQ(lookUp(0, 0x3F), "       old.c      3 Abs Start (old.obj) 0001:0020\n");
}

TEST(DebugInfo, FallsBackOnSymbolFiles)
{
    const std::string indent(41, ' ');
    test::writeFile(Module, moduleHeaders("LX"));
    EXPECT_EQ(lookUp(0, 0x18), "Cannot find symbol file C:\\APP\\PROG.SYM\n");

    // The first segment record points to itself. Looking for object 1 must end with an error and
    // not go round for good.
    test::writeFile("C:\\APP\\PROG.SYM", symbolFile(2));
    EXPECT_EQ(lookUp(1, 0x18), "Error 3 reading symbol file C:\\APP\\PROG.SYM\n") << "a chain that leads to itself";

    // The damaged file still lies beside the module. The good answers below show that this
    // directory is searched first.
    test::writeFile("C:\\OS2\\PDPSI\\PMDF\\WARP45_U\\PROG.SYM", symbolFile());
    // 0x18 lies 0x8 above "low" at 0x10 and 0x18 below "high" at 0x30. Below the first symbol the
    // lower name stays empty.
    EXPECT_EQ(lookUp(1, 0x18), "between low + 0x8 \n" + indent + "and high - 0x18 \n");
    EXPECT_EQ(lookUp(0, 0x04), "between  + 4\n" + indent + "and low - C\n");
    EXPECT_EQ(lookUp(1, 0x30), "");
}

TEST(DebugInfo, EachKindOfDamageHasItsError)
{
    const std::string lx = moduleHeaders("LX");
    // The closing number is right here, so the reader gets as far as the damage inside. With a
    // directory offset of 12, only 4 of the 16 bytes from the base are left, too few for the
    // directory's head.
    const auto withInfo = [&](const std::string& info) { return lx + info + "NB04" + u32(info.size() + 8); };
    // The shortest valid module record: it starts at 0 and the count of its name is 0.
    const std::string module = u16(1) + zeros(19);
    const std::pair<std::string, int> cases[] = {
        {"MZ", DBGERR_READ_OLD_HEADER},
        {zeros(60) + u32(5000), DBGERR_SEEK_NEW_HEADER},
        {lx.substr(0, 100), DBGERR_READ_NEW_HEADER},
        {moduleHeaders("PE"), DBGERR_SIGNATURE},
        {moduleHeaders("NE").replace(64 + 34, 2, u16(5000)), DBGERR_SEEK_SEGMENTS},
        {moduleHeaders("NE").replace(64 + 28, 2, u16(5000)), DBGERR_READ_SEGMENTS},
        {lx, DBGERR_NO_INFO},
        {lx + "NB04" + u32(5000), DBGERR_SEEK_BASE},
        {lx + "NB04" + u32(4), DBGERR_READ_BASE},
        {withInfo("NB04" + u32(5000)), DBGERR_SEEK_DIRECTORY},
        {withInfo("NB04" + u32(12)), DBGERR_READ_DIRECTORY},
        {withInfo("NB04" + u32(8) + zeros(4) + u32(0xFFFFFFFF)), DBGERR_READ_ENTRIES},
        {lx + debugInfo(true, {{0x101, 1, module}, {0x102, 1, zeros(8) + u8(200)}}), DBGERR_READ_INFO},
        {lx + debugInfo(true, {{0x101, 1, module}, {0x10B, 1, u16(0) + u8(3) + zeros(5) + u32(0xFFFFFFF4)}}),
         DBGERR_READ_INFO},
    };
    for (const auto& [content, expected] : cases) {
        test::writeFile(Module, content);
        int code = 0;
        const std::string text = printed([&](std::FILE* log) { code = dbgReadModuleDebugInfo(log, Module, 0, 0); });
        EXPECT_EQ(code, expected);
        // Having no information is a normal outcome and prints nothing; the other errors leave a
        // message.
        EXPECT_EQ(text.empty(), expected == DBGERR_NO_INFO) << expected;
    }
}

TEST(DebugInfo, ListsTheVariablesOfTheProcedure)
{
    test::writeFile(Module, moduleHeaders("LX") + hllInfo());
    // Stands for a stack frame whose base is the address of pointer. With 4-byte members before
    // it, count is at -4 and flags at -8, as the fixture's variables say. Those at offset 0 read
    // the null pointer.
    struct {
        ULONG flags = 255;
        LONG count = -7;
        const void* pointer = nullptr;
    } stack;
    const auto variablesAt = [&](ULONG offset) {
        // The text is dropped, but the call is needed: it leaves behind the procedure whose
        // variables are printed next.
        lookUp(0, offset);
        return printed([&](std::FILE* log) { dbgPrintAutoVars(log, &stack.pointer); });
    };

    const std::string list = variablesAt(0x150);
    EXPECT_NE(list.find(" in work:\n"), list.npos);
    EXPECT_EQ(
        list.substr(list.rfind('\xC4') + 2),
        "     -4     count                32 bit signed                     -7 (simple)\n"
        "     -8     flags                ULONG                             0xFF (255) (user)\n"
        "      0     p1                   32 bit signed *                   0x00000000 unallocated memory (ptr1)\n"
        "      0     p2                   ULONG *                           0x00000000 unallocated memory (ptr2)\n"
        "      0     p3                   Pointer to type 0x3E7             0x00000000 unallocated memory (ptr3)\n"
        "      0     record               REC                               complex (user)\n"
        "      0     odd                  far pointer to Unknown (0xC3)     0x00000000 unallocated memory "
        "(simple)\n"
        "      0     lost                 0x2BC (unknown)\n\n");
    // The nearest public symbol below 0x210 is "work", while the procedure there is "last". As the
    // two differ, no variables are listed.
    EXPECT_EQ(variablesAt(0x210), "") << "the procedure there is not the nearest public symbol";

    const PCSZ literal = "text";
    EXPECT_TRUE(dbgFormatValue(&literal, DBGTYPE_POINTER).ends_with(" unwritable"));
    EXPECT_EQ(dbgFormatValue(nullptr, 2), "type 2, DosQueryMem failed");
}

TEST(DebugInfo, TheCallStackEndsWhereTheChainBreaks)
{
    const auto* const code = reinterpret_cast<const void*>(&lookUp);
    // Each pair is the address of the next frame and a return address. The second frame points to
    // itself, so the chain no longer climbs and the walk must stop.
    const void* frames[4] = {&frames[2], code, &frames[2], code};
    const auto stack = [&] { return printed([&](std::FILE* log) { dbgPrintStack(log, frames, code); }); };

    const std::string circle = stack();
    const auto address = reinterpret_cast<std::uintptr_t>(code);
    EXPECT_NE(circle.find(os2::format("\n Trap  ->  :%8.8lX  ", address)), circle.npos) << circle;
    EXPECT_NE(circle.find(os2::format("\n %8.8lX  :%8.8lX  ", reinterpret_cast<std::uintptr_t>(frames), address)),
              circle.npos);
    EXPECT_TRUE(circle.ends_with("... lost stack chain - new EBP below previous\n\n"));

    // The second frame now has no return address, and this is reported before its broken link is.
    frames[3] = nullptr;
    EXPECT_TRUE(stack().ends_with("Invalid RetAddr: 00000000\n\n"));
}
