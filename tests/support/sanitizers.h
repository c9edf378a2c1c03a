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

} // namespace test
