// The input is tried as a resource script, as the header of one, as a program's end and as a stored template.

#include "platform/rc/script.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/support/system.h"

#include <os2/resources.h>

#include <cstdlib>

using namespace os2::host;

namespace {

constexpr PCSZ Script = R"(#define WS_VISIBLE (1 << 31)
STRINGTABLE { 1, "a\x41\n" "b" 2*3 "c" } ; comment
MENU 1 { SUBMENU "~a", 2, 0, NOT 4 | 1 { MENUITEM SEPARATOR MENUITEM "b", -1 } }
DIALOG 1 "t", 0, 0, 9, 9, 0, 0 PRESPARAMS 15, "f" { CONTROL "", 1, 0, 0, 1, 1, "c", ~8 /* comment */ }
HELPTABLE 1 { HELPITEM 1, 2 })";

rc::Resources compile(std::string_view script)
{
    // The path is left empty, so the compiler gets no further directories from here.
    rc::SearchPath searchPath;
    return rc::compileScript(script, "fuzz.rc", searchPath);
}

/// Whatever the compiler makes, the layer must be able to read.
void compileAndRead(std::string_view script)
try {
    for (const auto& [key, resource] : compile(script)) {
        const auto bytes = resource.bytes();
        // Only menus and dialogs that the script itself describes have to decode. A resource taken
        // from a file may hold any bytes.
        if (!resource.file && ((key.first == RT_MENU && !decodeTemplate<os2::MenuTemplate>(bytes)) ||
                               (key.first == RT_DIALOG && !decodeTemplate<os2::DialogTemplate>(bytes))))
            std::abort();
    }
} catch (const rc::Error&) {
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    const auto resources = compile(Script);
    // It is saved under a relative name and read back from the root of C:, so that root has to be
    // the current directory.
    rc::saveResources(resources, "seed.res");
    std::vector<std::string> seeds{Script, test::readFile("C:\\seed.res"),
                                   "namespace a { constexpr int B = 1'0; struct C {}; } constexpr int Id = a::B;"};
    // The bytes of each compiled resource are a seed too, for the two template decoders at the end
    // of fuzzOne.
    for (const auto& [key, resource] : resources)
        seeds.emplace_back(resource.bytes());
    return seeds;
}

void fuzzOne(std::string_view input)
{
    compileAndRead(input);
    test::writeFile("C:\\ids.h", input);
    // The menu takes its number from the header. With the third seed, Id is a::B, which is 1'0 and
    // so 10.
    compileAndRead("#include \"ids.h\"\nMENU Id {}");

    // An entry that reaches past the end is cut by substr: with 10 bytes, offset 8 and size 4,
    // only 2 come back and the run ends. An offset beyond the end makes substr throw.
    if (const auto block = findResourceBlock(input))
        for (const auto& entry : block->index)
            if (block->bytes.substr(entry.offset, entry.size).size() != entry.size)
                std::abort();
    // The results are not used, as the input need not be a template; the decoders only have to
    // return.
    decodeTemplate<os2::MenuTemplate>(input);
    decodeTemplate<os2::DialogTemplate>(input);
}
