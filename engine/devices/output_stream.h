#pragma once
// Builds the output stream whose data callback is the device adaptor over the renderer. The stream's
// callbacks hold the only share of the callback state, so dropping the stream (after its callback thread
// has ended) frees the renderer, the live-input reader and the track on the dropping thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/result.h"
#include "engine/devices/audio_start_error.h"
#include "engine/devices/output_callback_state.h"
#include "engine/devices/output_status.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

// Not started. `buffer_frames` none asks for the host's default size. A refusal carries the host's text
// as a stream error.
Result<std::unique_ptr<AudioStream>, AudioStartError> build_output_stream(
    AudioHost& host, const AudioDevice& device, const StreamFormat& format, std::optional<uint32_t> buffer_frames,
    std::shared_ptr<OutputCallbackState> state, std::shared_ptr<OutputStatus> status);

}  // namespace veltrane
