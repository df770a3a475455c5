/*
 * Stores a window's position and size as two separate persisted entries, and loading yields a
 * geometry only when both are present. Loaded numbers are not range-checked, so they should pass
 * through the monitor fit before a window is placed with them.
 */
#include "toolkit/shell/window_geometry.h"

#include <algorithm>
#include <cmath>

#include "toolkit/widget_id.h"

namespace veltrane::toolkit::shell {
namespace {

const WidgetId kPositionId = WidgetId::from_text("toolkit.window.position");
const WidgetId kSizeId = WidgetId::from_text("toolkit.window.size");
constexpr float kMinSide = 100.0f;
constexpr Vec2 kReachable{100.0f, 50.0f};

}  // namespace

void save_window_geometry(Memory& memory, const WindowGeometry& g) {
    memory.write_persisted(kPositionId, std::pair{g.position.x, g.position.y});
    memory.write_persisted(kSizeId, std::pair{g.size.x, g.size.y});
}

std::optional<WindowGeometry> load_window_geometry(Memory& memory) {
    const auto position = memory.read_persisted<std::pair<float, float>>(kPositionId);
    const auto size = memory.read_persisted<std::pair<float, float>>(kSizeId);
    if (!position || !size) return std::nullopt;
    return WindowGeometry{{position->first, position->second}, {size->first, size->second}};
}

std::optional<WindowGeometry> fit_to_monitors(const WindowGeometry& saved, const std::vector<Rect>& monitors) {
    const Vec2 p = saved.position, s = saved.size;
    // NaN fails no less-than test, so the side check below would let it through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
    if (s.x < kMinSide || s.y < kMinSide) return std::nullopt;
    for (const Rect& m : monitors) {
        // Zero or negative when they don't overlap horizontally. A window at x 1850, 800 wide, on
        // a monitor spanning 0 to 1920 shows 1920 - 1850 = 70, under 100, so this monitor is
        // passed over.
        const float visible_x = std::min(p.x + s.x, m.max.x) - std::max(p.x, m.min.x);
        const bool top_inside = p.y >= m.min.y && p.y + kReachable.y <= m.max.y;
        if (visible_x >= kReachable.x && top_inside) {
            return WindowGeometry{p, {std::min(s.x, m.width()), std::min(s.y, m.height())}};
        }
    }
    return std::nullopt;
}

}  // namespace veltrane::toolkit::shell
