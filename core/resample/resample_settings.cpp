/*
 * Builds the three libsoxr specs that convert_segment passes to soxr_create for each stream.
 */
#include "core/resample/resample_settings.h"

namespace veltrane {

soxr_quality_spec_t resample_quality() {
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ | SOXR_LINEAR_PHASE, SOXR_HI_PREC_CLOCK);
    // Set after soxr_quality_spec, which fills in the recipe's own value.
    quality.passband_end = kResamplePassband;
    return quality;
}

soxr_runtime_spec_t resample_runtime() { return soxr_runtime_spec(1); }

soxr_io_spec_t resample_io(bool planar_input) {
    // Output is interleaved even for planar input, as SegmentOutput writes through one pointer.
    soxr_io_spec_t io = soxr_io_spec(planar_input ? SOXR_FLOAT32_S : SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    io.flags |= SOXR_NO_DITHER;
    return io;
}

}  // namespace veltrane
