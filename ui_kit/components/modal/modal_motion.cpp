/*
 * Works out where the modal may lie, how large it may be and how far its entrance has come. The
 * sizing functions are plain arithmetic applied in turn: the safe area first, then the sizes
 * within it, then the body's share once the header and footer heights are known. The entrance
 * curve depends on elapsed time alone; `modal_entrance` supplies that time from a start and a last
 * drawn frame kept in context memory.
 */
#include "ui_kit/components/modal/modal_motion.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

// When the entrance began and the last frame the modal was drawn in.
struct EntranceRecord {
    double start = 0.0;
    uint64_t frame = 0;
};

// max(a, b) where a not-a-number operand yields the other one.
float max_of(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

float ease_out_cubic(double elapsed, double duration) {
    const double t = std::clamp(elapsed / duration, 0.0, 1.0);
    return static_cast<float>(1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t));
}

}  // namespace

toolkit::Rect safe_area_of(const toolkit::Rect& screen) {
    const float ix = clampf(0.1f * screen.width(), 0.0f, 12.0f);
    const float iy = clampf(0.1f * screen.height(), 0.0f, 8.0f);
    const float left = screen.min.x + ix, top = screen.min.y + iy;
    // The far edge yields to the 32-point minimum: a 20 × 20 screen has insets of 2 and an area
    // from 2 to 34, past the screen's own edge.
    return {{left, top}, {max_of(screen.max.x - ix, left + 32.0f), max_of(screen.max.y - iy, top + 32.0f)}};
}

toolkit::Rect modal_safe_area(toolkit::Context& ctx) { return safe_area_of(ctx.input().screen_rect()); }

ModalSizes modal_sizes(const toolkit::Rect& safe_area, float width, std::optional<float> max_height) {
    const float w = safe_area.width(), h = safe_area.height();
    const float requested = std::isnan(width) ? w : width;
    ModalSizes sizes;
    sizes.width = std::max(std::min(w, requested), std::min(w, 180.0f));
    const float limit = max_height ? std::min(h, *max_height) : h;
    // The floor is applied last and so beats a smaller max_height: with h = 584 a limit of 50
    // gives 120, while h = 32 gives 32.
    sizes.height = std::max(limit, std::min(h, 120.0f));
    sizes.body_width = std::max(sizes.width - 40.0f, 40.0f);
    return sizes;
}

float modal_body_budget(float height, float header_height, bool has_footer, float footer_height) {
    return std::max(height - header_height - (has_footer ? 30.0f : 36.0f) - footer_height - 3.0f, 0.0f);
}

float measured_footer_height(float frame_height) { return std::max(frame_height + 1.0f, kDefaultFooterHeight); }

ModalEntrance entrance_at(double elapsed) {
    const double e = std::max(elapsed, 0.0);
    ModalEntrance entrance;
    entrance.scrim = ease_out_cubic(e, 0.17);
    entrance.content = ease_out_cubic(e, 0.13);
    // A critically damped rise, normalised so that it reaches exactly 1 at 0.22 s (1 − 9e^−8).
    const double g = 8.0 * std::clamp(e / kModalEntranceDuration, 0.0, 1.0);
    entrance.rise = static_cast<float>(std::clamp((1.0 - std::exp(-g) * (1.0 + g)) / 0.99698085, 0.0, 1.0));
    entrance.offset = (1.0f - entrance.rise) * 12.0f;
    return entrance;
}

ModalEntrance modal_entrance(toolkit::Context& ctx, toolkit::WidgetId modal_id, bool skip) {
    // Nothing is recorded on this path, so when reduce_motion is turned off while the modal shows,
    // the entrance plays from its start.
    if (skip || theme_for_ctx(ctx).reduce_motion) return {};
    double now = ctx.input().time();
    if (!std::isfinite(now) || now < 0.0) now = 0.0;
    const uint64_t frame = ctx.frame_number();
    const toolkit::WidgetId id = modal_id.child("lumbra-modal-enter");
    const std::optional<EntranceRecord> last = ctx.memory().read<EntranceRecord>(id);
    // A modal that missed the previous frame enters again.
    const bool continues = last && (last->frame == UINT64_MAX ? UINT64_MAX : last->frame + 1) >= frame;
    const double start = continues ? last->start : now;
    // Written in every animated frame, even after the entrance has ended, because a record older
    // than the previous frame restarts it.
    ctx.memory().write(id, EntranceRecord{start, frame});
    const double elapsed = std::max(now - start, 0.0);
    if (elapsed < kModalEntranceDuration) ctx.request_repaint();
    return entrance_at(elapsed);
}

}  // namespace veltrane::ui_kit
