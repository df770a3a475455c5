/*
 * Joins the shared callback state and status to a host stream: the data callback fills device
 * buffers from the state, the error callback writes to the status, and both are handed to the host
 * when it builds the stream.
 */
#include "engine/devices/output_stream.h"

#include <span>
#include <utility>

#include "engine/devices/device_callback.h"

namespace veltrane {

Result<std::unique_ptr<AudioStream>, AudioStartError> build_output_stream(
    AudioHost& host, const AudioDevice& device, const StreamFormat& format, std::optional<uint32_t> buffer_frames,
    std::shared_ptr<OutputCallbackState> state, std::shared_ptr<OutputStatus> status) {
    // The visitor supplies the sample type that matches the run-time format, so the callback is
    // built for that type.
    OutputCallback data = visit_sample_format(format.format, [&]<typename Sample>(Sample) -> OutputCallback {
        return OutputDataCallback<Sample>(
            [state = std::move(state)](std::span<Sample> buffer) { fill_device_buffer(buffer, *state); });
    });
    StreamErrorCallback on_error = [status = std::move(status)](const StreamError& error) {
        record_output_error(*status, error);
    };
    const StreamConfig config{format.channels, format.sample_rate, buffer_frames};
    auto stream = host.build_output_stream(device, config, std::move(data), std::move(on_error));
    if (!stream.ok()) return fail(AudioStartError::stream(stream.error().message));
    return std::move(*stream);
}

}  // namespace veltrane
