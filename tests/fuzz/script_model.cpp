/*
 * Reads the input as a whole script and as a single package, puts the package into the script's
 * root group, and writes the result out to be read again. A script in which no unwritable value is
 * found must be read back to its very end.
 */
#include "builder/script/unwritable.h"
#include "tests/fuzz/fuzzer.h"

namespace {

template <class Tag>
Tag read(const std::string& text, auto... errors)
{
    Tag tag;
    const PCSZ behind = tag.parse(text.c_str(), errors...);
    // Null means that nothing was read. Otherwise the pointer may lie anywhere in the text or on
    // its terminating zero, but not outside.
    require(!behind || (behind >= text.c_str() && behind <= text.c_str() + text.size()));
    return tag;
}

} // namespace

std::vector<std::string> fuzzSeeds()
{
    return {
        R"(<DORVAK VERSION="0.9" OS="OS2_4X" CODEPAGE=850><HEAD><TITLE>T</TITLE><MSG>M</MSG>
           <GROUP TITLE="G" EXPANDED><GROUP><PCK INDEX=1>a</PCK></GROUP><PCK INDEX=2></PCK></GROUP></HEAD>
           <BODY><PAGE INDEX=1 TYPE=README><NEXTBUTTON TARGET=2>N</NEXTBUTTON><TEXT>t</TEXT>
           <README FORMAT=HTML><B>r</B></README></PAGE></BODY></DORVAK>)",
        R"script(<PCK INDEX=1 PACKAGEID="V\A\P\1\2\3" TITLE="T" TARGET=C:\T BASE SELECT REQUIRES="V\A\Q\1\0"
           CONFIGSYS="A=1 | UNIQUE ADDAFTER(B)" REGISTERCLASS="C|c.dll" REPLACECLASS="C|D" KILLPROCESS=a.exe
           CREATEOBJECT="REPLACE C|T|<L>|S=1" EXECUTE="CONFIGSYS|a.cmd" CLEARPROFILE="USER\A\K"
           WRITEPROFILE="USER\A\K|v">text</PCK>)script",
    };
}

void fuzzOne(std::string_view input)
{
    const std::string text(input);
    auto document = read<SCDorvakTag>(text);
    SCParseErrors errors;
    document.getHead().getRootGroup().addPck(read<SCPckTag>(text, &errors));
    // The list may not stay empty, whatever the input was.
    require(!errors.empty());

    // What passes for writable must at least keep its outer structure.
    const auto script = document.write(true);
    SCDorvakTag again;
    const PCSZ behind = again.parse(script.c_str());
    // If unwritable values were found, the second reading may stop anywhere or fail, and only has
    // to return.
    if (findUnwritableValues(document).empty())
        require(behind == script.c_str() + script.size());
}
