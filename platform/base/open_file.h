#pragma once

#include "platform/base/host.h"

#include <memory>

namespace os2::host {

/// What an HFILE stands for.
struct OpenFile {
    Descriptor descriptor;
    bool readable;
    bool writable;
};

/// Null for a stale handle.
std::shared_ptr<OpenFile> findFile(HFILE file);
HFILE addFile(OpenFile file);

/// DosOpen for a host path.
APIRET openFile(const std::string& hostPath, HFILE& file, ULONG action, ULONG mode);

/// The host permissions that a new file of this name asks for.
unsigned permissionsFor(std::string_view hostPath);

} // namespace os2::host
