/*
 * Measures a whole track in one walk over its frames, gathering peaks, loudness, stereo sums and
 * spectra side by side, and works out the figures that need totals once the walk is done. The
 * sizes of the run are fixed beforehand by shape_of, and the loop's indexing relies on them.
 * Spectral levels are summed as power and turned back into decibels at the end. Progress is stored
 * and cancellation checked at intervals and once after the loop; a cancelled run returns an error
 * and no partial analysis.
 */
#include <algorithm>
#include <cmath>

#include "core/loudness/programme_loudness.h"
#include "core/loudness/true_peak_meter.h"
#include "engine/service/peak_histogram.h"
#include "engine/service/spectrum_analyser.h"
#include "engine/service/suggested_passages.h"
#include "engine/service/track_analysis.h"

namespace veltrane {
namespace {

constexpr uint64_t kProgressInterval = 8192;
constexpr uint64_t kTruePeakFlushFrames = 24;  // silent frames that move the last samples through the meters
constexpr uint64_t kSlots = kOverviewSlots;

// The fixed-size choices of one run.
struct PassShape {
    uint64_t frames;          // F
    uint32_t rate;
    uint64_t loudness_block;  // frames per 100 ms loudness block
    uint64_t profile_stride;  // loudness blocks per profile entry, so that at most 768 entries result
    uint64_t hop;             // frames between analysis blocks: at most about 241 spectra per track
    uint64_t blocks;          // analysis blocks
    uint64_t columns;         // spectrum columns
};

// For three minutes at 48 kHz (8,640,000 frames) a loudness block is 4,800 frames and 1,800 blocks
// are expected, so every third one enters the profile, 600 entries in all. The hop is 36,000
// frames, unless half a spectrum block is longer, which gives 240 analysis blocks.
PassShape shape_of(const Track& track) {
    PassShape shape{};
    shape.frames = track.frames();
    shape.rate = track.rate();
    shape.loudness_block = (shape.rate + 5) / 10;
    const uint64_t expected_blocks = shape.frames / shape.loudness_block;
    // Rounded up to keep the limit: 769 blocks give a stride of 2 and 385 entries, where rounding
    // down would give 769.
    shape.profile_stride = std::max<uint64_t>(1, (expected_blocks + kSlots - 1) / kSlots);
    shape.hop = std::max<uint64_t>(shape.frames / 240, kSpectrumBlockFrames / 2);
    // Rounding up counts the frames below F that are multiples of the hop, which is how often the
    // main loop adds a spectrum; the column index depends on the two agreeing.
    shape.blocks = (shape.frames + shape.hop - 1) / shape.hop;
    shape.columns = std::min<uint64_t>(shape.blocks, kMaxSpectrumColumns);
    return shape;
}

// First frame of overview slot a: ceil(a·F / 768).
uint64_t slot_begin(uint64_t slot, uint64_t frames) { return (slot * frames + kSlots - 1) / kSlots; }

double power_of_db(float db) { return std::pow(10.0, static_cast<double>(db) / 10.0); }
float db_of_power(double power) { return static_cast<float>(10.0 * std::log10(power)); }

// Stores the job progress for pass progress x and answers whether the job has been cancelled.
bool report_and_check_cancel(ProgressReporter& progress, PassProgressMapping mapping, double x) {
    // The mapping places this pass within a larger job: with offset 0.5 and scale 0.25, halfway
    // through the pass is stored as 0.625.
    store_progress(progress, static_cast<float>(mapping.offset + mapping.scale * x));
    return progress.cancel_requested();
}

// Power sums of the analysis blocks, overall and per column.
class SpectrumSums {
public:
    explicit SpectrumSums(uint64_t columns) : column_sums_(columns), column_counts_(columns, 0) {}

    // Band energies are linear and add up directly; tone levels and spectrum points are in
    // decibels and go through power first. Averaging 0 dB and −10 dB this way gives 0.55, or about
    // −2.6 dB, where averaging the decibels would give −5.
    void add(const SpectrumFrame& frame, uint64_t column) {
        for (int b = 0; b < kSpectrumBands; ++b) {
            BandEnergy& sum = band_sums_[static_cast<size_t>(b)];
            const BandEnergy& band = frame.bands[static_cast<size_t>(b)];
            sum.left += band.left;
            sum.right += band.right;
            sum.cross += band.cross;
        }
        for (int t = 0; t < kToneBands; ++t)
            tone_sums_[static_cast<size_t>(t)] += power_of_db(frame.tone_levels[static_cast<size_t>(t)]);
        std::array<double, kSpectrumPoints>& column_sum = column_sums_[column];
        for (int j = 0; j < kSpectrumPoints; ++j) {
            const double q = power_of_db(frame.spectrum[static_cast<size_t>(j)]);
            spectrum_sums_[static_cast<size_t>(j)] += q;
            column_sum[static_cast<size_t>(j)] += q;
        }
        ++column_counts_[column];
        ++blocks_;
    }

    // One column per column sum; each has at least one block, as there are never more columns than blocks.
    void write_columns(std::vector<SpectrumColumn>& out) const {
        // `out` must already have the column count given to the constructor, since its size bounds
        // the reads from the sums.
        for (size_t c = 0; c < out.size(); ++c) {
            for (int j = 0; j < kSpectrumPoints; ++j) {
                out[c][static_cast<size_t>(j)] =
                    db_of_power(column_sums_[c][static_cast<size_t>(j)] / static_cast<double>(column_counts_[c]));
            }
        }
    }

    // The mean frame; its correlation is left for the caller, who has it over the whole track.
    SpectrumFrame average() const {
        SpectrumFrame frame;
        const double blocks = static_cast<double>(blocks_);
        const float scale = static_cast<float>(1.0 / blocks);
        for (int b = 0; b < kSpectrumBands; ++b) {
            const BandEnergy& sum = band_sums_[static_cast<size_t>(b)];
            frame.bands[static_cast<size_t>(b)] = {sum.left * scale, sum.right * scale, sum.cross * scale};
        }
        for (int t = 0; t < kToneBands; ++t)
            frame.tone_levels[static_cast<size_t>(t)] = db_of_power(tone_sums_[static_cast<size_t>(t)] / blocks);
        for (int j = 0; j < kSpectrumPoints; ++j)
            frame.spectrum[static_cast<size_t>(j)] = db_of_power(spectrum_sums_[static_cast<size_t>(j)] / blocks);
        return frame;
    }

private:
    std::array<BandEnergy, kSpectrumBands> band_sums_{};
    std::array<double, kToneBands> tone_sums_{};
    std::array<double, kSpectrumPoints> spectrum_sums_{};
    std::vector<std::array<double, kSpectrumPoints>> column_sums_;
    // 16 bits are plenty, as a whole track has at most about 241 blocks.
    std::vector<uint16_t> column_counts_;
    uint64_t blocks_ = 0;
};

// Fills `points` with one frame from each of as many equal stretches of the track, picked by a fixed-seed
// generator so that the same track always gives the same points.
void pick_stereo_points(std::span<const float> samples, std::vector<StereoPoint>& points) {
    const uint64_t frames = samples.size() / 2;
    const uint64_t n = points.size();
    uint32_t state = 0x71EB024Fu;
    for (uint64_t a = 0; a < n; ++a) {
        // The unsigned overflow is intended: the generator works modulo 2^32.
        state = state * 1664525u + 1013904223u;
        const uint64_t lo = a * frames / n;
        const uint64_t hi = (a + 1) * frames / n;
        // Treats state / 2^32 as a fraction below 1, so the index stays under hi: in a stretch of
        // 10 frames a state of 2^31 picks lo + 5.
        const uint64_t index = lo + (((hi - lo) * state) >> 32);
        points[a] = {samples[2 * index], samples[2 * index + 1]};
    }
}

}  // namespace

Result<TrackAnalysis, EngineError> run_spectrum_pass(const Track& track, ProgressReporter& progress,
                                                     PassProgressMapping mapping) {
    const PassShape shape = shape_of(track);
    const uint64_t frames = shape.frames;
    const std::span<const float> samples = track.samples();

    TrackAnalysis analysis;
    analysis.slot_peaks.assign(kSlots, SlotPeak{});
    analysis.slot_max.assign(kSlots, 0.0f);
    analysis.slot_rms.assign(kSlots, 0.0f);
    analysis.loudness_profile.reserve(kSlots);
    analysis.spectrum_columns.resize(shape.columns);
    // No more points than frames, so that each stretch in pick_stereo_points holds at least one
    // frame.
    analysis.stereo_points.resize(std::min<uint64_t>(frames, kMaxStereoPoints));
    std::vector<double> slot_sums(kSlots, 0.0);
    std::vector<float> momentary;
    momentary.reserve(static_cast<size_t>(std::ceil(static_cast<double>(frames) / shape.rate * 10.0)));

    SpectrumAnalyser analyser = create_spectrum_analyser();
    SpectrumSums spectra(shape.columns);
    ProgrammeLoudness loudness = create_programme_loudness(shape.rate);
    TruePeakMeter left_peak = create_true_peak_meter();
    TruePeakMeter right_peak = create_true_peak_meter();
    PeakHistogram peak_histogram;
    float block_peak = 0.0f;
    float overall_peak = 0.0f;
    double left_squares = 0.0, right_squares = 0.0, products = 0.0;

    for (uint64_t i = 0; i < frames + kTruePeakFlushFrames; ++i) {
        const bool inside = i < frames;
        const float left = inside ? samples[2 * i] : 0.0f;
        const float right = inside ? samples[2 * i + 1] : 0.0f;
        // fmax ignores a NaN from either meter.
        block_peak = std::fmax(block_peak, push_true_peak_sample(left_peak, left));
        block_peak = std::fmax(block_peak, push_true_peak_sample(right_peak, right));
        // The flush frames feed the true-peak meters alone; counted elsewhere they would change
        // the loudness and index past the last slot.
        if (!inside) continue;

        if (i % kProgressInterval == 0 &&
            report_and_check_cancel(progress, mapping, static_cast<double>(i) / static_cast<double>(frames)))
            return fail(EngineError::Cancelled);

        const uint64_t slot = i * kSlots / frames;
        slot_sums[slot] += (static_cast<double>(left) * left + static_cast<double>(right) * right) / 2.0;
        SlotPeak& peak = analysis.slot_peaks[slot];
        peak.left = std::max(peak.left, std::fabs(left));
        peak.right = std::max(peak.right, std::fabs(right));
        peak.mid = std::max(peak.mid, std::fabs((left + right) / 2.0f));
        analysis.slot_max[slot] = std::max(peak.left, peak.right);

        add_loudness_frame(loudness, left, right);
        if (loudness.open_block.frames == 0) {  // the frame completed a loudness block
            add_peak_to_histogram(peak_histogram, level_to_db(block_peak));
            const float m = std::max(loudness.momentary, -120.0f);
            // Tested before the push, so the size is this block's index and the first block is
            // recorded; a stride of 3 keeps blocks 0, 3, 6 and so on.
            if (momentary.size() % shape.profile_stride == 0)
                analysis.loudness_profile.push_back({m, std::max(loudness.short_term, -120.0f)});
            momentary.push_back(m);
            overall_peak = std::max(overall_peak, block_peak);
            block_peak = 0.0f;
        }

        left_squares += static_cast<double>(left * left);
        right_squares += static_cast<double>(right * right);
        products += static_cast<double>(left * right);

        if (i % shape.hop == 0) {
            // Spreads the blocks evenly over the columns: with 240 blocks and 60 columns, block
            // 239 goes to column 59, the last.
            const uint64_t column = (i / shape.hop) * shape.columns / shape.blocks;
            spectra.add(compute_spectrum_frame(analyser, shape.rate, track, i), column);
        }
    }
    // Catches a cancel that came after the last interval, before the closing work begins.
    if (report_and_check_cancel(progress, mapping, 1.0)) return fail(EngineError::Cancelled);

    spectra.write_columns(analysis.spectrum_columns);
    analysis.average = spectra.average();
    // Identical channels give 1 and opposite ones −1. The lower bound on the divisor makes a
    // silent track 0 instead of 0 / 0.
    analysis.average.correlation =
        static_cast<float>(products / std::max(std::sqrt(left_squares * right_squares), 1e-20));

    // Frames after the last full loudness block, and the flush, have left their peak only in
    // block_peak.
    overall_peak = std::max(overall_peak, block_peak);
    analysis.true_peak = level_to_db(overall_peak);
    analysis.typical_peak =
        static_cast<float>(typical_peak(peak_histogram, loudness.integrated, analysis.true_peak));
    analysis.integrated = std::max(loudness.integrated, -120.0f);
    // Uses the rounded block length: at 11,025 Hz a block is 1,103 frames, slightly over 100 ms.
    analysis.block_seconds = static_cast<float>(static_cast<double>(shape.loudness_block) / shape.rate);
    analysis.profile_step = static_cast<float>(shape.profile_stride) * analysis.block_seconds;

    // Takes the momentary value of each block, not the thinned profile, and the integrated
    // loudness before its floor at −120.
    const SuggestedPassages passages =
        suggest_passages(momentary, static_cast<double>(frames) / shape.rate, loudness.integrated);
    analysis.loudest_passage = passages.loudest;
    analysis.second_passage = passages.second;

    pick_stereo_points(samples, analysis.stereo_points);
    for (uint64_t a = 0; a < kSlots; ++a) {
        // Slot bounds round up to match i · 768 / F in the loop: with 1,000 frames, slot 0 holds
        // frames 0 and 1 and slot 1 begins at 2. Tracks shorter than 768 frames leave some slots
        // empty; dividing by at least 1 gives those an RMS of 0.
        const uint64_t slot_frames = slot_begin(a + 1, frames) - slot_begin(a, frames);
        analysis.slot_rms[a] =
            static_cast<float>(std::sqrt(slot_sums[a] / static_cast<double>(std::max<uint64_t>(1, slot_frames))));
    }
    return analysis;
}

}  // namespace veltrane
