/*
 * Wraps the host's calls on files and descriptors and turns errno values into the system's codes.
 * Descriptors close themselves, also on early returns, and the read and write loops repeat calls
 * that a signal interrupted. State files are written under a temporary name and then renamed,
 * while a lock on a state directory holds off others that take the same lock.
 */
#include "platform/base/host.h"

#include <os2/format.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os2::host {

APIRET errorFrom(int errnoValue)
{
    switch (errnoValue) {
    case 0: return NO_ERROR;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_GEN_FAILURE;
    }
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // The other descriptor is released before the old one is closed, so self-assignment keeps the
    // file open: release leaves -1 in m_fd, exchange puts the number back, and previous gets only
    // the -1.
    const Descriptor previous(std::exchange(m_fd, other.release()));
    return *this;
}

Descriptor::~Descriptor()
{
    // Closing may set errno, which a caller may still want to read after the descriptor has gone.
    const int error = errno;
    if (m_fd >= 0)
        ::close(m_fd);
    errno = error;
}

namespace {

int openDirectory(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

LockedDirectory::LockedDirectory(std::string_view name)
    : m_path(systemDirectory() + "/state/" + std::string(name)), m_directory(openDirectory(m_path))
{
    // It is made when it is first needed, and then it stays.
    if (!m_directory)
        m_directory = Descriptor(openDirectory(m_path = stateDirectory(name)));
    // The lock belongs to the open file description, and each LockedDirectory opens its own, so
    // other threads of this process wait as well. A signal only restarts the wait.
    while (::flock(m_directory.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

LockedDirectory::~LockedDirectory()
{
    // Closing is not enough while a child that is just being started shares the descriptor.
    ::flock(m_directory.get(), LOCK_UN);
}

APIRET writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        // A write may take only part of the data, and the rest goes round again. Zero bytes count
        // as a fault, since the loop would otherwise make no progress.
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count > 0)
            data.remove_prefix(count);
        else if (count == 0)
            return ERROR_WRITE_FAULT;
        else if (errno != EINTR)
            return errorFrom(errno);
    }
    return NO_ERROR;
}

APIRET readAll(int fd, std::string& content)
{
    content.clear();
    if (struct stat status; ::fstat(fd, &status) == 0)
        content.reserve(status.st_size);
    for (char buffer[16384];;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            content.append(buffer, count);
        else if (count == 0)
            return NO_ERROR;
        else if (errno != EINTR)
            return errorFrom(errno);
    }
}

APIRET readFile(const std::string& hostPath, std::string& content)
{
    const Descriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    return file ? readAll(file.get(), content) : errorFrom(errno);
}

APIRET writeStateFile(const std::string& hostPath, std::string_view content)
{
    // The thread's number keeps threads that write the same file apart. The temporary file lies in
    // the target's directory, so the rename stays within it.
    const std::string temporary = format("%s.%d", hostPath.c_str(), ::gettid());
    const Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, DEFFILEMODE));
    APIRET rc = file ? writeAll(file.get(), content) : errorFrom(errno);
    if (rc == NO_ERROR)
        rc = resultOf(::rename(temporary.c_str(), hostPath.c_str()));
    if (rc != NO_ERROR)
        ::unlink(temporary.c_str());
    return rc;
}

std::string directoryOf(const std::string& hostPath)
{
    // At least one character stays, so "/a" gives "/" and "/a/b" gives "/a".
    return hostPath.substr(0, std::max<std::size_t>(hostPath.rfind('/'), 1));
}

std::string realPath(const std::string& hostPath)
{
    char buffer[PATH_MAX];
    return ::realpath(hostPath.c_str(), buffer) ? buffer : "";
}

} // namespace os2::host
