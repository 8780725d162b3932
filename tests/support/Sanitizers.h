#pragma once

// Whether this test program runs under a sanitizer: GCC names them in macros of its own, clang
// through __has_feature.

#if defined(__has_feature)
#define KALVENT_TEST_HAS_FEATURE(name) __has_feature(name)
#else
#define KALVENT_TEST_HAS_FEATURE(name) 0
#endif

namespace kalvent::test {

#if defined(__SANITIZE_ADDRESS__) || KALVENT_TEST_HAS_FEATURE(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__) || KALVENT_TEST_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kUnderThreadSanitizer = true;
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif

}  // namespace kalvent::test
