#include <algorithm>
#include <cmath>

#include "core/loudness/programme_loudness.h"
#include "core/loudness/true_peak_meter.h"
#include "engine/analysis/peak_histogram.h"
#include "engine/analysis/spectrum_analyser.h"
#include "engine/analysis/suggested_passages.h"
#include "engine/analysis/track_analysis.h"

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

PassShape shape_of(const Track& track) {
    PassShape shape{};
    shape.frames = track.frames();
    shape.rate = track.rate();
    shape.loudness_block = (shape.rate + 5) / 10;
    const uint64_t expected_blocks = shape.frames / shape.loudness_block;
    shape.profile_stride = std::max<uint64_t>(1, (expected_blocks + kSlots - 1) / kSlots);
    shape.hop = std::max<uint64_t>(shape.frames / 240, kSpectrumBlockFrames / 2);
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
    store_progress(progress, static_cast<float>(mapping.offset + mapping.scale * x));
    return progress.cancel_requested();
}

// Power sums of the analysis blocks, overall and per column.
class SpectrumSums {
public:
    explicit SpectrumSums(uint64_t columns) : column_sums_(columns), column_counts_(columns, 0) {}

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
        state = state * 1664525u + 1013904223u;
        const uint64_t lo = a * frames / n;
        const uint64_t hi = (a + 1) * frames / n;
        const uint64_t index = lo + (((hi - lo) * state) >> 32);
        points[a] = {samples[2 * index], samples[2 * index + 1]};
    }
}

// The result's per-slot, per-column and stereo-point arrays at their sizes, still empty.
TrackAnalysis sized_analysis(const PassShape& shape) {
    TrackAnalysis analysis;
    analysis.slot_peaks.assign(kSlots, SlotPeak{});
    analysis.slot_max.assign(kSlots, 0.0f);
    analysis.slot_rms.assign(kSlots, 0.0f);
    analysis.loudness_profile.reserve(kSlots);
    analysis.spectrum_columns.resize(shape.columns);
    analysis.stereo_points.resize(std::min<uint64_t>(shape.frames, kMaxStereoPoints));
    return analysis;
}

// What the pass gathers frame by frame, and what it makes of it once the track has been read.
class SpectrumPassGatherer {
public:
    explicit SpectrumPassGatherer(const PassShape& shape)
        : shape_(shape),
          slot_sums_(kSlots, 0.0),
          spectra_(shape.columns),
          loudness_(create_programme_loudness(shape.rate)) {
        momentary_.reserve(static_cast<size_t>(std::ceil(static_cast<double>(shape.frames) / shape.rate * 10.0)));
    }

    // Both true-peak meters, fed the track and then silent frames that move its last samples through.
    void add_true_peaks(float left, float right) {
        // fmax ignores a NaN from either meter.
        block_peak_ = std::fmax(block_peak_, push_true_peak_sample(left_peak_, left));
        block_peak_ = std::fmax(block_peak_, push_true_peak_sample(right_peak_, right));
    }

    // Frame i of the track, into its slot, the loudness, the correlation and, every hop, the spectra.
    void add_frame(const Track& track, uint64_t i, float left, float right, TrackAnalysis& analysis) {
        add_to_slot(i * kSlots / shape_.frames, left, right, analysis);
        add_loudness_frame(loudness_, left, right);
        if (loudness_.open_block.frames == 0) end_loudness_block(analysis);
        left_squares_ += static_cast<double>(left * left);
        right_squares_ += static_cast<double>(right * right);
        products_ += static_cast<double>(left * right);
        if (i % shape_.hop == 0) {
            const uint64_t column = (i / shape_.hop) * shape_.columns / shape_.blocks;
            spectra_.add(compute_spectrum_frame(analyser_, shape_.rate, track, i), column);
        }
    }

    void finish(std::span<const float> samples, TrackAnalysis& analysis) {
        spectra_.write_columns(analysis.spectrum_columns);
        analysis.average = spectra_.average();
        analysis.average.correlation =
            static_cast<float>(products_ / std::max(std::sqrt(left_squares_ * right_squares_), 1e-20));
        finish_loudness(analysis);
        pick_stereo_points(samples, analysis.stereo_points);
        for (uint64_t a = 0; a < kSlots; ++a) {
            const uint64_t slot_frames = slot_begin(a + 1, shape_.frames) - slot_begin(a, shape_.frames);
            analysis.slot_rms[a] = static_cast<float>(
                std::sqrt(slot_sums_[a] / static_cast<double>(std::max<uint64_t>(1, slot_frames))));
        }
    }

private:
    void add_to_slot(uint64_t slot, float left, float right, TrackAnalysis& analysis) {
        slot_sums_[slot] += (static_cast<double>(left) * left + static_cast<double>(right) * right) / 2.0;
        SlotPeak& peak = analysis.slot_peaks[slot];
        peak.left = std::max(peak.left, std::fabs(left));
        peak.right = std::max(peak.right, std::fabs(right));
        peak.mid = std::max(peak.mid, std::fabs((left + right) / 2.0f));
        analysis.slot_max[slot] = std::max(peak.left, peak.right);
    }

    // The frame completed a loudness block: its peak and loudness are kept, every profile stride in the
    // profile too.
    void end_loudness_block(TrackAnalysis& analysis) {
        add_peak_to_histogram(peak_histogram_, level_to_db(block_peak_));
        const float m = std::max(loudness_.momentary, -120.0f);
        if (momentary_.size() % shape_.profile_stride == 0)
            analysis.loudness_profile.push_back({m, std::max(loudness_.short_term, -120.0f)});
        momentary_.push_back(m);
        overall_peak_ = std::max(overall_peak_, block_peak_);
        block_peak_ = 0.0f;
    }

    // The peaks, the loudness figures and the suggested passages of the whole track.
    void finish_loudness(TrackAnalysis& analysis) {
        overall_peak_ = std::max(overall_peak_, block_peak_);
        analysis.true_peak = level_to_db(overall_peak_);
        analysis.typical_peak =
            static_cast<float>(typical_peak(peak_histogram_, loudness_.integrated, analysis.true_peak));
        analysis.integrated = std::max(loudness_.integrated, -120.0f);
        analysis.block_seconds = static_cast<float>(static_cast<double>(shape_.loudness_block) / shape_.rate);
        analysis.profile_step = static_cast<float>(shape_.profile_stride) * analysis.block_seconds;
        const SuggestedPassages passages =
            suggest_passages(momentary_, static_cast<double>(shape_.frames) / shape_.rate, loudness_.integrated);
        analysis.loudest_passage = passages.loudest;
        analysis.second_passage = passages.second;
    }

    PassShape shape_;
    std::vector<double> slot_sums_;
    std::vector<float> momentary_;  // every block's momentary loudness, floored at -120
    SpectrumAnalyser analyser_ = create_spectrum_analyser();
    SpectrumSums spectra_;
    ProgrammeLoudness loudness_;
    TruePeakMeter left_peak_ = create_true_peak_meter();
    TruePeakMeter right_peak_ = create_true_peak_meter();
    PeakHistogram peak_histogram_;
    float block_peak_ = 0.0f;
    float overall_peak_ = 0.0f;
    double left_squares_ = 0.0;
    double right_squares_ = 0.0;
    double products_ = 0.0;
};

}  // namespace

Result<TrackAnalysis, EngineError> run_spectrum_pass(const Track& track, ProgressReporter& progress,
                                                     PassProgressMapping mapping) {
    const PassShape shape = shape_of(track);
    const std::span<const float> samples = track.samples();
    TrackAnalysis analysis = sized_analysis(shape);
    SpectrumPassGatherer gatherer(shape);
    for (uint64_t i = 0; i < shape.frames + kTruePeakFlushFrames; ++i) {
        const bool inside = i < shape.frames;
        const float left = inside ? samples[2 * i] : 0.0f;
        const float right = inside ? samples[2 * i + 1] : 0.0f;
        gatherer.add_true_peaks(left, right);
        if (!inside) continue;
        if (i % kProgressInterval == 0 &&
            report_and_check_cancel(progress, mapping, static_cast<double>(i) / static_cast<double>(shape.frames)))
            return fail(EngineError::Cancelled);
        gatherer.add_frame(track, i, left, right, analysis);
    }
    if (report_and_check_cancel(progress, mapping, 1.0)) return fail(EngineError::Cancelled);
    gatherer.finish(samples, analysis);
    return analysis;
}

}  // namespace veltrane
