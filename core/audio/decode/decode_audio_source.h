#pragma once
// Decodes one audio file (WAV, AIFF and AIFC, FLAC, MP3, Ogg Vorbis, AAC or ALAC in MP4) into interleaved
// 32-bit float, refusing anything that exceeds the limits before the memory is spent.

#include <string>

#include "core/audio/decode/decode_error.h"
#include "base/result.h"
#include "core/audio/audio_buffer.h"

namespace veltrane {

// Runs to completion on the calling thread and reads the whole file. The result is interleaved, Mono for
// one channel, Stereo for two and Multi otherwise, at the decoded sample rate. Encoder delay and padding
// are kept: nothing is trimmed.
Result<AudioBuffer, DecodeError> decode_audio_source(const std::string& path, const DecodeLimits& limits);

}  // namespace veltrane
