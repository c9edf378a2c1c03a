#pragma once

#include "platform/base/waiting.h"

#include <os2/semaphores.h>

namespace os2::host {

/// DosWaitEventSem for a thread that has other work to do meanwhile.
APIRET waitForEvent(HEV event, ULONG milliseconds, const Service& meanwhile);

} // namespace os2::host
