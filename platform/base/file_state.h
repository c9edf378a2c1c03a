#pragma once
/// What a file has on OS/2 and not on the host is kept below state/, under the file's identity. So it stays with the
/// file when that is moved; the file calls copy it and remove it along with the file.

#include <os2/files.h>

#include <string>

namespace os2::host {

enum class FileState { Attributes, ExtendedAttributes };

/// The host path at which this kind of state is kept for a file or directory; empty when there is no such file.
std::string statePath(const std::string& hostPath, FileState kind);
std::string statePath(int fd, FileState kind);

/// Whether host permissions stand for the read-only attribute. The layer holds root to it too.
bool isReadOnly(unsigned permissions);

/// The status of a host path, or with an empty path that of the descriptor.
APIRET queryStatus(int fd, const std::string& hostPath, FILESTATUS& status);
APIRET setAttributes(const std::string& hostPath, ULONG attributes);

APIRET copyState(const std::string& fromHostPath, const std::string& toHostPath);

/// The state of a file that is about to be removed or replaced; its identity has to be read while it is there.
class DoomedState {
public:
    explicit DoomedState(const std::string& hostPath);
    void discard() const;

private:
    std::string m_identity;
};

} // namespace os2::host
