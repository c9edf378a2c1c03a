#pragma once
/// What a file has on OS/2 and not on the host is kept below state/, under the file's identity. So it stays with the
/// file when that is moved; the file calls copy it and remove it along with the file.

#include <string>

namespace os2::host {

enum class FileState { Attributes, ExtendedAttributes };

/// The host path at which this kind of state is kept for a file or directory; empty when there is no such file.
std::string statePath(const std::string& hostPath, FileState kind);
std::string statePath(int fd, FileState kind);

} // namespace os2::host
