#pragma once
// Where Tracks come from besides memory: an audio file on disk, and the conversion of a Track to the rate
// of the output device.

#include <cstdint>
#include <string>

#include "core/audio/decode/decode_error.h"
#include "engine/tracks/track.h"

namespace veltrane {

// What the engine accepts from an audio file: at most 1 GiB encoded, stereo, an hour and the Track limits.
DecodeLimits track_decode_limits();

// Decodes the file under track_decode_limits(). A limit or a failed allocation → TooLarge; any other
// decoding failure → Decode; either with the decoder's description as the cause.
Result<SharedTrack, EngineFailure> load_audio_track(const std::string& path);

// The same shared Track when the rates are equal. A result beyond kMaxTrackFrames → TooLarge (checked
// before converting); a failed conversion → Rate.
Result<SharedTrack, EngineError> resample_track_to_device_rate(const SharedTrack& track, uint32_t device_rate);

}  // namespace veltrane
