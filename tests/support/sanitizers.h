#pragma once
/// What a test cannot do under one of the sanitizers.

namespace test {

/// Whether ThreadSanitizer checks this build. Under it an overflowed stack also traps inside the sanitizer's own code
/// that runs before the handler, so that trap cannot be caught.
#if defined(__SANITIZE_THREAD__)
constexpr bool ThreadSanitized = true;
#else
constexpr bool ThreadSanitized = false;
#endif

/// For a test that traps on purpose: whether it has run, and passed or failed, in a process of its own, so that the
/// caller has nothing left to do. ThreadSanitizer reports each call that a signal handler must not make, and the
/// system's exception handlers make such calls inside the trap's signal, as they must. The sanitizer reads its options
/// once, as the process starts, so under it the test runs again in a process that does without those reports, as do the
/// copies of it that the test forks; every other test, and each program that such a test starts, keeps them. Without
/// that sanitizer the test runs where it is.
bool ranApartToTrap();

} // namespace test

/// Begins a test that traps on purpose.
#define TRAPS_ON_PURPOSE()                                                                                             \
    if (test::ranApartToTrap())                                                                                        \
    return
