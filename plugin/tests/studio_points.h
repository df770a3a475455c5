#pragma once
// Places on the hosted studio page at 1080 × 680 points that the editor's frame tests point at, and the kit's
// hover-text delay they wait for.

#include <chrono>

#include "toolkit/geometry.h"

namespace veltrane::plugin {

// Over the Tone tab, which animates its hover and names itself in hover text.
inline constexpr toolkit::Vec2 kStudioHoverTextPoint{370.0f, 486.0f};
// Over the empty middle of the status band at the page's foot.
inline constexpr toolkit::Vec2 kStudioQuietPoint{540.0f, 665.0f};
// The Help menu of the top bar, its "About Veltrane" item, and the about sheet's "Website" link.
inline constexpr toolkit::Vec2 kStudioHelpMenu{337.0f, 23.0f};
inline constexpr toolkit::Vec2 kHelpAboutItem{398.0f, 86.0f};
inline constexpr toolkit::Vec2 kAboutWebsiteLink{604.0f, 471.0f};
// How long the pointer rests before hover text shows: the UI kit theme's setting.
inline constexpr std::chrono::milliseconds kHoverTextDelay{450};

}  // namespace veltrane::plugin
