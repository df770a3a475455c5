#include "engine/audition/mix_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/mixbus/mixbus_processor.h"
#include "engine/analysis/spectrum_analyser.h"

namespace veltrane {
namespace {

constexpr uint64_t kRingFrames = kSpectrumBlockFrames;
constexpr uint64_t kMaxSpectra = 48;
constexpr uint64_t kLatency = MIXBUS_LATENCY;
constexpr uint64_t kReportBlock = 512;
static_assert(kLatency <= kReportBlock, "the silent lead-in is one block");

// The newest output frames, for the spectra; zero where nothing was written yet.
class OutputRing {
public:
    OutputRing() : frames_(kRingFrames) {}

    void store(uint64_t index, StereoFrame frame) { frames_[index % kRingFrames] = frame; }

    // The spectrum of the block of 8,192 frames starting at ring position `start`.
    SpectrumFrame spectrum(SpectrumAnalyser& analyser, uint32_t rate, uint64_t start) const {
        SpectrumBlockSums sums;
        for (uint64_t n = 0; n < kRingFrames; ++n) {
            const StereoFrame frame = frames_[(start + n) % kRingFrames];
            load_spectrum_sample(analyser, n, frame.left, frame.right, sums);
        }
        return spectrum_frame_of_loaded_block(analyser, rate, sums);
    }

private:
    std::vector<StereoFrame> frames_;
};

// Where the block for the analysis point m (output frames taken so far) starts: the newest 8,192 frames,
// or, for an excerpt shorter than a block, the frames centred between zeros.
uint64_t block_start(uint64_t m) {
    if (m >= kRingFrames) return m % kRingFrames;
    return (kRingFrames - (kRingFrames - m) / 2) % kRingFrames;
}

void raise_peak(float& slot, float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude > slot) slot = magnitude;  // a NaN never raises it
}

}  // namespace

Result<MixReport, EngineError> analyse_track(const ComparisonSource& source, const Patch& patch,
                                             const CancelToken& cancel) {
    const uint64_t frames = source.frames;
    if (!validate_patch(patch) || frames == 0) return fail(EngineError::Invalid);

    // The processor is large; keep it off the worker's stack.
    auto processor = std::make_unique<MixbusProcessor>(create_mixbus_processor(source.rate, patch));
    SpectrumAnalyser analyser = create_spectrum_analyser();
    OutputRing ring;
    MixReport report;
    std::array<double, kToneBands> tone_sums{};
    uint64_t spectra = 0;

    const uint64_t hop = std::max<uint64_t>((frames + kMaxSpectra - 1) / kMaxSpectra, 4096);
    uint64_t next_point = std::min(frames, kRingFrames);
    const uint64_t total = frames + kLatency;
    std::array<StereoFrame, kReportBlock> input, output;
    for (uint64_t j = 0; j < total; ++j) {
        if (j % kCancelCheckFrames == 0 && cancel.cancelled()) return fail(EngineError::Cancelled);
        const bool audible = j >= kLatency;
        const uint64_t in_block = j < kLatency ? j : (j - kLatency) % kReportBlock;
        if (in_block == 0) {
            // The next block, ending where metering starts so each runs with one meter setting.
            const uint64_t count = std::min(audible ? total - j : kLatency - j, kReportBlock);
            for (uint64_t k = 0; k < count; ++k) input[k] = frame_at(source, j + k);
            process_mixbus_block(*processor, std::span(input.data(), count), std::span(output.data(), count), audible);
        }
        const StereoFrame out = output[in_block];
        if (!audible) continue;
        const uint64_t index = j - kLatency;
        float& slot = report.peaks[index * kReportPeakSlots / frames];
        raise_peak(slot, out.left);
        raise_peak(slot, out.right);
        ring.store(index, out);
        if (index + 1 == next_point) {
            const SpectrumFrame spectrum = ring.spectrum(analyser, source.rate, block_start(next_point));
            for (int t = 0; t < kToneBands; ++t) tone_sums[t] += std::pow(10.0, spectrum.tone_levels[t] / 10.0);
            ++spectra;
            next_point += hop;
        }
    }
    if (cancel.cancelled()) return fail(EngineError::Cancelled);

    report.meters = finish_and_measure(*processor);
    for (int t = 0; t < kToneBands; ++t) {
        const double mean = tone_sums[t] / static_cast<double>(spectra);
        report.tone_levels[t] = static_cast<float>(10.0 * std::log10(std::max(mean, 1e-12)));
    }
    return report;
}

}  // namespace veltrane
