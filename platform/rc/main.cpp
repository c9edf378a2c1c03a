/*
 * Turns the command line into one run of the compiler. parseArguments() settles the input and
 * output names, and run() loads a .res file or compiles a script, then saves the resources or
 * binds them to a program. The dependency rule is written last, when the search path has seen what
 * the script names. Errors travel as exceptions to compile(), which prints them and returns 1.
 */
#include "platform/rc/script.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/traps.h>

namespace {

using namespace rc;

constexpr PCSZ Usage = "Usage: rc [-n] [-i DIRECTORY]... SCRIPT[.rc] [PROGRAM]\n"
                       "       rc -r [-d DEPENDENCIES] [-i DIRECTORY]... SCRIPT[.rc] [FILE.res]\n"
                       "       rc FILE.res [PROGRAM]";

struct Options {
    bool compileOnly = false;
    // Empty when no dependency rule is wanted.
    std::string dependencyFile;
    std::vector<std::string> directories;
    std::string input;
    std::string output;
};

// A host path stays in UTF-8 as it came, while any other name is changed to the system code page.
// One that has no form there is refused, because a replaced character would name a different file.
std::string nameFrom(std::string_view argument)
{
    if (argument.starts_with('/'))
        return std::string(argument);
    if (auto name = os2::CodePage::system().fromUtf8(argument))
        return *name;
    throw fileError(os2::CodePage::system().fromUtf8Lossy(argument), ERROR_INVALID_NAME);
}

// The name is put in upper case and the extension is not, so callers must give it in upper case.
bool hasExtension(const std::string& name, std::string_view extension)
{
    return os2::upperCase(name).ends_with(extension);
}

// With no directories and no naming file the search tries the name alone. The temporary SearchPath
// also keeps this probe out of the dependency rule.
bool exists(const std::string& name)
{
    return SearchPath().find(name, {}).has_value();
}

Options parseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-r")
            options.compileOnly = true;
        else if (argument == "-i" && i + 1 < argc)
            options.directories.push_back(nameFrom(argv[++i]));
        else if (argument == "-d" && i + 1 < argc)
            options.dependencyFile = nameFrom(argv[++i]);
        else if (argument != "-n") // asks for no banner, and there is none
            names.push_back(nameFrom(argument));
    }
    if (names.empty() || names.size() > 2)
        throw Error(Usage);

    // A stem may have periods of its own, as in "tool-1.2", or even end like a script.
    options.input = names[0];
    // "tool-1.2" has neither extension and becomes "tool-1.2.rc"; "menu.rc" stays as it is unless
    // there is a "menu.rc.rc".
    if (exists(options.input + ".rc") || !(hasExtension(options.input, ".RC") || hasExtension(options.input, ".RES")))
        options.input += ".rc";
    // The input now ends in its extension, so the last period is the right one to cut at:
    // "tool-1.2.rc" gives "tool-1.2" and then "tool-1.2.exe".
    const std::string stem = options.input.substr(0, options.input.rfind('.'));
    options.output = names.size() == 2 ? names[1] : stem + (options.compileOnly ? ".res" : ".exe");
    return options;
}

std::string escapedForMake(std::string_view path)
{
    std::string escaped;
    for (const char character : path) {
        if (character == ' ' || character == '#' || character == '$')
            escaped += character == '$' ? '$' : '\\';
        escaped += character;
    }
    return escaped;
}

void writeDependencies(const Options& options, const SearchPath& searchPath)
{
    // Going through Output keeps the previous rule in place until the new one is complete.
    Output rule(options.dependencyFile);
    rule.write(escapedForMake(hostPathOf(options.output)) + ": " + escapedForMake(hostPathOf(options.input)));
    // These are host paths already, unlike the two names above.
    for (const auto& path : searchPath.found())
        rule.write(" \\\n  " + escapedForMake(path));
    rule.write("\n");
    rule.commit();
}

void run(const Options& options)
{
    SearchPath searchPath(options.directories);
    // The opened script lives until the end of this full expression, so its bytes stay valid while
    // compileScript() reads them.
    const Resources resources = hasExtension(options.input, ".RES")
                                    ? loadResources(options.input)
                                    : compileScript(openFile(options.input)->bytes(), options.input, searchPath);
    if (options.compileOnly)
        saveResources(resources, options.output);
    else
        bindResources(resources, options.output);
    if (!options.dependencyFile.empty())
        writeDependencies(options, searchPath);
}

int compile(int argc, char** argv)
{
    try {
        run(parseArguments(argc, argv));
        return 0;
    } catch (const std::exception& error) {
        os2::printError(std::string(error.what()) + '\n');
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // An end signal deletes the hidden copy of the file that is being written before it ends the compiler, so that
    // neither that nor a half-bound program is left.
    const os2::EndSignalsEndTheRun endSignals;
    return compile(argc, argv);
}
