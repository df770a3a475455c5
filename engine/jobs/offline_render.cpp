/*
 * Pushes a whole track through a newly created mix-bus processor and uses the output in three
 * ways: collected in memory, streamed to a WAV file in pieces, or only metered while Gain is moved
 * towards a loudness target. All three go through run_chain, which feeds the input plus a tail of
 * silence and hands each output frame to a callback. The callback skips the first kRenderLatency
 * outputs, stores progress, looks for a cancel and ends the run by answering false. Only after a
 * complete run is finish_and_measure called for the final meters, so a stopped run never yields a
 * measurement.
 */
#include "engine/jobs/offline_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>

#include "core/audio/wav/wav_stream_writer.h"
#include "core/mixbus/mixbus_processor.h"

namespace veltrane {
namespace {

constexpr std::size_t kProgressStride = 4096;
constexpr std::size_t kRenderLatency = MIXBUS_LATENCY;

constexpr std::size_t kChainBlock = 512;

// Hands each frame of a block to `visit` as the chain finishes it, until `visit` first answers false.
template <typename Visit>
struct BlockVisit {
    Visit* visit;
    const StereoFrame* output;
    std::size_t first;
    bool stopped = false;

    static void after_frame(void* context, const MixbusProcessor&, std::size_t k) {
        auto& self = *static_cast<BlockVisit*>(context);
        // The hook returns nothing, so it cannot end the block: the remaining frames are still
        // processed, but `visit` is not called again, and run_chain acts on the flag once the
        // block is done.
        if (!self.stopped && !(*self.visit)(self.first + k, self.output[k])) self.stopped = true;
    }
};

// Feeds the track and then the chain's latency of silence through the processor, metering from the first
// output that lines up with the input. `visit(i, output)` sees every frame index after its frame is
// processed, with the processor's meters as they stand after it, and answers false to stop; the answer is
// whether the run went to the end.
template <typename Visit>
bool run_chain(MixbusProcessor& processor, const Track& track, Visit&& visit) {
    const std::span<const float> samples = track.samples();
    const std::size_t frames = track.frames();
    const std::size_t total = frames + kRenderLatency;
    std::array<StereoFrame, kChainBlock> input, output;
    for (std::size_t i = 0; i < total;) {
        // Blocks end where metering starts, so each runs with one meter setting.
        const std::size_t limit = i < kRenderLatency ? kRenderLatency : total;
        // With a latency of 700 frames, for example, the blocks would be 512 and 188 frames, then
        // 512 at a time from frame 700 on.
        const std::size_t count = std::min(limit - i, kChainBlock);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t j = i + k;
            // Output i belongs to input i - kRenderLatency, so the silence after the last real
            // frame pushes out what the chain still holds back. Without it the end of the track
            // would be lost.
            input[k] = j < frames ? StereoFrame{samples[2 * j], samples[2 * j + 1]} : StereoFrame{};
        }
        BlockVisit<std::remove_reference_t<Visit>> block{&visit, output.data(), i};
        process_mixbus_block(processor, std::span(input.data(), count), std::span(output.data(), count),
                             i >= kRenderLatency, {BlockVisit<std::remove_reference_t<Visit>>::after_frame, &block});
        if (block.stopped) return false;
        i += count;
    }
    return true;
}

// Stores the fraction and answers whether the job may go on.
bool report(ProgressReporter& progress, double fraction) {
    // The fraction is stored even when a cancel is pending. The cap keeps a rounded value from
    // passing 1.
    store_progress(progress, static_cast<float>(std::min(fraction, 1.0)));
    return !progress.cancel_requested();
}

// A null `progress` means no reports and no way to cancel, which is how render_for_acceptance
// shares this code.
Result<RenderedTrack, EngineError> render(const Track& track, const Patch& patch, ProgressReporter* progress) {
    if (!validate_patch(patch)) return fail(EngineError::Invalid);
    MixbusProcessor processor = create_mixbus_processor(track.rate(), patch);
    std::vector<float> output;
    try {
        // The output has exactly as many samples as the input, since the skipped latency equals
        // the added tail. Reserving it all here means that push_back never has to grow the vector,
        // and that a lack of memory shows before any processing.
        output.reserve(track.samples().size());
    } catch (const std::bad_alloc&) {
        return fail(EngineError::TooLarge);
    }
    const double total = static_cast<double>(track.frames() + kRenderLatency);
    const bool finished = run_chain(processor, track, [&](std::size_t i, StereoFrame out) {
        if (progress != nullptr && i % kProgressStride == 0 && !report(*progress, i / total * 0.88)) return false;
        if (i >= kRenderLatency) {
            output.push_back(out.left);
            output.push_back(out.right);
        }
        return true;
    });
    // The second report runs only after a complete run. It stores the full 0.88, which the
    // callback never quite reaches, and catches a cancel made since the last stride.
    if (!finished || (progress != nullptr && !report(*progress, 0.88))) return fail(EngineError::Cancelled);
    const MeterSnapshot snapshot = finish_and_measure(processor);
    auto rendered = track_from_interleaved(track.rate(), std::move(output));
    if (!rendered) return fail(rendered.error());
    return RenderedTrack{std::move(rendered).value(), snapshot};
}

// Where a piece of the export goes, until the first failure, which it keeps.
class PieceWriter {
public:
    // The piece counts floats, two for each frame: 2 * 16,384 = 32,768. clear() keeps the
    // capacity, so the same memory serves every piece.
    explicit PieceWriter(WavStreamWriter& writer) : writer_(writer) { piece_.reserve(2 * kExportPieceFrames); }

    bool add(StereoFrame frame) {
        // Tested before the frame joins the piece, so a NaN or infinity is never handed to the
        // writer.
        if (!std::isfinite(frame.left) || !std::isfinite(frame.right)) {
            failure_ = ExportFailure{EngineError::Invalid, {}};
            return false;
        }
        piece_.push_back(frame.left);
        piece_.push_back(frame.right);
        return piece_.size() < piece_.capacity() || flush();
    }

    // Also called once after the run for the last, partly filled piece, which is empty when the
    // final frame has just completed one.
    bool flush() {
        auto written = writer_.append(piece_);
        piece_.clear();
        if (!written) failure_ = ExportFailure{EngineError::Write, std::move(written.error().message)};
        return written.ok();
    }

    std::optional<ExportFailure>& failure() { return failure_; }

private:
    WavStreamWriter& writer_;
    std::vector<float> piece_;
    std::optional<ExportFailure> failure_;
};

}  // namespace

Result<MeterSnapshot, ExportFailure> export_track_to_wav(const Track& track, const Patch& patch, const std::string& path,
                                                         WavFormat format, ProgressReporter& progress) {
    if (!validate_patch(patch)) return fail(ExportFailure{EngineError::Invalid, {}});
    WavStreamWriter writer(format, 2);
    if (auto begun = writer.begin(path, track.rate(), track.frames()); !begun) {
        // InvalidInput without a system error code is taken as the writer's own refusal of the
        // length. The same kind with a code counts as a failed write.
        const bool too_long = begun.error().kind == IoErrorKind::InvalidInput && begun.error().os_error == 0;
        return fail(ExportFailure{too_long ? EngineError::TooLarge : EngineError::Write, begun.error().message});
    }
    MixbusProcessor processor = create_mixbus_processor(track.rate(), patch);
    PieceWriter pieces(writer);
    const double total = static_cast<double>(track.frames() + kRenderLatency);
    bool cancelled = false;
    const bool finished = run_chain(processor, track, [&](std::size_t i, StereoFrame out) {
        // A cancel and a failed piece both end the run with false, so the flag tells them apart
        // afterwards.
        if (i % kProgressStride == 0 && !report(progress, i / total)) {
            cancelled = true;
            return false;
        }
        // Latency frames never reach the pieces, so the number of frames written equals the
        // track.frames() announced to begin().
        return i < kRenderLatency || pieces.add(out);
    });
    if (finished && !pieces.flush()) return fail(std::move(*pieces.failure()));
    if (pieces.failure()) return fail(std::move(*pieces.failure()));
    // The last look for a cancel comes before writer.finish(), so a cancelled export is never
    // completed.
    if (cancelled || !report(progress, 1.0)) return fail(ExportFailure{EngineError::Cancelled, {}});
    const MeterSnapshot snapshot = finish_and_measure(processor);
    if (auto done = writer.finish(); !done) return fail(ExportFailure{EngineError::Write, done.error().message});
    return snapshot;
}

Result<RenderedTrack, EngineError> render_track_offline(const Track& track, const Patch& patch,
                                                        ProgressReporter& progress) {
    return render(track, patch, &progress);
}

Result<RenderedTrack, EngineError> render_for_acceptance(const Track& track, const Patch& patch) {
    return render(track, patch, nullptr);
}

Result<LevelAdjustment, EngineFailure> adjust_level_to_target(const Track& track, Patch patch, float target,
                                                              ProgressReporter& progress) {
    // The comparisons are written as negated "in range" tests so that a NaN target or Amount is
    // refused too. The lower bound on Amount also keeps the factor 100 / amount below at 10 or
    // less.
    if (!validate_patch(patch) || !(target >= -32.0f && target <= -6.0f) ||
        patch_value(patch, ParamId::Bypass) != 0.0f || !(patch_value(patch, ParamId::Amount) >= 10.0f)) {
        return fail(EngineFailure{EngineError::Invalid,
                                  "the level is adjusted to a target of -32 to -6 LUFS, with Bypass off and Amount at "
                                  "10 % or more"});
    }
    set_patch_value(patch, ParamId::LimiterEnabled, 1.0f);
    const float start_gain = patch_value(patch, ParamId::Gain);
    const float amount = patch_value(patch, ParamId::Amount);

    // 100 ms loudness blocks; the profile stride keeps it at about 768 points.
    const std::size_t frames = track.frames();
    // Rounds to the nearest frame: 44,100 Hz gives 4,410 and 11,025 Hz gives 1,103.
    const std::size_t block = (track.rate() + 5) / 10;
    const std::size_t blocks = frames / block;
    // Five minutes at 48,000 Hz make 3,000 blocks; (3000 + 767) / 768 is 4, so a point is taken
    // every 4 blocks, 750 in all. The lower bound of 1 serves tracks shorter than one block.
    const std::size_t stride = block * std::max<std::size_t>((blocks + 767) / 768, 1);
    // The index at which the first full block of metered output has been processed.
    const std::size_t first_point = block + kRenderLatency - 1;
    const double total = static_cast<double>(frames + kRenderLatency);

    std::optional<LevelAdjustment> best;
    float best_distance = std::numeric_limits<float>::infinity();
    for (int pass = 0; pass < 4; ++pass) {
        MixbusProcessor processor = create_mixbus_processor(track.rate(), patch);
        std::vector<LoudnessPoint> profile;
        profile.reserve(blocks / (stride / block) + 1);
        const bool finished = run_chain(processor, track, [&](std::size_t i, StereoFrame) {
            // Each pass owns a quarter of the bar: halfway through the second pass is (1 + 0.5) *
            // 0.25 = 0.375.
            if (i % kProgressStride == 0 && !report(progress, (pass + i / total) * 0.25)) return false;
            if (i >= first_point && (i - first_point) % stride == 0) {
                const MeterSnapshot now = meter_snapshot(processor);
                profile.push_back({std::max(now.momentary, -120.0f), std::max(now.short_term, -120.0f)});
            }
            return true;
        });
        if (!finished) return fail(EngineFailure{EngineError::Cancelled, {}});
        const MeterSnapshot snapshot = finish_and_measure(processor);
        // Also true for NaN. It is tested on every pass, so a later pass can still fail the job.
        if (!(snapshot.integrated > -70.0f)) {
            return fail(EngineFailure{EngineError::Invalid, "the processed mix measures -70 LUFS or less: too quiet to "
                                                            "measure a level"});
        }

        const float distance = std::fabs(target - snapshot.integrated);
        // A pass that comes no closer than the best one ends the search and is thrown away.
        if (!(distance < best_distance)) break;
        best_distance = distance;
        // The patch is copied before Gain is changed below, so the result holds the Gain that was
        // measured, not the next guess.
        best = LevelAdjustment{snapshot, std::move(profile), target, patch};

        const float gain = patch_value(patch, ParamId::Gain);
        // The missing loudness is scaled up as if only Amount percent of a Gain change reached the
        // output. At -17 for a target of -14 with Amount 50, Gain rises by 3 * 100 / 50 = 6; with
        // Amount 30 it would be 10, which the cap of 9 above the starting Gain limits. The cap
        // counts from the start, not from the previous pass.
        float next = std::min(gain + (target - snapshot.integrated) * 100.0f / amount, start_gain + 9.0f);
        if (std::isnan(next)) next = start_gain + 9.0f;
        next = std::isfinite(next) ? std::clamp(next, -12.0f, 18.0f) : 0.0f;
        set_patch_value(patch, ParamId::Gain, next);
        // Stops when close enough or when Gain would hardly move, as when it already sits at a
        // limit of the clamp and the target is still out of reach.
        if (distance < 0.12f || std::fabs(next - gain) < 0.01f) break;
    }
    if (!report(progress, 1.0)) return fail(EngineFailure{EngineError::Cancelled, {}});
    return std::move(*best);
}

}  // namespace veltrane
