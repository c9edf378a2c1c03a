// LAUNCHER becomes every self-extracting program. It extracts the archives that are bound to it, runs the installer on
// the first, and removes them again.

#include "converter/file_names.h"
#include "converter/resource_layout.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/system/resh.h"

#include <os2/console.h>
#include <os2/environment.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/processes.h>
#include <os2/profiles.h>
#include <os2/programs.h>
#include <os2/resources.h>
#include <os2/traps.h>

#include <algorithm>
#include <atomic>
#include <optional>

using os2::format;
using os2::print;

namespace {

/// What the launcher has made, and so may delete.
struct Extraction {
    std::string ownDirectory;
    std::vector<std::string> archives;
    bool complete = true;
    /// Whether it stopped for an interruption, which it has reported.
    bool interrupted = false;
};

/// The directory for the archives, with a final backslash, or empty for the current one.
std::optional<std::string> extractionDirectory()
{
    std::string temp;
    if (DosScanEnv("TEMP", temp) == ERROR_INVALID_NAME) {
        print("ERROR: TEMP names a directory that this system cannot express. Please set it to another.\n");
        return std::nullopt;
    }
    if (!temp.empty())
        return temp + '\\';
    print("Warning: TEMP environment variable not set.\nExtracting to current directory.\n");
    return "";
}

std::optional<std::string> findInstaller()
{
    const std::string directory = os2::profileString(HINI_USERPROFILE, "Dorvak", "Path");
    if (!directory.empty())
        return directory + "\\DORVAK.EXE";
    print("This archive needs the Dorvak installer, which was not found on this system.\n"
          "You can get it from the supplier of this program; start it once to set it up.\n"
          "Install Dorvak first and then run this executable again, which will run Dorvak\nin turn.\n");
    return std::nullopt;
}

std::vector<std::string> archiveNames()
{
    std::vector<std::string> names;
    char name[CCHMAXPATH];
    while (WinLoadString(NULLHANDLE, FirstArchiveId + names.size(), sizeof name, name) > 0)
        names.push_back(getFileName(name));
    return names;
}

/// Creates an empty file, unless anything at all has that name, even a link that leads nowhere.
APIRET reserve(const std::string& path)
{
    return os2::File().open(path, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
                            OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE);
}

bool isTaken(const std::string& path)
{
    const APIRET rc = reserve(path);
    if (rc == NO_ERROR)
        DosDelete(path.c_str());
    return rc == ERROR_OPEN_FAILED;
}

/// Empty when none can be made.
std::string createSubdirectory(const std::string& directory)
{
    constexpr int MostAttempts = 1000;
    for (int number = 1; number <= MostAttempts; ++number)
        if (const auto path = format("%sDVK%05d.TMP", directory.c_str(), number);
            DosCreateDir(path.c_str()) == NO_ERROR)
            return path;
    return {};
}

/// While it lives, an end signal does not end the launcher: it is noted, and passed on to the installer while that
/// runs, so that the launcher always gets to delete what it has extracted. A broken pipe is one too: the output has no
/// reader any more.
class Interruptions : private EXCEPTIONREGISTRATIONRECORD {
public:
    Interruptions() : EXCEPTIONREGISTRATIONRECORD{.handler = handle} { DosSetExceptionHandler(this); }
    Interruptions(const Interruptions&) = delete;
    ~Interruptions() { DosUnsetExceptionHandler(this); }

    /// The installer that signals go to from now on, or 0 for none.
    void follow(PID installer)
    {
        m_installer = installer;
        // It was not there to have one from the terminal. One that reached the launcher first may still be on its way
        // to the handler.
        if (installer)
            os2::awaitSignalExceptions();
        if (const ULONG signal = m_signal; signal && installer)
            passOn(signal);
    }

    /// Also of one that has reached the launcher but is still on its way to the handler.
    bool happened() const
    {
        os2::awaitSignalExceptions();
        return m_signal != 0;
    }

    /// The exit code of the first, as the shells of the host give it: 128 and the number of the signal.
    int exitCode() const { return os2::signalExitCode(m_signal); }

private:
    static ULONG handle(const EXCEPTIONREPORTRECORD* report, EXCEPTIONREGISTRATIONRECORD* registration,
                        const CONTEXTRECORD*, PVOID)
    {
        if (report->number != XCPT_SIGNAL)
            return XCPT_CONTINUE_SEARCH;
        const auto signal = static_cast<ULONG>(report->parameters[0]);
        const bool sent = report->parameterCount > 1 && report->parameters[1] == XCPT_SIGNAL_SENT;
        static_cast<Interruptions*>(registration)->interrupt(signal, sent);
        DosAcknowledgeSignalException(signal);
        return XCPT_CONTINUE_EXECUTION;
    }

    // Each side writes before it reads what the other wrote, so the installer hears of it even when it starts just
    // then. What the terminal sends, and a broken pipe, the installer has from where the launcher has it.
    void interrupt(ULONG signal, bool sent)
    {
        ULONG none = 0;
        m_signal.compare_exchange_strong(none, signal);
        if (sent)
            passOn(signal);
    }

    void passOn(ULONG signal) const
    {
        if (const PID installer = m_installer)
            signal == XCPT_SIGNAL_KILLPROC ? DosKillProcess(DKP_PROCESS, installer)
                                           : DosSendSignalException(installer, signal);
    }

    std::atomic<PID> m_installer = 0;
    std::atomic<ULONG> m_signal = 0;
};

void reportInterruption()
{
    print("The installation was interrupted.\n");
}

/// False when it could not be written, or when an interruption came meanwhile.
bool extractArchive(ULONG id, const std::string& path, Extraction& extraction, const Interruptions& interruptions)
{
    print(format("Extracting '%s'... ", path.c_str()));
    APIRET rc = reserve(path);
    if (rc == NO_ERROR && (rc = reshWriteResourceToFile(NULLHANDLE, RT_DVKARCHIVE, id, path.c_str(), nullptr)))
        DosDelete(path.c_str());
    if (rc == NO_ERROR)
        extraction.archives.push_back(path);
    else
        print(format("Error %d occured loading/writing resource.\n", rc));
    // Asked once, since it may come at any time: the line that is printed tells whether the extraction goes on.
    extraction.interrupted = interruptions.happened();
    if (extraction.interrupted)
        reportInterruption();
    else if (rc == NO_ERROR)
        print("OK\n");
    extraction.complete = rc == NO_ERROR;
    return extraction.complete && !extraction.interrupted;
}

Extraction extractArchives(std::string directory, const Interruptions& interruptions)
{
    const auto names = archiveNames();
    Extraction extraction;
    // The archives name each other, so they all move, and under their own names.
    if (std::ranges::any_of(names, [&](const std::string& name) { return isTaken(directory + name); }))
        extraction.ownDirectory = createSubdirectory(directory);
    if (!extraction.ownDirectory.empty())
        directory = extraction.ownDirectory + '\\';

    for (ULONG id = FirstArchiveId; const std::string& name : names) {
        if ((extraction.interrupted = interruptions.happened())) {
            reportInterruption();
            break;
        }
        if (!extractArchive(id++, directory + name, extraction, interruptions))
            break;
    }
    if (!extraction.interrupted && extraction.complete && (extraction.interrupted = interruptions.happened()))
        reportInterruption();
    return extraction;
}

/// Returns the installer's exit code, or that of an interruption that ended it.
int launchInstaller(const std::string& program, const std::string& archive, Interruptions& interruptions)
{
    print(format("Launching '%s %s'... ", program.c_str(), archive.c_str()));
    RESULTCODES result{TC_EXIT, EXIT_FAILURE};
    const APIRET rc = doshRunSession(program.c_str(), os2::quoteArgument(archive).c_str(), &result,
                                     [&](PID installer) { interruptions.follow(installer); });
    // A signal to the terminal's programs may have ended the installer before the launcher heard of its own.
    os2::awaitSignalExceptions();
    interruptions.follow(0);
    if (rc != NO_ERROR)
        print(format("DosStartSession returned %d.\n", rc));
    // An installer that has ended by itself has done what it was going to do, whatever comes after.
    if (interruptions.happened() && (rc != NO_ERROR || result.codeTerminate != TC_EXIT)) {
        reportInterruption();
        return interruptions.exitCode();
    }
    if (rc == NO_ERROR)
        print("OK\n");
    return static_cast<int>(result.codeResult);
}

bool deleteArchives(const Extraction& extraction)
{
    bool clean = true;
    const auto remove = [&](const std::string& path, APIRET (*call)(PCSZ)) {
        print(format("Deleting %s ...", path.c_str()));
        const bool removed = call(path.c_str()) == NO_ERROR;
        print(removed ? "done\n" : format("ERROR: could not delete %s\n", path.c_str()));
        clean = clean && removed;
    };
    for (const std::string& archive : extraction.archives)
        remove(archive, DosDelete);
    if (!extraction.ownDirectory.empty())
        remove(extraction.ownDirectory, DosDeleteDir);
    return clean;
}

} // namespace

int main()
{
    const auto directory = extractionDirectory();
    const auto installer = directory ? findInstaller() : std::nullopt;
    if (!installer)
        return EXIT_FAILURE;

    const HAB hab = WinInitialize();
    // From the first byte extracted to the last archive deleted, and on to the end.
    Interruptions interruptions;
    const Extraction extraction = extractArchives(*directory, interruptions);
    int exitCode = EXIT_FAILURE;
    // One that comes later reaches the installer, or the deletion.
    if (extraction.interrupted) {
        exitCode = interruptions.exitCode();
    } else {
        if (!extraction.complete)
            print("Set TEMP to a directory that you can write to and that has room, then try again.\n");
        if (extraction.archives.empty())
            print("There have been no archives to extract!\n");
        else
            exitCode = launchInstaller(*installer, extraction.archives.front(), interruptions);
    }
    const bool clean = deleteArchives(extraction);
    WinTerminate(hab);
    // Ended while the guard is still in, so that no signal can come between the decision and the end.
    DosExit(EXIT_PROCESS, exitCode != EXIT_SUCCESS || (extraction.complete && clean) ? exitCode : EXIT_FAILURE);
}
