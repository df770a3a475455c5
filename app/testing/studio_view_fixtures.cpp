/*
 * Builds ready-made studio views whose spectra, meters and traces come from running the engine
 * rather than from invented numbers. The fixtures start either from a live state fed by a short
 * render, from an empty live state, or from an empty one plus the clip's offline analysis. All of
 * them pass through one helper that fills the common view fields, and the remaining variants take
 * a finished fixture and change a few fields on it. The view holds plain pointers into objects the
 * fixture owns, so a fixture has to outlive every use of its view.
 */
#include "app/testing/studio_view_fixtures.h"

#include <vector>

#include "base/check.h"
#include "engine/api/job_progress.h"
#include "engine/playback/renderer.h"
#include "engine/tracks/demo_clip.h"

namespace veltrane::app_testing {
namespace {

// 120000 frames at 48 kHz are 2.5 s. 800 divides that evenly, so the render loop runs exactly 150
// blocks and stops on the frame that the view's position reports.
constexpr uint64_t kPlayedFrames = 120000;
constexpr uint64_t kDisplayFrameFrames = 800;

// Runs the whole spectrum pass on a freshly synthesized clip and hands over the result. A failed
// pass stops at the check, so callers never see a null or partial analysis.
std::unique_ptr<TrackAnalysis> demo_clip_analysis() {
    JobProgress record{WakeHandle{}};
    ProgressReporter progress(record);
    auto analysis = run_spectrum_pass(*synthesize_demo_clip(), progress, PassProgressMapping{});
    VELTRANE_CHECK_MSG(analysis.ok(), "the demo clip's spectrum pass failed");
    return std::make_unique<TrackAnalysis>(std::move(analysis).value());
}

// Needs `fixture.live` to be set already, since it copies that raw pointer. The pointer survives
// moving the fixture, because a moved unique_ptr keeps its object at the same address. Both scenes
// and the effective program get the same patch, so switching scenes leaves the sound alone.
void fill_view(StudioViewFixture& fixture, const Patch& patch) {
    StudioView& view = fixture.view;
    view.live_view = fixture.live.get();
    view.program.effective = patch;
    view.program.program.scenes[0].patch = patch;
    view.program.program.scenes[1].patch = patch;
    view.device_rate = kDemoClipRate;
    view.duration = static_cast<float>(kDemoClipFrames) / static_cast<float>(kDemoClipRate);
}

}  // namespace

Patch fixture_patch() {
    Patch patch = default_patch();
    const struct {
        ParamId id;
        float value;
    } values[] = {{ParamId::ToneEnabled, 1}, {ParamId::Bass, 3},          {ParamId::BassFrequency, 90},
                  {ParamId::Body, -2},       {ParamId::Presence, 2.5f},   {ParamId::Air, 1.5f},
                  {ParamId::ContourEnabled, 1}, {ParamId::BassControl, 40}, {ParamId::LowMidControl, 55},
                  {ParamId::HarshnessControl, 30}};
    for (const auto& v : values) set_patch_value(patch, v.id, v.value);
    return patch;
}

StudioViewFixture live_playing() { return live_playing(fixture_patch()); }

StudioViewFixture live_playing(const Patch& patch) {
    StudioViewFixture fixture;
    fixture.live = std::make_unique<LiveViewState>(create_live_view_state());
    fixture.live->rate = kDemoClipRate;

    RenderSettings settings;
    settings.patch = patch;
    auto taps = create_analysis_taps();
    auto [writer, reader] = create_render_link(settings, 0.0f);
    auto renderer = create_renderer(kDemoClipRate, synthesize_demo_clip(), std::move(reader), taps);
    std::vector<float> left(kDisplayFrameFrames), right(kDisplayFrameFrames);
    // Draining after every block, not once at the end, lets the live state build up its history
    // step by step as it would over 150 display frames.
    for (uint64_t played = 0; played < kPlayedFrames; played += kDisplayFrameFrames) {
        render_block(*renderer, left, right);
        drain_live_analysis(*fixture.live, *taps);
    }

    fill_view(fixture, settings.patch);
    fixture.view.playing = true;
    // The position is a fraction of the clip, not seconds: frames played over the clip's total
    // frames.
    fixture.view.position = static_cast<float>(kPlayedFrames) / static_cast<float>(kDemoClipFrames);
    return fixture;
}

StudioViewFixture default_silent() {
    StudioViewFixture fixture;
    fixture.live = std::make_unique<LiveViewState>(create_live_view_state());
    fill_view(fixture, default_patch());
    // These two lines must follow `fill_view`, which has just written the demo clip's rate and
    // length.
    fixture.view.device_rate = 48000;
    fixture.view.duration = 0.0f;
    return fixture;
}

StudioViewFixture preview_locked() {
    StudioViewFixture fixture = default_silent();
    fixture.view.preview_active = true;
    fixture.view.preview_lock = true;
    return fixture;
}

StudioViewFixture offline_only() {
    StudioViewFixture fixture;
    fixture.live = std::make_unique<LiveViewState>(create_live_view_state());
    fixture.analysis = demo_clip_analysis();
    fill_view(fixture, fixture_patch());
    fixture.view.analysis = fixture.analysis.get();
    return fixture;
}

StudioViewFixture live_input_on_no_signal() {
    StudioViewFixture fixture = offline_only();
    fixture.view.live = true;
    return fixture;
}

StudioViewFixture bypass_on() {
    StudioViewFixture fixture = live_playing();
    // Changes only the effective patch; both scenes keep the patch they were filled with.
    set_patch_value(fixture.view.program.effective, ParamId::Bypass, 1.0f);
    return fixture;
}

StudioViewFixture reference_loaded() {
    StudioViewFixture fixture = offline_only();
    // A second run of the pass, because the fixture owns track and reference separately and each
    // view pointer needs its own owner.
    fixture.reference = demo_clip_analysis();
    fixture.view.reference = fixture.reference.get();
    fixture.view.reference_name = "Demo reference.wav";
    return fixture;
}

}  // namespace veltrane::app_testing
