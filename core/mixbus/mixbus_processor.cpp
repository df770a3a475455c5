#include "core/mixbus/mixbus_processor.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/numbers.h"
#include "core/mixbus/stage_support.h"

namespace veltrane {
namespace {

constexpr float kSampleLimit = 128.0f;
constexpr float kCeilingMargin = 0.25f;      // dB below the Ceiling the limiter aims for
constexpr float kLimiterSensitivity = 0.35f;
constexpr float kLimiterShape = 0.65f;
constexpr float kLoudnessFloor = -120.0f;

double switch_weight(const Patch& patch, ParamId id) { return patch_value(patch, id) != 0.0f ? 1.0 : 0.0; }

// Moves a fade weight toward its target by at most one step. A remainder within rounding of one step
// finishes the fade, so a fade of n steps never takes an extra frame.
void move_toward(double& weight, double target, double step) {
    if (weight == target) return;  // the usual case, settled
    const double distance = target - weight;
    if (std::fabs(distance) <= step * (1.0 + 1e-9)) {
        weight = target;
    } else {
        weight += distance > 0.0 ? step : -step;
    }
}

bool is_silent_sample(float x) { return x == 0.0f || !std::isfinite(x); }

float sanitize_sample(float x) { return std::isfinite(x) ? clampf(x, -kSampleLimit, kSampleLimit) : 0.0f; }

LimiterSettings chain_limiter_settings(const GlidedValues& values) {
    const float link = stage_value(values, ParamId::StereoLink) / 100.0f;
    LimiterSettings settings;
    settings.gain_db = stage_value(values, ParamId::Gain) * stage_value(values, ParamId::Amount) / 100.0f;
    settings.ceiling_db = stage_value(values, ParamId::Ceiling) - kCeilingMargin;
    settings.release_ms = stage_value(values, ParamId::LimiterRelease);
    settings.hold_ms = stage_value(values, ParamId::Hold);
    settings.release_sensitivity = kLimiterSensitivity;
    settings.gain_link = link;
    settings.release_link = link;
    settings.shape = kLimiterShape;
    return settings;
}

// Sets every stage from the glided values.
void apply_parameters(MixbusProcessor& p) {
    const GlidedValues& v = p.glide.current;
    p.input_gain = db_to_gain(stage_value(v, ParamId::Input));
    set_tone_stage(p.tone, v, stage_amount(v, ParamId::ToneEnabled));
    set_contour_depths(p.contour, contour_depths(v));
    set_dynamics_stage(p.dynamics, v, stage_amount(v, ParamId::DynamicsEnabled));
    set_colour_stage(p.colour, colour_settings(v));
    set_stereo_stage(p.stereo, v, stage_amount(v, ParamId::StereoEnabled));
    set_true_peak_limiter(p.limiter, chain_limiter_settings(v));
}

void set_requested(MixbusProcessor& p, const Patch& patch) {
    p.requested = patch;
    p.bypass_target = switch_weight(patch, ParamId::Bypass);
    p.limiter_target = switch_weight(patch, ParamId::LimiterEnabled);
}

void jump_switch_weights(MixbusProcessor& p) {
    p.bypass_weight = p.bypass_target;
    p.limiter_weight = p.limiter_target;
}

MonitorWeights monitor_targets(const MixbusProcessor& p) {
    return {p.loudness_match ? 1.0 : 0.0, p.listen == ListenMode::Mono ? 1.0 : 0.0,
            p.listen == ListenMode::Side ? 1.0 : 0.0, p.listen == ListenMode::Delta ? 1.0 : 0.0};
}

void rebuild_stages(MixbusProcessor& p) {
    const float rate = static_cast<float>(p.rate);
    p.tone = new_tone_stage(rate);
    p.contour = new_contour_stage(rate);
    p.dynamics = new_dynamics_stage(rate);
    p.colour = new_colour_stage(rate);
    p.stereo = new_stereo_stage(rate);
}

void clear_rings(MixbusProcessor& p) {
    p.dry_ring = {};
    p.pre_limiter_ring = {};
    p.meter_ring.fill(MeterRingEntry{});
    p.write_position = 0;
    p.delayed_dry = {};
    p.delayed_meter = {};
    p.last_output = {};
}

void update_meters(MixbusProcessor& p, StereoFrame output) {
    const WeightedFrame weighted_output = update_loudness_match(p.match, p.delayed_dry, output);
    update_output_meters(p.meters, p.delayed_dry, output,
                         p.meters_share_match_weighting ? &weighted_output : nullptr);
}

// The first frame that is not silent: a pending glide is finished, the limiter starts afresh and the
// crossfades jump to the requested switches.
void start(MixbusProcessor& p) {
    if (p.glide.steps_left > 0) {
        rest_glide_at(p.glide, p.requested);
        apply_parameters(p);
    }
    reset_true_peak_limiter(p.limiter);
    jump_switch_weights(p);
    p.started = true;
}

StereoFrame mix_output(const MixbusProcessor& p, StereoFrame limited, StereoFrame pre) {
    if (p.bypass_weight == 1.0) return p.delayed_dry;
    StereoFrame y = limited;
    if (p.limiter_weight != 1.0) {
        const float w = static_cast<float>(p.limiter_weight);
        y = {pre.left + (y.left - pre.left) * w, pre.right + (y.right - pre.right) * w};
    }
    const float b = static_cast<float>(p.bypass_weight);
    const StereoFrame dry = p.delayed_dry;
    return {y.left + (dry.left - y.left) * b, y.right + (dry.right - y.right) * b};
}

float loudness_value(float lufs) { return lufs > kLoudnessFloor ? lufs : kLoudnessFloor; }

// −20·log10 of a gain, as a positive number of dB (+0 at unity).
float reduction_db(float gain) { return 0.0f - level_to_db(gain); }

}  // namespace

MixbusProcessor create_mixbus_processor(uint32_t rate, const Patch& patch) {
    MixbusProcessor p;
    p.rate = static_cast<uint32_t>(curve_rate(rate));  // clamped into [8000, 384000]
    set_requested(p, validate_patch(patch) ? patch : default_patch());
    p.glide = new_parameter_glide(p.rate, p.requested);
    p.limiter = new_true_peak_limiter(static_cast<float>(p.rate), chain_limiter_settings(p.glide.current));
    p.crossfade_step = 500.0 / (3.0 * p.rate);  // 1/(0.006·rate)
    p.meters = create_output_meters(p.rate);
    p.match = new_loudness_match(p.rate);
    prepare_mixbus_processor(p);
    return p;
}

void prepare_mixbus_processor(MixbusProcessor& p) {
    rest_glide_at(p.glide, p.requested);
    rebuild_stages(p);
    apply_parameters(p);
    reset_true_peak_limiter(p.limiter);
    clear_output_meters(p.meters);
    clear_loudness_match(p.match);
    p.meters_share_match_weighting = true;
    clear_rings(p);
    p.started = false;
    jump_switch_weights(p);
    p.monitor = monitor_targets(p);
}

void reset_meters(MixbusProcessor& p) {
    clear_output_meters(p.meters);
    p.meters_share_match_weighting = false;
}

void set_target_patch(MixbusProcessor& p, const Patch& patch) {
    if (patch == p.requested || !validate_patch(patch)) return;
    set_requested(p, patch);
    if (!(patch == p.glide.target)) start_glide(p.glide, patch);
}

void set_monitoring(MixbusProcessor& p, bool loudness_match, ListenMode listen) {
    p.loudness_match = loudness_match;
    p.listen = listen;
    if (!p.started) p.monitor = monitor_targets(p);
}

namespace {

// While the glide moves, a run of frames through the stages ends at each of its steps; once it is settled,
// nothing changes the stages' settings inside a block, and a run goes on up to this many frames (or the end
// of the rings).
constexpr int kGlidingRunFrames = static_cast<int>(kGlideStepFrames);
constexpr int kSettledRunFrames = 64;
static_assert(MIXBUS_LATENCY % kGlidingRunFrames == 0 && MIXBUS_LATENCY % kSettledRunFrames == 0);

// Until the first frame that is not silent: answers true with the frame's output when it stays silent.
bool stays_silent(MixbusProcessor& p, StereoFrame frame, bool meter) {
    if (p.started) return false;
    if (is_silent_sample(frame.left) && is_silent_sample(frame.right)) {
        if (meter) update_meters(p, {});
        return true;
    }
    start(p);
    return false;
}

void step_glide_on_time(MixbusProcessor& p) {
    if (p.glide.steps_left > 0 && p.write_position % kGlideStepFrames == 0) {
        step_glide(p.glide);
        apply_parameters(p);
    }
}

// The sanitised frame into the dry ring at `slot`; answers the frame that leaves it.
StereoFrame swap_dry(MixbusProcessor& p, StereoFrame frame, int slot) {
    const StereoFrame left_ring = p.dry_ring[slot];
    p.dry_ring[slot] = {sanitize_sample(frame.left), sanitize_sample(frame.right)};
    return left_ring;
}

StereoFrame gained_input(const MixbusProcessor& p, int slot) {
    const StereoFrame x = p.dry_ring[slot];
    return {x.left * p.input_gain, x.right * p.input_gain};
}

// What the meters read of the frame now past the dynamics stage, into the meter ring at `slot`; answers
// the entry that leaves it.
MeterRingEntry swap_meter_entry(MixbusProcessor& p, const ContourCuts& cuts, StereoFrame dynamics_output, int slot) {
    const MeterRingEntry left_ring = p.meter_ring[slot];
    p.meter_ring[slot] = {p.dynamics.mixed_gain, p.dynamics.detector, cuts,
                          max_magnitude(dynamics_output.left, dynamics_output.right)};
    return left_ring;
}

// The frame past the stereo stage through the limiter, the crossfades and the meters, at the write
// position, which moves on.
StereoFrame finish_frame(MixbusProcessor& p, StereoFrame y, bool meter) {
    const int w = p.write_position;
    const StereoFrame pre = p.pre_limiter_ring[w];
    p.pre_limiter_ring[w] = y;
    const StereoFrame limited = process_true_peak_limiter(p.limiter, y);

    p.write_position = (w + 1) % MIXBUS_LATENCY;
    move_toward(p.limiter_weight, p.limiter_target, p.crossfade_step);
    move_toward(p.bypass_weight, p.bypass_target, p.crossfade_step);

    const StereoFrame out = mix_output(p, limited, pre);
    p.last_output = out;
    if (meter) update_meters(p, out);
    return out;
}

// The listening aids on a frame the chain has just finished.
StereoFrame monitor_frame(MixbusProcessor& p, StereoFrame y) {
    const MonitorWeights target = monitor_targets(p);
    MonitorWeights& m = p.monitor;
    move_toward(m.compare, target.compare, p.crossfade_step);
    move_toward(m.mono, target.mono, p.crossfade_step);
    move_toward(m.side, target.side, p.crossfade_step);
    move_toward(m.delta, target.delta, p.crossfade_step);

    const bool idle = m.compare == 0.0 && m.mono == 0.0 && m.side == 0.0 && m.delta == 0.0;
    if (idle || p.bypass_weight == 1.0) return y;
    const float active = static_cast<float>(1.0 - p.bypass_weight);
    const float match = p.match.gain;
    const float g = 1.0f + (match - 1.0f) * static_cast<float>(m.compare) * active;
    const float mid = (y.left + y.right) / 2.0f;
    const float mono = static_cast<float>(m.mono);
    const float side = static_cast<float>(m.side);
    const float delta = static_cast<float>(m.delta);
    const auto channel = [&](float yc, float dry) {
        const float s = (yc + (mid - yc) * mono - mid * side) * g;
        return yc + ((match * yc - dry - s) * delta + s - yc) * active;
    };
    return {channel(y.left, p.delayed_dry.left), channel(y.right, p.delayed_dry.right)};
}

// Frames of one run (never across a glide step) through each stage in turn: the filter stages keep their
// states in registers over the run, and a stage's work on one frame overlaps its work on the next, where
// frame by frame every stage waits on the one before. Each stage still sees its frames in order, so every
// value is the frame-by-frame one.
void process_run(MixbusProcessor& p, const StereoFrame* in, StereoFrame* out, int count, bool meter, bool monitored,
                 FrameWatch watch, std::size_t first_index) {
    step_glide_on_time(p);
    const int w = p.write_position;
    std::array<StereoFrame, kSettledRunFrames> y, delayed_dry;
    std::array<MeterRingEntry, kSettledRunFrames> delayed_meter;
    std::array<ContourCuts, kSettledRunFrames> cuts;
    const std::span<StereoFrame> run(y.data(), static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        delayed_dry[f] = swap_dry(p, in[f], w + f);
        y[f] = gained_input(p, w + f);
    }
    process_tone_frames(p.tone, run);
    process_contour_frames(p.contour, run, cuts);
    for (int f = 0; f < count; ++f) {
        y[f] = process_dynamics_frame(p.dynamics, y[f]);
        delayed_meter[f] = swap_meter_entry(p, cuts[f], y[f], w + f);
    }
    process_colour_frames(p.colour, run);
    process_stereo_frames(p.stereo, run);
    for (int f = 0; f < count; ++f) {
        p.delayed_dry = delayed_dry[f];
        p.delayed_meter = delayed_meter[f];
        out[f] = finish_frame(p, y[f], meter);
        if (monitored) out[f] = monitor_frame(p, out[f]);
        if (watch.after_frame != nullptr) watch.after_frame(watch.context, p, first_index + static_cast<size_t>(f));
    }
}

// The frames the next run may take from the write position.
size_t run_limit(const MixbusProcessor& p) {
    const int w = p.write_position;
    if (p.glide.steps_left > 0) return static_cast<size_t>(kGlidingRunFrames - w % kGlidingRunFrames);
    return static_cast<size_t>(std::min(kSettledRunFrames, MIXBUS_LATENCY - w));
}

void process_block(MixbusProcessor& p, std::span<const StereoFrame> in, std::span<StereoFrame> out, bool meter,
                   bool monitored, FrameWatch watch) {
    VELTRANE_CHECK(out.size() >= in.size());
    size_t n = 0;
    while (n < in.size()) {
        if (!p.started) {
            out[n] = monitored ? process_monitored_frame(p, in[n]) : process_mixbus_frame(p, in[n], meter);
            if (watch.after_frame != nullptr) watch.after_frame(watch.context, p, n);
            ++n;
            continue;
        }
        const size_t count = std::min(in.size() - n, run_limit(p));
        process_run(p, in.data() + n, out.data() + n, static_cast<int>(count), meter, monitored, watch, n);
        n += count;
    }
}

}  // namespace

StereoFrame process_mixbus_frame(MixbusProcessor& p, StereoFrame frame, bool meter) {
    if (stays_silent(p, frame, meter)) return {};
    step_glide_on_time(p);
    const int w = p.write_position;
    p.delayed_dry = swap_dry(p, frame, w);
    StereoFrame y = process_tone_frame(p.tone, gained_input(p, w));
    y = process_contour_frame(p.contour, y);
    y = process_dynamics_frame(p.dynamics, y);
    p.delayed_meter = swap_meter_entry(p, contour_cuts(p.contour), y, w);
    y = process_colour_frame(p.colour, y);
    y = process_stereo_frame(p.stereo, y);
    return finish_frame(p, y, meter);
}

StereoFrame process_monitored_frame(MixbusProcessor& p, StereoFrame frame) {
    return monitor_frame(p, process_mixbus_frame(p, frame, true));
}

void process_mixbus_block(MixbusProcessor& p, std::span<const StereoFrame> in, std::span<StereoFrame> out,
                          bool meter, FrameWatch watch) {
    process_block(p, in, out, meter, false, watch);
}

void process_monitored_block(MixbusProcessor& p, std::span<const StereoFrame> in, std::span<StereoFrame> out,
                             FrameWatch watch) {
    process_block(p, in, out, true, true, watch);
}

MeterSnapshot meter_snapshot(const MixbusProcessor& p) {
    const OutputMeters& m = p.meters;
    const GainReduction reduction = current_gain_reduction(p);
    const float active = static_cast<float>(1.0 - p.bypass_weight);
    const auto cut_db = [&](int band) { return reduction_db(1.0f - p.delayed_meter.contour_cuts[band] * active); };

    MeterSnapshot s;
    s.input_peak_left = level_to_db(m.dry_peak[0]);
    s.input_peak_right = level_to_db(m.dry_peak[1]);
    s.output_peak_left = level_to_db(m.output_peak[0]);
    s.output_peak_right = level_to_db(m.output_peak[1]);
    s.true_peak = level_to_db(held_true_peak(m.true_peak));
    s.momentary = loudness_value(m.loudness.momentary);
    s.short_term = loudness_value(m.loudness.short_term);
    s.integrated = loudness_value(m.loudness.integrated);
    s.correlation = output_correlation(m);
    s.match_gain = level_to_db(p.match.gain);
    s.compressor_reduction = reduction_db(reduction.compressor);
    s.compressor_detector = level_to_db(std::sqrt(p.delayed_meter.detector_mean_square));
    s.limiter_reduction = reduction_db(reduction.limiter);
    s.contour_cut_low = cut_db(0);
    s.contour_cut_mid = cut_db(1);
    s.contour_cut_high = cut_db(2);
    return s;
}

MeterSnapshot finish_and_measure(MixbusProcessor& p) {
    flush_true_peak(p.meters);
    return meter_snapshot(p);
}

GainReduction current_gain_reduction(const MixbusProcessor& p) {
    const float active = static_cast<float>(1.0 - p.bypass_weight);
    const float limiter_gain = leaving_frame_gain(p.limiter);
    return {1.0f + (p.delayed_meter.compressor_gain - 1.0f) * active,
            1.0f + static_cast<float>(p.limiter_weight) * active * (limiter_gain - 1.0f)};
}

}  // namespace veltrane
