#pragma once
// A renderer over a short track with the transparent chain (default settings, limiter off), under which the
// output is the source delayed by the chain's latency, so every fade and ramp shows frame by frame. The
// render link's writer and the transport stay with the test, playing the user interface.

#include <functional>
#include <memory>
#include <vector>

#include "core/mixbus/patch.h"
#include "engine/playback/renderer.h"

namespace veltrane::renderer_testing {

inline constexpr uint32_t kRate = 48000;
inline constexpr std::size_t kRamp = 192;  // 0.004 × 48,000: the fade and gain ramps

inline RenderSettings transparent_settings() {
    RenderSettings settings;
    set_patch_value(settings.patch, ParamId::LimiterEnabled, 0.0f);
    return settings;
}

// Left and right of each frame come from `sample(frame)` and its negation halved.
inline SharedTrack make_track(std::size_t frames, const std::function<float(std::size_t)>& sample) {
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[2 * i] = sample(i);
        samples[2 * i + 1] = -0.5f * sample(i);
    }
    return track_from_interleaved(kRate, std::move(samples)).value();
}

struct Harness {
    explicit Harness(SharedTrack track, RenderSettings settings = transparent_settings(), float start = 0.0f)
        : taps(create_analysis_taps()) {
        auto [link_writer, reader] = create_render_link(settings, start);
        writer = std::make_unique<RenderLinkWriter>(std::move(link_writer));
        renderer = create_renderer(kRate, std::move(track), std::move(reader), taps);
    }

    TransportState& transport() { return writer->transport(); }
    void publish(const RenderSettings& settings) { publish_render_settings(*writer, settings); }

    // Renders `frames` frames in one block and returns the left channel.
    std::vector<float> render(std::size_t frames) {
        std::vector<float> left(frames), right(frames);
        render_block(*renderer, left, right);
        return left;
    }

    uint64_t snapshots_pushed() const { return taps->meters.pushed_count(); }
    const PlayCursor& cursor() const { return renderer->playback->cursor; }

    std::shared_ptr<AnalysisTaps> taps;
    std::unique_ptr<RenderLinkWriter> writer;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace veltrane::renderer_testing
