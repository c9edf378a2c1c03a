#pragma once
/// What a test cannot do under one of the sanitizers.

// Defined when ThreadSanitizer, or AddressSanitizer, checks this build. g++ says so with a macro, clang with a feature.
#if defined(__has_feature)
#define TEST_HAS_FEATURE(feature) __has_feature(feature)
#else
#define TEST_HAS_FEATURE(feature) 0
#endif
#if defined(__SANITIZE_THREAD__) || TEST_HAS_FEATURE(thread_sanitizer)
#define TEST_THREAD_SANITIZER 1
#endif
#if defined(__SANITIZE_ADDRESS__) || TEST_HAS_FEATURE(address_sanitizer)
#define TEST_ADDRESS_SANITIZER 1
#endif

namespace test {

/// Whether ThreadSanitizer checks this build. Under it an overflowed stack also traps inside the sanitizer's own code
/// that runs before the handler, so that trap cannot be caught.
#if defined(TEST_THREAD_SANITIZER)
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
