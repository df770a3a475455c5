#pragma once
// The non-finite values tests feed to input checks. Test files compiled together in one batch share these
// instead of each defining its own.

#include <limits>

namespace veltrane::test_support {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace veltrane::test_support
