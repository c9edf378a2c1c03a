/*
 * Parses the input as a help file and ends the run if a panel's HTML still holds an opening angle
 * bracket once the expected tags are removed.
 */
#include "platform/pm/controls/help_file.h"
#include "tests/fuzz/fuzzer.h"

#include <QRegularExpression>

std::vector<std::string> fuzzSeeds()
{
    return {".panel 1 One\r\n# <img src=x>\nText {2 a <link>}\n- item\n  more\n\n    <pre>\n.panel 2 Two\n"};
}

void fuzzOne(std::string_view input)
{
    static const QRegularExpression ownTags(R"(</?(p|h3|ul|li|pre|a)>|<a href="\d+">)");
    for (auto& [number, panel] : os2::pm::parseHelpFile(input))
        require(!panel.html.remove(ownTags).contains('<'));
}
