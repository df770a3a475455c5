#include "plugin/audio/display_feed.h"

#include <array>
#include <cmath>
#include <cstring>

namespace veltrane::plugin {

namespace {

constexpr std::size_t kMeterFields = sizeof(MeterSnapshot) / sizeof(float);

// A change no meter can show: a thousandth of a dB, of the correlation's range or of a LU. The correlation's
// smoothed products decay towards zero for half a minute after the signal stops.
constexpr float kUnseenMeterChange = 1e-3f;
// What wakes a paused feed without input: a reset, not the last slow drift of a settled meter.
constexpr float kWakingMeterChange = 0.1f;

bool same_meters(const MeterSnapshot& a, const MeterSnapshot& b, float tolerance) {
    std::array<float, kMeterFields> left{};
    std::array<float, kMeterFields> right{};
    std::memcpy(left.data(), &a, sizeof a);
    std::memcpy(right.data(), &b, sizeof b);
    for (std::size_t i = 0; i < kMeterFields; ++i) {
        const bool both_nan = std::isnan(left[i]) && std::isnan(right[i]);
        if (!both_nan && !(std::fabs(left[i] - right[i]) <= tolerance)) return false;
    }
    return true;
}

}  // namespace

void begin_display_block(DisplayFeed& feed, bool wanted, bool input_silent, HostTransport transport,
                         std::uint32_t rate) {
    feed.wanted = wanted;
    // An editor that opens or comes into view again is fed until its meters show the present.
    if (!wanted || !input_silent || transport == HostTransport::Playing) feed.quiet_frames = 0;
    feed.feeding = wanted && static_cast<double>(feed.quiet_frames) < kDisplaySettleSeconds * rate;
}

bool end_display_block(DisplayFeed& feed, const MeterSnapshot& snapshot, std::uint64_t frames) {
    if (!feed.wanted) return false;
    const float tolerance = feed.feeding ? kUnseenMeterChange : kWakingMeterChange;
    const bool moved = !same_meters(snapshot, feed.last_snapshot, tolerance);
    feed.quiet_frames = moved ? 0 : feed.quiet_frames + frames;
    if (!feed.feeding && !moved) return false;
    feed.last_snapshot = snapshot;
    return true;
}

}  // namespace veltrane::plugin
