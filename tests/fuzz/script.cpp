#include "installer/engine/fe_rexx.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/installer/engine/support/archives.h"
#include "tests/installer/engine/support/scripted_ui.h"

#include <os2/rexx.h>

/// Takes the interpreter's place, since random REXX code could start any program of the host or run for ever.
/// A macro gives its own text and its argument, which is enough to make calls out of results.
LONG RexxStart(PCSZ, std::string_view program, std::string_view argument, std::string& result)
{
    result = std::string(program).append(argument);
    return program.starts_with('!');
}

namespace {

constexpr PCSZ Main = "C:\\MAIN.DVK";
constexpr ULONG InputCodePage = 1;
constexpr std::size_t LongestScript = 32000;

void check(FEArchive& archive)
{
    for (const auto& entry : archive.packages()) {
        require(!entry->parentGroup || std::ranges::count(entry->parentGroup->members, entry.get()) == 1);
        if (const FEArcPackagePck* package = entry->asPackage()) {
            require(package->requirements.strings().size() == package->rawRequirements.strings().size());
            require(archive.findPackageByIndex(package->index) && archive.findPackageByID(package->id));

            // The database reads these two back at every start.
            BSConfigList items;
            parseProfileEntries(items, package->clearPrfAttrs);
            parseKillProcessAttrs(items, package->killProcessAttrs);
        }
    }
    require(archive.parsePages() == archive.pages().size() + 1);
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    using test::pck;
    return {
        test::script("<TITLE>T</TITLE><VARPROMPT NAME=N TYPE=NUM(1,9)>n</VARPROMPT><GROUP TITLE=G EXPANDED>" +
                         pck(1, "SELECT BASE") + "<GROUP TITLE=H>" + pck(2, R"(REQUIRES=1 REQUIRES=V\A\Q\1\0)") +
                         "</GROUP></GROUP>" + pck(3, "EXTERNAL=REQUIRED|OTHER.DVK"),
                     "<PAGE INDEX=1 TYPE=README><TEXT>t</TEXT><README FORMAT=HTML><B>r</B></README>"
                     "<NEXTBUTTON TARGET=0>n</NEXTBUTTON></PAGE>"),
        test::script(pck(1, R"(CONFIGSYS="SET A=1 | UNIQUE(1) ADDAFTER(B) " REGISTERCLASS=C|c.dll REPLACECLASS=B|C )"
                            R"(CREATEOBJECT="REPLACE C|T|<WP_DESKTOP>|OBJECTID=<X>;" CLEARPROFILE=C:\A.INI\A\K )"
                            R"(WRITEPROFILE=USER\A\K|v EXECUTE="CONFIGSYS|a.exe" KILLPROCESS=a.exe)")),
        test::script(R"~(<REXX NAME=A>=("b x")</REXX><REXX NAME=B>y</REXX>)~" + pck(1, R"~(TITLE="=("a")")~"),
                     R"~(<PAGE INDEX=1 TYPE=TEXT><TEXT>=("b z")</TEXT></PAGE>)~"),
        "<DORVAK VERSION=0.9.6 CODEPAGE=437><HEAD>" + pck(1, "EXTERNAL=MAIN.DVK") + "</HEAD></DORVAK>",
        test::script("<MSG>m</MSG>"),
    };
}

void fuzzOne(std::string_view input)
{
    if (!test::exists(Main)) {
        test::writeArchive(Main, "<DORVAK CODEPAGE=" + std::to_string(InputCodePage) + "></DORVAK>");
        test::writeArchive("C:\\OTHER.DVK", test::script(""));
    }
    // Packing an archive for each input would take nearly all the time, so the input comes in as a translation.
    test::ui.switchCodePage = [input](ULONG codePage, BSString& script) {
        if (codePage != InputCodePage)
            return CodePageResult::Switched;
        script = input.substr(0, std::min(input.find('\0'), LongestScript));
        return CodePageResult::Translated;
    };

    FERexx rexx;
    G_pRexx = &rexx;
    G_varPrompts.clear();
    test::ui.boxes.clear();
    try {
        FEArchive archive(Main);
        check(archive);
    } catch (const FEFatalErrorExcpt&) {
    } catch (const FEConstructorExcpt&) {
    } catch (const BSCancelExcpt&) {
    }
}
