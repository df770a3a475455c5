#pragma once
// One stereo frame of the chain: two 32-bit samples.

namespace veltrane {

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;

    friend bool operator==(const StereoFrame&, const StereoFrame&) = default;
};

}  // namespace veltrane
