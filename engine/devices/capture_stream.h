#pragma once
// The capture stream of a live-input session: an input stream of the route's input device at the output
// stream's rate, whose callback pushes stereo frames into the capture ring.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "engine/api/engine_error.h"
#include "engine/devices/capture_ring.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

inline constexpr uint32_t kCaptureBufferFrames = 512;  // asked of devices that report a buffer range

// The format a capture stream runs in among a device's input formats at `rate`: accepted sample formats
// only (i16, i32, u16, f32), ordered by exactly two channels, then more than two before one, then f32,
// then fewer channels; none when no format qualifies.
std::optional<SupportedFormat> choose_capture_format(const std::vector<SupportedFormat>& formats, uint32_t rate);

// Finds the device (by exact name, or the default input), picks its format and buffer size, builds and
// starts the stream. Input when there is no such device, its formats cannot be read, both builds are
// refused or the start fails; Rate when no format takes `rate`. The cause carries the host's words.
Result<std::unique_ptr<AudioStream>, EngineFailure> open_capture_stream(AudioHost& host,
                                                                       std::shared_ptr<CaptureRing> ring,
                                                                       const std::optional<std::string>& input_name,
                                                                       uint32_t rate);

// Builds (does not start) an input stream of `format` at `rate` feeding `ring`; its error callback marks
// the ring failed. Input for a refused build or a sample format the ring does not take.
Result<std::unique_ptr<AudioStream>, EngineFailure> build_input_stream(AudioHost& host, const AudioDevice& device,
                                                                      const SupportedFormat& format, uint32_t rate,
                                                                      std::optional<uint32_t> buffer_frames,
                                                                      std::shared_ptr<CaptureRing> ring);

}  // namespace veltrane
