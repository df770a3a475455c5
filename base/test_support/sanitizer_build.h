#pragma once
// What a sanitizer build (-DVELTRANE_SANITIZE=...) changes for tests that measure the process or wait on real
// work: the instrumented code runs several times slower, the programs link the sanitizers' runtimes, and the
// thread sanitizer starts a thread of its own.

#include <chrono>

namespace veltrane::test_support {

#if defined(__SANITIZE_THREAD__)
#define VELTRANE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELTRANE_THREAD_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VELTRANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VELTRANE_THREAD_SANITIZER) || defined(VELTRANE_ADDRESS_SANITIZER)
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif

#if defined(VELTRANE_THREAD_SANITIZER)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

// How many times longer tests wait for real work: set for test programs by the sanitizer builds.
#if defined(VELTRANE_TEST_SLOWDOWN)
inline constexpr int kSlowdown = VELTRANE_TEST_SLOWDOWN;
#else
inline constexpr int kSlowdown = 1;
#endif

// A deadline for work that runs at the build's speed: `limit` in the normal build, longer under sanitizers.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> scaled_deadline(std::chrono::duration<Rep, Period> limit) {
    return limit * kSlowdown;
}

}  // namespace veltrane::test_support
