#pragma once
// One block's meter values of the chain, as the views and the offline passes read them. Levels in dB are
// 20·log10 of the linear value floored at 10^−6 (−120 dB at silence); loudness values are floored at −120.

namespace veltrane {

struct MeterSnapshot {
    float input_peak_left = -120.0f;   // peak hold of the delayed dry signal, dBFS
    float input_peak_right = -120.0f;
    float output_peak_left = -120.0f;  // peak hold of the output, dBFS
    float output_peak_right = -120.0f;
    float true_peak = -120.0f;         // dBTP, the largest 4× peak of either output channel since the reset
    float momentary = -120.0f;         // LUFS of the output
    float short_term = -120.0f;
    float integrated = -120.0f;
    float correlation = 0.0f;          // −1..1
    float match_gain = 0.0f;           // dB
    float compressor_reduction = 0.0f;  // positive dB
    float compressor_detector = -120.0f;  // dB
    float limiter_reduction = 0.0f;     // positive dB
    float contour_cut_low = 0.0f;       // positive dB, bands at 85, 330 and 4400 Hz
    float contour_cut_mid = 0.0f;
    float contour_cut_high = 0.0f;
};

static_assert(sizeof(MeterSnapshot) == 16 * sizeof(float));

}  // namespace veltrane
