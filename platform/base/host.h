#pragma once
/// What the layer's own sources share about the host. Programs never see this.

#include <os2/errors.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace os2::host {

/// The system directory, without a final slash. The first call creates what is missing of it.
const std::string& systemDirectory();

/// A directory of the layer's own below state/, created on demand.
std::string stateDirectory(std::string_view name);

/// The one way from a drive path to a host path. Components that exist get their stored case; the last one need not
/// exist, but its directory must.
APIRET translate(std::string_view drivePath, std::string& hostPath);

/// The host's status of a file, following links; nothing when there is no such file.
using Status = std::optional<struct stat>;
/// The same, for a caller that needs the status too.
APIRET translate(std::string_view drivePath, std::string& hostPath, Status& status);

/// The system's code for an errno value.
APIRET errorFrom(int errnoValue);

/// The system's code for the result of a host call that gives -1 and sets errno when it fails.
inline APIRET resultOf(long result)
{
    return result < 0 ? errorFrom(errno) : NO_ERROR;
}

/// The directory of an absolute host path.
std::string directoryOf(const std::string& hostPath);
/// The host path without links; empty when there is no such file.
std::string realPath(const std::string& hostPath);

/// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

/// A directory below state/ that one thread of the whole system has at a time, for as long as this lives.
class LockedDirectory {
public:
    explicit LockedDirectory(std::string_view name);
    ~LockedDirectory();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    Descriptor m_directory;
};

/// Writes everything or fails.
APIRET writeAll(int fd, std::string_view data);
/// Reads from the current position to the end.
APIRET readAll(int fd, std::string& content);
/// Reads a whole file of the host.
APIRET readFile(const std::string& hostPath, std::string& content);
/// Replaces a file below state/ in one step.
APIRET writeStateFile(const std::string& hostPath, std::string_view content);

} // namespace os2::host
