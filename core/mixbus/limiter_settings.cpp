/*
 * Builds a bounded copy of the limiter's settings, field by field, leaving the input untouched.
 */
#include "core/mixbus/limiter_settings.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

// Finiteness is tested first: NaN compares false with both limits, and an infinity should give the
// fallback, not the nearest limit.
float sanitize(float x, float lo, float hi, float fallback) { return std::isfinite(x) ? clampf(x, lo, hi) : fallback; }

}  // namespace

LimiterSettings sanitize_limiter_settings(const LimiterSettings& s) {
    const LimiterSettings d;
    // Filled by position, so the order must follow the declaration; swapped floats would still
    // compile.
    return {
        sanitize(s.gain_db, -24.0f, 24.0f, d.gain_db),
        sanitize(s.ceiling_db, -24.0f, 0.0f, d.ceiling_db),
        sanitize(s.release_ms, 5.0f, 1000.0f, d.release_ms),
        sanitize(s.hold_ms, 0.0f, 200.0f, d.hold_ms),
        sanitize(s.release_sensitivity, 0.0f, 1.0f, d.release_sensitivity),
        sanitize(s.gain_link, 0.0f, 1.0f, d.gain_link),
        sanitize(s.release_link, 0.0f, 1.0f, d.release_link),
        sanitize(s.shape, 0.0f, 1.0f, d.shape),
    };
}

}  // namespace veltrane
