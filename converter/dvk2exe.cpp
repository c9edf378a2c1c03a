// DVK2EXE turns archives into a self-extracting program: the launcher, with the archives bound to it as resources.

#include "converter/end_signals.h"
#include "converter/file_names.h"
#include "converter/resource_layout.h"
#include "rtl/archive/archive.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/resh.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/paths.h>
#include <os2/programs.h>
#include <os2/traps.h>

#include <algorithm>
#include <set>
#include <span>

using os2::format;
using os2::print;

namespace {

using Paths = std::span<const std::string>;

constexpr char Escape = 27;
constexpr PCSZ Bold = "1";
constexpr PCSZ Reset = "0";
constexpr PCSZ BrightYellow = "1;33";
constexpr PCSZ White = "0;37";
constexpr PCSZ BlueBackground = "44";
constexpr PCSZ BlackBackground = "40";

constexpr PCSZ GeneratedExtensions[] = {".rc", ".res", ".exe"};

void setColour(PCSZ code)
{
    print(format("%c[%sm", Escape, code));
}

void printUsage()
{
    setColour(Bold);
    print("dvk2exe V0.9.6 Nov 25 2000 - Creates self-extracting Dorvak launcher\n");
    setColour(Reset);
    print("Written by the Dorvak authors.\n");
    setColour(Bold);
    print("Usage:");
    setColour(Reset);
    print(" dvk2exe <file>.DVK [<file2>.DVK ...]\n"
          "This will create an executable file called <file>.EXE from <file>.DVK.\n"
          "If multiple DVK files are specified, all of them will be put into the EXE file.\n"
          "When <file>.EXE is then started, it will extract the DVK files from itself\n"
          "again and attempt to start Dorvak.\n"
          "Dorvak will be called with the first given dvk file.\n"
          "RC.EXE must be on your PATH for this to work.\n"
          "The dvk files do not have to be located in the current directory.\n");
}

bool checkFileExists(const std::string& path)
{
    print(format("Checking for %s ... ", path.c_str()));
    FILESTATUS status{};
    const bool exists = DosQueryPathInfo(path.c_str(), &status) == NO_ERROR && !(status.attributes & FILE_DIRECTORY);
    print(exists ? "OK\n" : "ERROR: not found!\n");
    return exists;
}

/// Why an archive would make a program that fails when it is started; empty when it reads as the installer reads it:
/// its header, its packages and the headers of their files, with the data of each within the file.
std::string findDamage(const std::string& path)
{
    DVArchive archive;
    if (!archive.open(path.c_str(), ARCMODE_READ))
        return archive.lastFailure();
    FILESTATUS status{};
    DosQueryPathInfo(path.c_str(), &status);
    for (const DVPackHeader& pack : *archive.getPackList()) {
        std::uint64_t end = pack.offset;
        const auto addFile = [](DVFileHeader* header, USERVALUE total) {
            *reinterpret_cast<std::uint64_t*>(total) += sizeof *header + header->compSize;
            return 0;
        };
        if (archive.forAllFiles(&pack, addFile, reinterpret_cast<USERVALUE>(&end)) < 0) {
            // Not every report names the archive.
            const std::string& failure = archive.lastFailure();
            return failure.find(path) != failure.npos ? failure : path + ": " + failure;
        }
        if (pack.fileCount > 0 && end > status.size)
            return format("%s is damaged or cut off.", path.c_str());
    }
    archive.close();
    return {};
}

/// Why these archives cannot be converted; empty when they can.
std::string findObstacle(const std::string& stem, Paths paths)
{
    // The new program would be found, in the current directory, in place of the tool that is to finish it.
    if (stem.empty() || os2::equalIgnoringCase(stem, "rc") || os2::equalIgnoringCase(stem, "cmd"))
        return format("The program cannot be called \"%s.exe\". Please rename the first archive.", stem.c_str());

    std::set<std::string> names;
    for (const std::string& path : paths) {
        if (path.size() >= CCHMAXPATH)
            return format("The path %s is longer than %u characters.", path.c_str(), CCHMAXPATH - 1);
        if (!names.insert(os2::upperCase(getFileName(path))).second)
            return format("Two archives are called %s. They would be extracted to the same file.",
                          getFileName(path).c_str());
        for (const PCSZ extension : GeneratedExtensions)
            if (os2::isSameFile(path, stem + extension))
                return format("The archive %s would be overwritten. Please rename it.", path.c_str());
    }
    for (const std::string& path : paths)
        if (std::string damage = findDamage(path); !damage.empty())
            return damage;
    return {};
}

std::string doubleBackslashes(std::string_view path)
{
    std::string doubled;
    for (const char character : path)
        doubled.append(character == '\\' ? 2 : 1, character);
    return doubled;
}

[[gnu::format(printf, 2, 3)]] void writeRcLine(std::string& script, PCSZ pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    script += os2::formatList(pattern, arguments);
    va_end(arguments);
}

bool writeRcFile(const std::string& stem, Paths paths)
{
    const std::string name = stem + ".rc";
    print(format("\nCreating RC file %s ... ", name.c_str()));

    std::string script;
    writeRcLine(script, "#define RT_DVKARCHIVE %u\r\n\r\n", RT_DVKARCHIVE);
    writeRcLine(script, "; String table with archive file names\r\n\r\nSTRINGTABLE\n{\r\n");
    for (int id = FirstArchiveId; const std::string& path : paths)
        writeRcLine(script, "  %i, \"%s\"\r\n", id++, getFileName(path).c_str());
    writeRcLine(script, "}\r\n\r\n; Archives\r\n\r\n");
    for (int id = FirstArchiveId; const std::string& path : paths)
        writeRcLine(script, "RESOURCE RT_DVKARCHIVE %i \"%s\"\r\n", id++, doubleBackslashes(path).c_str());

    const bool written = os2::replaceFile(name, script) == NO_ERROR;
    print(written ? "done.\n" : format("Error creating file %s.", name.c_str()));
    if (!written)
        print("\nStart dvk2exe in a directory that you can write to.\n");
    return written;
}

ULONG letEndSignalsGo(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD*, const CONTEXTRECORD*, PVOID)
{
    if (report->number != XCPT_SIGNAL)
        return XCPT_CONTINUE_SEARCH;
    DosAcknowledgeSignalException(static_cast<ULONG>(report->parameters[0]));
    return XCPT_CONTINUE_EXECUTION;
}

/// Once the compiler has completed the program and put it in place, no end signal undoes that, as none undoes an
/// installation that the launcher has seen to its end: DVK2EXE finishes and exits 0. A line that a reader who has gone
/// can no longer have is lost, and nothing else.
void keepTheProgram()
{
    // What came before still ends DVK2EXE and deletes the program: a reader who went away while the compiler ran is
    // heard of at the lines that end its output.
    os2::awaitSignalExceptions();
    // In front of EndSignals, and never taken out, since DVK2EXE ends through DosExit.
    static EXCEPTIONREGISTRATIONRECORD keeper{.handler = letEndSignalsGo};
    DosSetExceptionHandler(&keeper);
    // One that came meanwhile may still be on its way to EndSignals. Once that has been settled, each finds the keeper.
    os2::awaitSignalExceptions();
}

bool runResourceCompiler(const std::string& stem)
{
    // The compiler would take a leading dash for an option.
    const std::string command = "rc -n " + os2::quoteForCommandProcessor(stem.starts_with('-') ? ".\\" + stem : stem);
    print(format("Executing '%s' ...\n", command.c_str()));

    setColour(Bold);
    setColour(BlueBackground);
    LONG exitCode = 0;
    const APIRET rc = execHoldingEndSignals(command.c_str(), &exitCode);
    setColour(BlackBackground);
    setColour(Reset);
    print(format("%c[K", Escape));

    if (rc != NO_ERROR)
        print(format("\nError %d occured executing the program.", rc));
    else if (exitCode != 0)
        print(format("\ncmd.exe reported error %d.", exitCode));
    return rc == NO_ERROR && exitCode == 0;
}

void deleteTemporary(const std::string& name)
{
    print(format("Deleting temporary file %s\n", name.c_str()));
    DosDelete(name.c_str());
}

bool buildExecutable(const std::string& stem)
{
    const std::string program = stem + ".exe";
    // Until the archives are bound to it, the program only looks like one. An interruption deletes it, or the old
    // program that it is to replace.
    const os2::PendingFile pending(program);
    print(format("Writing stub to '%s'... ", program.c_str()));

    bool built = false;
    if (const APIRET rc = reshWriteResourceToFile(NULLHANDLE, RT_LAUNCHER, LauncherId, program.c_str(), nullptr)) {
        print(format("error %d occured loading/writing resource.\n", rc));
    } else {
        print("done.\n");
        built = runResourceCompiler(stem);
        if (built) {
            keepTheProgram();
            deleteTemporary(stem + ".res");
        } else {
            print(format("\nDeleting stub %s\n", program.c_str()));
            DosDelete(program.c_str());
        }
    }
    deleteTemporary(stem + ".rc");
    // Unless the program stands, an end signal that has come, by a write above to a pipe without a reader too, ends
    // DVK2EXE by that signal.
    os2::awaitSignalExceptions();
    return built;
}

bool makeProgram(const std::string& stem, Paths paths)
{
    // The script is deleted at the end anyway.
    const os2::PendingFile script(stem + ".rc");
    return writeRcFile(stem, paths) && buildExecutable(stem);
}

bool confirm(PCSZ stem)
{
    setColour(BrightYellow);
    print(format("\nThe following files will be created (and overwritten if they exist):\n%s.rc, %s.res, %s.exe\n"
                 "Do you want to continue (y/n)? ",
                 stem, stem, stem));
    const char key = doshGetChar();
    setColour(White);
    return key == 'y' || key == 'Y';
}

/// False after an error; declining is none.
bool convertArchives(Paths paths)
{
    const std::string stem = getFileStem(paths.front());
    if (!std::ranges::all_of(paths, checkFileExists)) {
        print("\nFiles are missing, terminating.\n");
        return false;
    }
    if (const std::string obstacle = findObstacle(stem, paths); !obstacle.empty()) {
        print(format("\nERROR: %s\n", obstacle.c_str()));
        return false;
    }
    if (!confirm(stem.c_str()))
        return true;

    if (!makeProgram(stem, paths))
        return false;
    print(format("\n%s.exe has successfully been created\n", stem.c_str()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const EndSignals endSignals;
    if (argc < 2) {
        printUsage();
        return EXIT_SUCCESS;
    }
    const auto arguments = os2::programArguments(argc, argv, os2::Arguments::HostPaths);
    const bool converted = !arguments.empty() && convertArchives(Paths(arguments).subspan(1));
    // Ended while the handlers are still in, so that no signal can come between the outcome and the end.
    DosExit(EXIT_PROCESS, converted ? EXIT_SUCCESS : EXIT_FAILURE);
}
