// A development aid: packs, unpacks and lists archives from the command line. It packs no script that the installer
// would refuse.

#include "installer/engine/fe_archive.h"
#include "installer/engine/user_interface.h"
#include "rtl/archive/archive.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/format.h>
#include <os2/paths.h>
#include <os2/traps.h>

#include <charconv>
#include <span>
#include <stdexcept>

namespace {

constexpr PCSZ Usage = "usage: dvktool pack ARCHIVE SCRIPT DIR1 [DIR2 ...]   package n is every file below DIRn\n"
                       "       dvktool unpack ARCHIVE N DIR                  package N into DIR\n"
                       "       dvktool list ARCHIVE\n";

DVArchive G_archive;
int G_lostFiles = 0;

void check(APIRET rc, const std::string& path)
{
    if (rc != NO_ERROR)
        throw std::runtime_error(path + ": " + heap::take(doshQuerySysErrorMsg(rc)));
}

void checkArchive(bool worked)
{
    if (!worked)
        throw std::runtime_error(G_archive.lastFailure());
}

/// Queues the files below a directory and returns their number.
int addTree(const std::string& directory, const std::string& prefix, short package)
{
    std::vector<os2::DirectoryEntry> entries;
    check(os2::listDirectory(directory, entries), directory);

    int count = 0;
    for (const auto& entry : entries) {
        const std::string path = directory + '\\' + entry.name;
        if (!(entry.status.attributes & FILE_DIRECTORY)) {
            G_archive.add(path.c_str(), (prefix + entry.name).c_str(), package);
            ++count;
        } else if (entry.isLink) {
            throw std::runtime_error(path + " is a link to a directory, which an archive cannot hold.");
        } else {
            count += addTree(path, prefix + entry.name + '\\', package);
        }
    }
    return count;
}

void pack(const std::string& archive, const std::string& scriptPath, std::span<const std::string> directories)
{
    std::string script;
    check(os2::readFile(scriptPath, script), scriptPath);
    if (script.find('\0') != script.npos)
        throw std::runtime_error(scriptPath + " is not a text file.");

    checkArchive(G_archive.open(archive.c_str(), ARCMODE_WRITE));
    G_archive.setScript(script.c_str());
    for (short number = 1; const auto& directory : directories) {
        G_archive.setPackage(number, os2::format("Pck%03d", number).c_str());
        if (addTree(directory, "", number++) == 0)
            throw std::runtime_error(directory + " holds no files.");
    }
    // With the packages that the archive will have, those that it had included. A refusal writes nothing.
    FEArchive::checkScript(archive.c_str(), script, *G_archive.getPackList());
    checkArchive(G_archive.close());
}

int reportLostFile(short action, short value, DVFileHeader*)
{
    if (action == ARCCB_WRITEERROR && value == ARCASK_ABORTRETRYIGNORE) {
        os2::printError("dvktool: " + G_archive.lastFailure() + '\n');
        ++G_lostFiles;
    }
    return action == ARCCB_BEFOREEXTRACT ? ARCREPLY_EXTRACT : ARCREPLY_SKIP;
}

void unpack(const std::string& archive, const std::string& numberText, const std::string& directory)
{
    short number = 0;
    const char* end = numberText.data() + numberText.size();
    if (const auto parsed = std::from_chars(numberText.data(), end, number); parsed.ptr != end || number < 1)
        throw std::runtime_error(numberText + " is not a package number.");

    checkArchive(G_archive.open(archive.c_str(), ARCMODE_READ));
    // A base path of its own would put the files somewhere else than the directory asked for.
    if (const PCSZ basePath = G_archive.getArcHeader()->basePath; !DVArchive::staysInside(basePath))
        throw std::runtime_error(archive + " puts its files below " + basePath + ", outside " + directory + '.');
    check(doshCreatePath(directory.c_str(), FALSE), directory);
    check(doshSetCurrentDir(directory.c_str()), directory);
    G_archive.setCallbackFunc(reportLostFile);
    checkArchive(G_archive.unpack(number));
    if (G_lostFiles > 0)
        throw std::runtime_error(os2::format("%d of the files could not be unpacked.", G_lostFiles));
}

int listFile(DVFileHeader* file, USERVALUE)
{
    os2::print(os2::format("  %10d %10d  %s\n", file->origSize, file->compSize, file->name));
    return 0;
}

void list(const std::string& archive)
{
    checkArchive(G_archive.open(archive.c_str(), ARCMODE_READ));
    for (const DVPackHeader& pack : *G_archive.getPackList()) {
        os2::print(os2::format("package %d \"%s\": %d files, %d bytes, %d packed\n", pack.number, pack.name,
                               pack.fileCount, pack.origSize, pack.compSize));
        checkArchive(G_archive.forAllFiles(&pack, listFile, 0) >= 0);
    }
}

bool run(const std::vector<std::string>& arguments)
{
    const std::string command = arguments.size() > 1 ? arguments[1] : "";
    if (command == "pack" && arguments.size() >= 5)
        pack(arguments[2], arguments[3], std::span(arguments).subspan(4));
    else if (command == "unpack" && arguments.size() == 5)
        unpack(arguments[2], arguments[3], arguments[4]);
    else if (command == "list" && arguments.size() == 3)
        list(arguments[2]);
    else
        return false;
    return true;
}

int runCommand(const std::vector<std::string>& arguments)
{
    try {
        if (run(arguments))
            return EXIT_SUCCESS;
        if (!arguments.empty())
            os2::printError(Usage);
    } catch (const std::runtime_error& error) {
        os2::printError(os2::format("dvktool: %s\n", error.what()));
    } catch (const BSCancelExcpt&) {
        // Its reason has been given as a message box.
    } catch (const BSExcptBase& error) {
        os2::printError(os2::format("dvktool: %s\n", error.what()));
    }
    return EXIT_FAILURE;
}

} // namespace

// What the installer's reader of scripts asks of its windows, which a tool has not.

/// The boxes that come up while a script is read have an OK button alone.
ULONG guiMessageBox(const BSString&, const BSString& text, ULONG)
{
    os2::printError("dvktool: " + text + '\n');
    return MBID_OK;
}

/// The script goes into the archive as it is, so a code page needs only to exist.
CodePageResult guiSwitchCodePage(ULONG codePage, BSString&)
{
    return os2::CodePage::find(codePage) ? CodePageResult::Switched : CodePageResult::Failed;
}

int main(int argc, char** argv)
{
    // An end signal deletes the copy of the archive that is being written before it ends the tool, so that an archive
    // that was to be updated stays as it was.
    const os2::EndSignalsEndTheRun endSignals;
    const auto arguments = os2::programArguments(argc, argv, os2::Arguments::HostPaths);
    // The installer's texts lie beside it, and so beside this tool.
    if (!arguments.empty())
        G_messageFile = arguments[0].substr(0, arguments[0].rfind('\\') + 1) + "dorvak.tmf";
    return runCommand(arguments);
}
