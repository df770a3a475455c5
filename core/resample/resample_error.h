#pragma once
// Why a sample-rate conversion failed.

#include <string>

namespace veltrane {

enum class ResampleErrorKind {
    ZeroRate,  // the source or the target rate is 0 (no text)
    Layout,    // not mono or stereo
    Other,     // output length, flushing or the resampler itself
};

struct ResampleError {
    ResampleErrorKind kind = ResampleErrorKind::Other;
    std::string text;
};

}  // namespace veltrane
