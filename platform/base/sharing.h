#pragma once
/// Sharing modes, as locks of the open file description: they hold between threads and between processes, and end
/// with the last descriptor however the process ends.

#include <os2/files.h>

#include <string>

namespace os2::host {

/// The mode that tolerates no other user of the file.
constexpr ULONG Exclusive = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

/// Registers an open mode (OPEN_ACCESS_* | OPEN_SHARE_*) on a readable descriptor, unless it conflicts with another.
APIRET claimSharing(int fd, ULONG mode);

/// Whether an existing file could be opened in that mode, as far as its other users go. A running program cannot.
APIRET checkSharing(const std::string& hostPath, ULONG mode);

} // namespace os2::host
