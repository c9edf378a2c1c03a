#pragma once

#include "platform/base/queue.h"

namespace os2::host {

/// What a program is started with.
struct Launch {
    std::string_view program;
    std::string_view parameters;
    Redirection redirection = {};
    /// A drive path; empty for the current directory.
    std::string_view directory = {};
    /// NAME=value entries that add to the caller's environment, or replace what it has.
    std::vector<std::string> variables = {};
};

/// Starts a program in a child session. `tellEnd` is called on a thread that the layer knows nothing of.
APIRET startSession(const Launch& launch, QueueWriter tellEnd, PID& id);

} // namespace os2::host
