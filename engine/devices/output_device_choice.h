#pragma once
// Which output device a route names, the format its stream runs in, and the buffer size it asks for.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "engine/devices/audio_start_error.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

inline constexpr size_t kListedOutputNames = 8;  // names an unknown-device error lists

// Without a name the host's default output; with one the first listed output whose readable name equals it
// byte for byte.
Result<AudioDevice, AudioStartError> find_output_device(AudioHost& host, const std::optional<std::string>& name);

// The device's default format, unless a preferred rate differs from its rate and some supported format
// takes that rate: then the first such format with the default's channels and sample format, else the first
// such format at all, at the preferred rate.
Result<StreamFormat, AudioStartError> choose_output_config(AudioHost& host, const AudioDevice& device,
                                                           std::optional<uint32_t> preferred_rate);

// The frames per callback asked of the device: 0 becomes 512, anything else is clamped to 16..16,384 and
// then into the format's buffer range when it reports one (swapped bounds are ordered; 0..0 means none).
uint32_t output_buffer_frames(uint32_t requested, const std::optional<BufferSizeRange>& device_range);

}  // namespace veltrane
