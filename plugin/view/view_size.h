#pragma once
// The arithmetic between an editor's logical size, the host's content scale and the host's pixels.

#include <cstdint>

#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

struct LogicalSize {
    std::uint32_t width = 1080;
    std::uint32_t height = 680;
    friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct PhysicalSize {
    std::uint32_t width;
    std::uint32_t height;
    friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

// The smallest editor a host may make, in logical pixels.
inline constexpr float kMinimumLogicalWidth = 900.0f;
inline constexpr float kMinimumLogicalHeight = 600.0f;

// The largest side and area the editor accepts, in host pixels.
inline constexpr std::int32_t kMaximumViewSide = 8192;
inline constexpr std::int64_t kMaximumViewArea = 16'777'216;

// The scale a size is computed with: clamped into [0.5, 4], 1 when it is not finite.
float effective_view_scale(float scale) noexcept;

// Each side times the scale, rounded half away from zero, at least 1, saturated to u32.
PhysicalSize physical_view_size(LogicalSize logical, float scale) noexcept;

// Each side divided by the scale, rounded half away from zero, at least 1, saturated to u32.
LogicalSize logical_view_size(std::int32_t width, std::int32_t height, float scale) noexcept;

// b - a, saturated to the i32 range.
std::int32_t saturating_difference(std::int32_t b, std::int32_t a) noexcept;

// Enlarges `rect` to the minimum editor size at `scale`; never shrinks it.
void enforce_minimum_view_size(vst3::ViewRect& rect, float scale) noexcept;

// True when a host's pixel size is one the editor can draw: each side 1 to 8192, area at most 2^24.
bool is_drawable_view_size(std::int64_t width, std::int64_t height) noexcept;

}  // namespace veltrane::plugin
