#pragma once
/// What a test cannot do under one of the sanitizers.

#include <gtest/gtest.h>

/// Skips a test that traps on purpose when ThreadSanitizer checks it. That sanitizer takes the trap signals for itself:
/// it reports each call that a handler makes inside the signal, which is where the system's handlers work, and some of
/// the traps crash the program under it even when those reports are turned off.
#if defined(__SANITIZE_THREAD__)
#define SKIP_TRAP_UNDER_THREAD_SANITIZER()                                                                             \
    GTEST_SKIP() << "ThreadSanitizer does not let a trap handler work inside the signal"
#else
#define SKIP_TRAP_UNDER_THREAD_SANITIZER() static_cast<void>(0)
#endif
