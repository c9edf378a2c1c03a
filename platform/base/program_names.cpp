/*
 * Finds the file that a program name stands for, and splits and quotes argument text. The search
 * tries each directory with each extension in turn and ends at the first file that can be run; a
 * name with a path is not searched for. What quoteArgument makes of an argument, splitArguments
 * turns back into the same one.
 */
#include <os2/programs.h>

#include "platform/base/host.h"

#include <os2/codepages.h>
#include <os2/drives.h>
#include <os2/environment.h>
#include <os2/paths.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace os2 {
namespace {

constexpr std::string_view CommandFileExtension = ".CMD";
// The empty extension comes first, so a file with exactly the given name wins within its
// directory.
constexpr std::string_view Extensions[] = {"", ".EXE", CommandFileExtension};
constexpr std::string_view Blanks = " \t";

/// PATH is the host's, with colons, until a command file puts drive paths in front of it, with semicolons.
void addPathDirectories(std::vector<std::string>& directories)
{
    std::string list;
    DosScanEnv("PATH", list);
    for (std::size_t start = 0; start < list.size();) {
        // Decides for each entry whether a colon ends it. "C:\BIN;/usr/bin:/bin" gives C:\BIN,
        // /usr/bin and /bin; without the test, the first entry would break after "C".
        const bool hasDrive = driveNumber(list[start]) && list.compare(start + 1, 2, ":\\") == 0;
        const auto end = std::min(list.find_first_of(hasDrive ? ";" : ";:", start), list.size());
        std::string directory;
        if (end > start &&
            pathFromUser(CodePage::system().toUtf8(list.substr(start, end - start)), directory) == NO_ERROR)
            directories.push_back(directory + '\\');
        start = end + 1;
    }
}

/// What to put before a name that has no path.
std::vector<std::string> searchDirectories()
{
    const std::string program = programPath();
    // The empty string leaves the name relative to the current place. The second entry keeps its
    // backslash: "C:\APPS\EDIT.EXE" gives "C:\APPS\".
    std::vector<std::string> directories{"", program.substr(0, program.rfind('\\') + 1)};
    addPathDirectories(directories);
    return directories;
}

APIRET checkProgram(const std::string& path)
{
    std::string hostPath;
    struct stat status;
    if (host::translate(path, hostPath) != NO_ERROR || stat(hostPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return ERROR_FILE_NOT_FOUND;
    // A command file needs no right to execute, since it is handed to the command processor as an
    // argument.
    return isCommandFile(path) || access(hostPath.c_str(), X_OK) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
}

} // namespace

APIRET findProgram(std::string_view name, std::string& path)
{
    std::string wanted(name);
    if (name.empty() || (name.starts_with('/') && pathFromUser(CodePage::system().toUtf8(name), wanted) != NO_ERROR))
        return ERROR_FILE_NOT_FOUND;

    const bool hasPath = wanted.find_first_of("\\/:") != wanted.npos;
    APIRET result = ERROR_FILE_NOT_FOUND;
    // A name with a path gets one empty prefix, so just the extensions are tried.
    for (const auto& directory : hasPath ? std::vector<std::string>(1) : searchDirectories()) {
        for (const auto extension : Extensions) {
            const std::string candidate = directory + wanted + std::string(extension);
            const APIRET error = checkProgram(candidate);
            if (error == NO_ERROR)
                return fullPath(candidate, path);
            // A file that may not be run does not stop the search, but is reported if nothing
            // better turns up.
            if (error != ERROR_FILE_NOT_FOUND)
                result = error;
        }
    }
    return result;
}

bool isCommandFile(std::string_view path)
{
    return upperCase(path).ends_with(CommandFileExtension);
}

std::vector<std::string> splitArguments(std::string_view parameters)
{
    std::vector<std::string> arguments;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!quoted && Blanks.find(parameters[i]) != Blanks.npos) {
            inArgument = false;
            continue;
        }
        // An opening quote starts an argument too, so "" on its own gives an empty one.
        if (!std::exchange(inArgument, true))
            arguments.emplace_back();
        // Quotes may begin and end inside an argument: a"b c"d is the single argument ab cd.
        // Within quotes, a doubled quote stands for one.
        if (parameters[i] != '"')
            arguments.back() += parameters[i];
        else if (quoted && parameters.substr(i + 1).starts_with('"'))
            arguments.back() += parameters[++i];
        else
            quoted = !quoted;
    }
    return arguments;
}

std::string quoteArgument(std::string_view argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"<>|&") == argument.npos)
        return std::string(argument);
    std::string quoted = "\"";
    for (const char character : argument)
        quoted.append(character == '"' ? 2 : 1, character);
    return quoted + '"';
}

std::string quoteForCommandProcessor(std::string_view argument)
{
    std::string quoted;
    // Doubles the percent signs after quoting, so that 50% becomes 50%%.
    for (const char character : quoteArgument(argument))
        quoted.append(character == '%' ? 2 : 1, character);
    return quoted;
}

} // namespace os2
