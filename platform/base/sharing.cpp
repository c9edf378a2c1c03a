/*
 * Turns an open mode into shared one-byte locks near the top of the offset range and probes for
 * locks of other users that contradict them. Both entry points take their table from claimsOf and
 * their verdict from findConflict: one leaves its locks on the caller's descriptor, the other only
 * looks, through a descriptor of its own that it closes.
 */
#include "platform/base/sharing.h"

#include "platform/base/host.h"

#include <os2/files.h>

#include <array>
#include <limits>

#include <fcntl.h>

namespace os2::host {
namespace {

constexpr ULONG AccessMask = 0x07;
constexpr ULONG ShareMask = 0x70;

/// Each thing that a user of a file does or forbids is a shared lock on one byte, far beyond any data.
enum Marker : off_t { Reads = std::numeric_limits<off_t>::max() - 8, Writes, DeniesReading, DeniesWriting };

struct Claim {
    bool made;
    Marker own;
    Marker conflicting;
};

// A reader that denies writing makes Reads and DeniesWriting, so it clashes with DeniesReading and
// Writes held by others.
std::array<Claim, 4> claimsOf(ULONG mode)
{
    const ULONG access = mode & AccessMask;
    const ULONG share = mode & ShareMask;
    return {{
        {access != OPEN_ACCESS_WRITEONLY, Reads, DeniesReading},
        {access != OPEN_ACCESS_READONLY, Writes, DeniesWriting},
        {share == OPEN_SHARE_DENYREADWRITE, DeniesReading, Reads},
        {share == OPEN_SHARE_DENYWRITE || share == OPEN_SHARE_DENYREADWRITE, DeniesWriting, Writes},
    }};
}

struct flock lockOn(Marker marker, short type)
{
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = marker, .l_len = 1};
}

APIRET findConflict(int fd, ULONG mode)
{
    for (const Claim& claim : claimsOf(mode)) {
        // Asking as a writer makes even shared locks show up; those of the same open file
        // description are not reported.
        auto lock = lockOn(claim.conflicting, F_WRLCK);
        if (claim.made && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
            return ERROR_SHARING_VIOLATION;
    }
    return NO_ERROR;
}

} // namespace

APIRET claimSharing(int fd, ULONG mode)
{
    // Claiming before looking means that of two rivals at least one sees the other.
    for (const Claim& claim : claimsOf(mode)) {
        const auto lock = lockOn(claim.own, F_RDLCK);
        if (claim.made && ::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
            return ERROR_SHARING_VIOLATION;
    }
    // After a conflict the claims stay until the description is closed.
    return findConflict(fd, mode);
}

APIRET checkSharing(const std::string& hostPath, ULONG mode)
{
    // Opening for writing is what makes the host report a running program.
    Descriptor file(::open(hostPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!file && errno == ETXTBSY)
        return ERROR_SHARING_VIOLATION;
    if (!file)
        file = Descriptor(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // A file that cannot be opened at all counts as free of conflicts.
    return file ? findConflict(file.get(), mode) : NO_ERROR;
}

} // namespace os2::host
