#include "platform/base/host.h"

#include "platform/base/desktop_record.h"

#include <os2/processes.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os2::host {
namespace {

constexpr int ExitWithoutSystem = 2;

constexpr std::string_view InitialConfigSys = "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048 /AUTOCHECK:C\r\n"
                                              "PROTSHELL=C:\\OS2\\PMSHELL.EXE\r\n"
                                              "SET USER_INI=C:\\OS2\\OS2.INI\r\n"
                                              "SET SYSTEM_INI=C:\\OS2\\OS2SYS.INI\r\n"
                                              "SET COMSPEC=C:\\OS2\\CMD.EXE\r\n"
                                              "LIBPATH=.;C:\\OS2\\DLL;\r\n"
                                              "SET PATH=C:\\OS2;C:\\OS2\\SYSTEM;\r\n"
                                              "SET DPATH=C:\\OS2;C:\\OS2\\SYSTEM;\r\n"
                                              "SET HELP=C:\\OS2\\HELP;\r\n"
                                              "SET BOOKSHELF=C:\\OS2\\BOOK;\r\n"
                                              "BUFFERS=90\r\n"
                                              "CODEPAGE=850\r\n";

fs::path chosenDirectory()
{
    const struct {
        const char *variable, *below;
    } choices[] = {{"OS2_ROOT", ""}, {"XDG_DATA_HOME", "/dorvak"}, {"HOME", "/.local/share/dorvak"}};
    for (const auto& [variable, below] : choices)
        if (const char* value = std::getenv(variable); value && *value)
            return std::string(value) + below;
    return "/.local/share/dorvak";
}

void createFile(const fs::path& path, std::string_view content)
{
    if (!fs::exists(path) && writeStateFile(path, content) != NO_ERROR)
        throw fs::filesystem_error("cannot write", path, {errno, std::generic_category()});
}

/// C/OS2 is the sign of a complete system, so it gets its name last.
void createSystem(const fs::path& root)
{
    fs::create_directories(root / "state");
    const Descriptor lock(::open((root / "state").c_str(), O_RDONLY | O_CLOEXEC));
    ::flock(lock.get(), LOCK_EX);
    if (fs::exists(root / "C/OS2"))
        return;

    const fs::path unfinished = root / "C/OS2.NEW";
    for (const fs::path& directory : {unfinished, root / "disks", root / "spool"})
        fs::create_directories(directory);
    if (!fs::exists(fs::symlink_status(root / "Z")))
        fs::create_directory_symlink("/", root / "Z");
    createFile(root / "C/CONFIG.SYS", InitialConfigSys);
    createFile(unfinished / "OS2.INI", *profileImage(initialUserProfile()));
    createFile(unfinished / "OS2SYS.INI", *profileImage(initialSystemProfile()));
    fs::rename(unfinished, root / "C/OS2");
}

std::string openSystem()
{
    // A file-size limit is a full disk to the programs, not the end of them.
    std::signal(SIGXFSZ, SIG_IGN);

    fs::path root = chosenDirectory();
    try {
        root = fs::absolute(root);
        if (!fs::exists(root / "C/OS2"))
            createSystem(root);
        root = fs::canonical(root);
        if (::access((root / "state").c_str(), W_OK) != 0 && errno != ENOENT)
            throw fs::filesystem_error("cannot write", root, {errno, std::generic_category()});
        // The current directory changes, and the programs that we start must find the same system.
        if (const char* given = std::getenv("OS2_ROOT"); given && *given != '/')
            ::setenv("OS2_ROOT", root.c_str(), 1);
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "The system directory %s cannot be written: %s.\n", root.c_str(),
                     error.code().message().c_str());
        std::fputs("Set OS2_ROOT to a directory that you can write to.\n", stderr);
        // With no drives and no semaphores, whatever the program went on to report would mislead.
        std::_Exit(ExitWithoutSystem);
    }
    return root;
}

} // namespace

const std::string& systemDirectory()
{
    static const auto* const directory = new std::string(openSystem());
    // Using the system makes a process one of its own. Listing it comes back here, so it is no part of the above.
    if (static std::atomic_flag listed; !listed.test_and_set())
        currentProcessId();
    return *directory;
}

std::string stateDirectory(std::string_view name)
{
    const std::string directory = systemDirectory() + "/state/" + std::string(name);
    std::error_code reportedOnUse;
    fs::create_directories(directory, reportedOnUse);
    return directory;
}

} // namespace os2::host
