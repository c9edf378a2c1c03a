/*
 * Builds the scripts and archives that the tests install. A test joins pck() blocks, wraps them
 * with script() and hands the result to writeArchive(), which creates the source files on the
 * test's drive and packs them.
 */
#include "tests/installer/engine/support/archives.h"

#include <os2/format.h>
#include <os2/paths.h>

#include <stdexcept>

namespace test {

void useMessageFile()
{
    os2::drivePath((binDirectory() / "dorvak.tmf").string(), G_messageFile);
}

std::string script(std::string_view head, std::string_view body)
{
    return "<DORVAK>\r\n<HEAD>\r\n" + std::string(head) + "\r\n</HEAD>\r\n<BODY>\r\n" + std::string(body) +
           "\r\n</BODY>\r\n</DORVAK>\r\n";
}

std::string pck(int index, std::string_view attributes)
{
    // The view need not end in a null character, which %s relies on, so it is copied into a string
    // first.
    return os2::format(R"(<PCK %s INDEX=%d PACKAGEID="V\A\P%d\1\0" TITLE="P%d" TARGET="C:\APP%d">Package %d</PCK>)",
                       std::string(attributes).c_str(), index, index, index, index, index);
}

void writeArchive(const std::string& path, const std::string& scriptText, std::vector<Tree> packages,
                  std::string_view basePath)
{
    if (packages.empty())
        packages = {{{"ONE.TXT", "one"}}, {{"TWO.TXT", "two"}}, {{"THREE.TXT", "three"}}};

    // The result is ignored, since there may be no earlier archive to delete.
    DosDelete(path.c_str());
    DVArchive::MakeDirectories(path.c_str());
    DVArchive archive;
    archive.open(path.c_str(), ARCMODE_WRITE);
    DVArcHeader header{};
    setField(header.basePath, basePath);
    archive.setArcHeader(header);
    if (!scriptText.empty())
        archive.setScript(scriptText.c_str());

    // Packages count from 1, so the first one's files come from C:\SOURCES\1. They stay there
    // after packing, and tests read their dates to make older or newer files.
    short number = 0;
    for (const Tree& files : packages) {
        archive.setPackage(++number, "Package");
        for (const auto& [name, content] : files) {
            const std::string source = os2::format("C:\\SOURCES\\%d\\%s", number, name.c_str());
            writeFile(source, content);
            archive.add(source.c_str(), name.c_str(), number);
        }
    }
    if (!archive.close())
        throw std::runtime_error(archive.lastFailure());
}

} // namespace test
