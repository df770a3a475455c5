#pragma once
// What the decoding library's demuxers state about a track before anything is decoded.

extern "C" {
#include <libavformat/avformat.h>
}

#include "core/audio/decode/decode_checks.h"

namespace veltrane {

// The rate, channel count, total frames and largest packet a track declares, each only when the container
// states it. FLAC's demuxer keeps these in the STREAMINFO block it hands over as codec extradata and leaves
// the rate and channels of the codec parameters at zero; the MP3 demuxer states only a duration (from the
// Xing/Info header, in a 1/14,112,000 s time base) until the first frame's header has been parsed. The total
// is the stream's duration in frames of the declared rate.
DeclaredParameters declared_parameters(const AVStream& stream);

// Whether the track's rate is left to the parser of its first frame, so that the first packet has to be read
// before the declared parameters are complete.
bool rate_needs_first_packet(const AVStream& stream);

}  // namespace veltrane
