#pragma once

#include <os2/queues.h>

#include <functional>

namespace os2::host {

using QueueWriter = std::function<void(const SESSIONEND&)>;

/// Gives the way into a queue that this process has created. It may be used on any thread, and does nothing once
/// the queue has been closed.
APIRET findQueueWriter(PCSZ name, QueueWriter& writer);

} // namespace os2::host
