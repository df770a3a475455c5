#pragma once
// What the device tests play, and the reference they hold the device's output against: the same track and
// settings rendered off-line through the same callback adaptor, block for block.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mixbus/patch.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/devices/device_callback.h"
#include "engine/playback/render_link.h"
#include "engine/playback/renderer.h"
#include "engine/tracks/track.h"

namespace veltrane::session_testing {

// A chain that changes the sound (a bass boost) with the limiter off, so a wrong block order, a missing
// ramp or a converted track shows in the samples.
inline RenderSettings audible_settings() {
    RenderSettings settings;
    set_patch_value(settings.patch, ParamId::LimiterEnabled, 0.0f);
    set_patch_value(settings.patch, ParamId::Bass, 4.0f);
    return settings;
}

// Two seconds of two sines at `rate`, different on each side.
inline SharedTrack make_session_track(uint32_t rate, double seconds = 2.0) {
    const auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[2 * i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * t));
        samples[2 * i + 1] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 97.0 * t));
    }
    return track_from_interleaved(rate, std::move(samples)).value();
}

// `callbacks` device buffers of `callback_frames` frames (0: `frames`), rendered as the output stream renders
// them through scratch buffers of `frames` frames.
template <typename Sample>
std::vector<Sample> harness_render(const SharedTrack& track, const RenderSettings& settings, uint32_t rate,
                                   uint32_t channels, uint32_t frames, std::size_t callbacks,
                                   uint32_t callback_frames = 0) {
    const std::size_t samples = std::size_t{callback_frames == 0 ? frames : callback_frames} * channels;
    auto [writer, reader] = create_render_link(settings, 0.0f);
    OutputCallbackState state;
    state.renderer = create_renderer(rate, track, std::move(reader), create_analysis_taps());
    state.left.assign(frames, 0.0f);
    state.right.assign(frames, 0.0f);
    state.channels = channels;
    state.buffer_frames = frames;
    std::vector<Sample> out(samples * callbacks);
    for (std::size_t c = 0; c < callbacks; ++c) fill_device_buffer<Sample>(std::span(out).subspan(c * samples, samples), state);
    return out;
}

}  // namespace veltrane::session_testing
