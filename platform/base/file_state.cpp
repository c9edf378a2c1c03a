#include "platform/base/file_state.h"

#include "platform/base/host.h"

#include <os2/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os2::host {
namespace {

constexpr FileState AllKinds[] = {FileState::Attributes, FileState::ExtendedAttributes};

/// The attributes that the host has no place for.
constexpr ULONG KeptAttributes = FILE_HIDDEN | FILE_SYSTEM;
constexpr mode_t WritePermissions = S_IWUSR | S_IWGRP | S_IWOTH;

bool inspect(int fd, const std::string& hostPath, struct statx& status, int flags = 0)
{
    return ::statx(fd, hostPath.c_str(), flags | AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) == 0;
}

/// The time of birth tells a file from an earlier one with its number, which the host may have removed unseen.
std::string identityOf(const struct statx& status)
{
    if (!(status.stx_mask & STATX_BTIME))
        return format("%llx-%x-%x", status.stx_ino, status.stx_dev_major, status.stx_dev_minor);
    return format("%llx-%llx-%x", status.stx_ino, status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
}

std::string pathOf(const std::string& identity, FileState kind)
{
    static const auto* const directory = new std::string(stateDirectory("files"));
    return *directory + '/' + identity + (kind == FileState::Attributes ? ".attr" : ".ea");
}

ULONG keptAttributesOf(const struct statx& status)
{
    std::string stored;
    readFile(pathOf(identityOf(status), FileState::Attributes), stored);
    return stored.empty() ? FILE_NORMAL : stored[0] & KeptAttributes;
}

} // namespace

std::string statePath(const std::string& hostPath, FileState kind)
{
    struct statx status {};
    return inspect(AT_FDCWD, hostPath, status) ? pathOf(identityOf(status), kind) : "";
}

std::string statePath(int fd, FileState kind)
{
    struct statx status {};
    return inspect(fd, "", status) ? pathOf(identityOf(status), kind) : "";
}

bool isReadOnly(unsigned permissions)
{
    return !(permissions & WritePermissions);
}

APIRET queryStatus(int fd, const std::string& hostPath, FILESTATUS& result)
{
    struct statx status {};
    if (!inspect(fd, hostPath, status))
        return errorFrom(errno);

    const bool isDirectory = S_ISDIR(status.stx_mode);
    result = {
        .creation = (status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime).tv_sec,
        .lastAccess = status.stx_atime.tv_sec,
        .lastWrite = status.stx_mtime.tv_sec,
        .size = isDirectory ? 0 : status.stx_size,
        .attributes = keptAttributesOf(status) | (isDirectory ? FILE_DIRECTORY : FILE_ARCHIVED) |
                      (isReadOnly(status.stx_mode) ? FILE_READONLY : FILE_NORMAL),
    };
    return NO_ERROR;
}

APIRET setAttributes(const std::string& hostPath, ULONG attributes)
{
    struct statx status {};
    if (!inspect(AT_FDCWD, hostPath, status))
        return errorFrom(errno);

    const mode_t mode = status.stx_mode & ALLPERMS;
    const bool readOnly = attributes & FILE_READONLY;
    if (readOnly != isReadOnly(mode))
        if (::chmod(hostPath.c_str(), readOnly ? mode & ~WritePermissions : mode | S_IWUSR) != 0)
            return errorFrom(errno);

    const ULONG kept = attributes & KeptAttributes;
    if (kept == keptAttributesOf(status))
        return NO_ERROR;
    const std::string path = pathOf(identityOf(status), FileState::Attributes);
    return kept ? writeStateFile(path, std::string(1, static_cast<char>(kept))) : resultOf(::unlink(path.c_str()));
}

APIRET copyState(const std::string& fromHostPath, const std::string& toHostPath)
{
    for (const FileState kind : AllKinds)
        if (std::string state; readFile(statePath(fromHostPath, kind), state) == NO_ERROR)
            if (const APIRET rc = writeStateFile(statePath(toHostPath, kind), state))
                return rc;
    return NO_ERROR;
}

DoomedState::DoomedState(const std::string& hostPath)
{
    // A file with a second name lives on.
    if (struct statx status{}; inspect(AT_FDCWD, hostPath, status, AT_SYMLINK_NOFOLLOW))
        if (S_ISDIR(status.stx_mode) || status.stx_nlink == 1)
            m_identity = identityOf(status);
}

void DoomedState::discard() const
{
    if (!m_identity.empty())
        for (const FileState kind : AllKinds)
            ::unlink(pathOf(m_identity, kind).c_str());
}

} // namespace os2::host
