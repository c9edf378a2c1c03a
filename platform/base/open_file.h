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

} // namespace os2::host
