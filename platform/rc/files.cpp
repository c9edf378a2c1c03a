/*
 * Resolves the names of files, opens them for reading and replaces them with new content. Names
 * keep their original form, host path or drive path, through searching and messages, and become
 * host paths just before a system call. Output writes to a temporary file beside the target: the
 * constructor checks the target and makes that file, write() fills it and commit() renames it over
 * the target. Without a commit() the destructor deletes it, so the old content survives a failure.
 */
#include "platform/rc/files.h"

#include "platform/base/temporaries.h"

#include <os2/codepages.h>
#include <os2/format.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rc {
namespace {

using namespace os2::host;

bool isHostName(const std::string& name)
{
    return name.starts_with('/');
}

APIRET translateName(const std::string& name, std::string& hostPath)
{
    hostPath = name;
    return isHostName(name) ? NO_ERROR : translate(name, hostPath);
}

/// `directory` is empty or ends in a separator.
std::string below(const std::string& directory, const std::string& name)
{
    // A host path, a leading backslash or a drive letter makes the name independent of the
    // directory.
    if (isHostName(name) || name.starts_with('\\') || name.find(':') == 1)
        return name;
    if (!isHostName(directory))
        return directory + name;
    // Below a host directory the name has to become a host name as well: "..\inc\a.h" below
    // "/src/" gives "/src/inc/a.h".
    std::string hostName = os2::CodePage::system().toUtf8(name);
    std::ranges::replace(hostName, '\\', '/');
    return std::filesystem::path(directory + hostName).lexically_normal();
}

PCSZ reasonFor(APIRET code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_SHARING_VIOLATION: return "in use";
    case ERROR_DISK_FULL: return "the disk is full";
    case ERROR_BAD_FORMAT: return "its resources are damaged";
    }
    return "cannot be used";
}

} // namespace

std::string displayName(const std::string& name)
{
    return isHostName(name) ? os2::CodePage::system().fromUtf8Lossy(name) : name;
}

Error fileError(const std::string& name, APIRET code)
{
    return Error(os2::format("%s: %s (error %u)", displayName(name).c_str(), reasonFor(code), code));
}

std::string hostPathOf(const std::string& name)
{
    std::string hostPath;
    if (const APIRET error = translateName(name, hostPath))
        throw fileError(name, error);
    return hostPath;
}

File openFile(const std::string& name)
{
    auto file = std::make_shared<MappedFile>();
    if (const APIRET error = file->open(hostPathOf(name)))
        throw fileError(name, error);
    return file;
}

std::optional<std::string> SearchPath::find(const std::string& name, const std::string& namedIn)
{
    // Keeps the directory with its separator. A name without one leaves this empty, so the
    // candidate is then the name itself.
    std::vector candidates{below(namedIn.substr(0, namedIn.find_last_of(":/\\") + 1), name)};
    for (const auto& directory : m_directories)
        candidates.push_back(below(directory + '/', name));

    for (const auto& candidate : candidates) {
        std::string hostPath;
        std::error_code ignored;
        // A candidate that cannot be translated or looked at counts as absent, and the search goes
        // on to the next directory.
        if (translateName(candidate, hostPath) == NO_ERROR && std::filesystem::is_regular_file(hostPath, ignored)) {
            // The host path is kept for the dependency rule, while the caller gets the name in its
            // own form. A file that is found twice is listed twice.
            m_found.push_back(hostPath);
            return candidate;
        }
    }
    return std::nullopt;
}

// The canonical path follows links, so the rename in commit() replaces the file that a link points
// to and not the link.
Output::Output(std::string name)
    : m_name(std::move(name)), m_target(std::filesystem::weakly_canonical(hostPathOf(m_name)))
{
    // A rename would get past what protects a file that is read-only or running.
    const Descriptor old(open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    // No file yet is fine; any other failure to open it for writing ends here, before anything is
    // made.
    check(old ? fstat(old.get(), &status) == 0 : errno == ENOENT);
    // The superuser can open a read-only file for writing, so the permission is tested as well.
    if (old && !(status.st_mode & S_IWUSR))
        throw fileError(m_name, ERROR_ACCESS_DENIED);

    // It must be in the target's directory, since a rename cannot cross file systems. The name
    // holds just the process id and O_EXCL refuses an existing file, so a process can have one
    // Output at a time in a directory.
    m_temporary = std::filesystem::path(m_target).replace_filename(os2::format(".rc%d", getpid()));
    {
        // Noted as it is made, so that an end signal deletes it rather than leave it beside the file.
        TemporaryNames names;
        m_file = Descriptor(open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        check(bool(m_file));
        names.note(m_temporary);
    }
    if (old)
        fchmod(m_file.get(), status.st_mode & ACCESSPERMS);
}

Output::~Output()
{
    // commit() empties the descriptor, so an open one means that the temporary file is still
    // there.
    if (m_file) {
        TemporaryNames names;
        unlink(m_temporary.c_str());
        names.forget(m_temporary);
    }
}

void Output::write(std::string_view bytes, const File& source)
{
    constexpr std::size_t PieceSize = 1 << 20;
    // Working in pieces lets a large source release each part once it is written: 2.5 MiB go out
    // as 1, 1 and 0.5.
    for (std::size_t done = 0; done < bytes.size(); done += PieceSize) {
        const auto piece = bytes.substr(done, PieceSize);
        if (const APIRET error = writeAll(m_file.get(), piece))
            throw fileError(m_name, error);
        if (source)
            source->release(piece);
    }
}

void Output::commit()
{
    TemporaryNames names;
    // If this fails, the descriptor stays open and the destructor deletes the temporary file.
    check(rename(m_temporary.c_str(), m_target.c_str()) == 0);
    names.forget(m_temporary);
    m_file = Descriptor();
}

// Reads errno, so it has to follow the failed call directly.
void Output::check(bool succeeded) const
{
    if (!succeeded)
        throw fileError(m_name, errorFrom(errno));
}

} // namespace rc
