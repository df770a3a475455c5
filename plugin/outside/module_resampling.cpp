// The module's sample-rate conversion, in place of the converter the programs link (libsoxr beneath it). Only
// the studio's output to an audio device converts a track, and the hosted studio opens no device: its reference
// tracks are analysed at their own rate and the host's audio never passes through here. So the module carries no
// converter, and a call fails as the devices do, rather than loading the host's copy of libsoxr.
#include "core/resample/convert_sample_rate.h"

namespace veltrane {

Result<ResampledAudio, ResampleError> convert_sample_rate(const ResampleSource&, std::uint32_t) {
    return fail(ResampleError{ResampleErrorKind::Other, "the plug-in converts no sample rates"});
}

}  // namespace veltrane
