/*
 * Turns names into paths of existing files. Modules are looked for along LIBPATH, other files in
 * the current directory and then along an environment variable. Both searches walk a
 * semicolon-separated list and take the first match.
 */
#include "platform/base/search_path.h"

#include <os2/codepages.h>
#include <os2/environment.h>
#include <os2/files.h>
#include <os2/paths.h>

#include <sstream>

namespace os2::host {
namespace {

constexpr PCSZ ConfigSys = "C:\\CONFIG.SYS";

bool isFile(const std::string& path)
{
    FILESTATUS status;
    return DosQueryPathInfo(path.c_str(), &status) == NO_ERROR && !(status.attributes & FILE_DIRECTORY);
}

std::string trimmed(const std::string& text)
{
    constexpr PCSZ Blanks = " \t\r";
    const auto first = text.find_first_not_of(Blanks);
    // With two blanks, "A B" and a tab, the first kept character is at 2 and the last at 4, so 3
    // characters remain.
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(Blanks) + 1 - first);
}

std::optional<std::string> findInDirectories(const std::string& list, const std::string& name)
{
    std::istringstream directories(list);
    for (std::string entry; std::getline(directories, entry, ';');) {
        const std::string directory = trimmed(entry);
        const std::string path = directory + (directory.ends_with('\\') ? "" : "\\") + name;
        // An empty entry would otherwise point at the root of the drive.
        if (!directory.empty() && isFile(path))
            return path;
    }
    return std::nullopt;
}

/// The last statement counts.
std::string libraryPath()
{
    std::string text;
    std::string path;
    if (os2::readFile(ConfigSys, text) != NO_ERROR)
        return path;
    std::istringstream lines(text);
    // The whole text before the first equals sign has to be LIBPATH, so "SET LIBPATH=" does not
    // count.
    for (std::string line; std::getline(lines, line);)
        if (const auto sign = line.find('=');
            sign != line.npos && upperCase(trimmed(line.substr(0, sign))) == "LIBPATH")
            path = line.substr(sign + 1);
    return path;
}

} // namespace

std::optional<std::string> findModule(std::string name)
{
    // Only a dot after the last separator starts an extension: "C:\A.B\MOD" gets ".DLL", while
    // "MOD.FON" and "MOD." stay as they are.
    if (const auto last = name.find_last_of(".:\\/"); last == name.npos || name[last] != '.')
        name += ".DLL";
    if (name.find_first_of(":\\/") != name.npos)
        return isFile(name) ? std::optional(name) : std::nullopt;

    return findInDirectories(libraryPath(), name);
}

} // namespace os2::host

APIRET DosSearchPath(PCSZ variable, PCSZ name, std::string& result)
{
    std::string listed;
    // An undefined variable leaves only the current directory to search.
    if (DosScanEnv(variable, listed) != NO_ERROR)
        listed.clear();
    const auto path = os2::host::findInDirectories(".;" + listed, name);
    return path ? os2::fullPath(*path, result) : ERROR_FILE_NOT_FOUND;
}
