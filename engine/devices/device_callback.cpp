/*
 * Fills one interleaved device buffer per call, chunk by chunk, through the planar left and right
 * scratch in the callback state. For live input the reader writes the scratch first, then the
 * renderer is given the same spans, and the result is converted and interleaved into the device's
 * samples. The scratch vectors are not resized here, so they must have their size before the first
 * call; without any, the buffer gets silence.
 */
#include "engine/devices/device_callback.h"

#include <algorithm>
#include <utility>

#include "core/audio/device_sample.h"
#include "platform/threads/audio_thread_priority.h"

namespace veltrane {

template <typename Sample>
void fill_device_buffer(std::span<Sample> buffer, OutputCallbackState& state) {
    // The exchange empties the request, so later calls skip the promotion; doing it first lets the
    // first block be rendered after the attempt.
    if (const std::optional<PriorityRequest> request = std::exchange(state.priority_request, std::nullopt)) {
        raise_audio_thread_priority(request->buffer_frames, request->sample_rate);
    }
    // A channel count of 0 would otherwise divide by zero here and below.
    const std::size_t channels = std::max<uint32_t>(state.channels, 1);
    // The reader derives its target latency from this value, so it is stored before any block is
    // read. A stereo buffer of 1024 samples stores 512 frames.
    if (state.live_input) state.live_input->requested_latency = buffer.size() / channels;
    // The smallest of the three keeps the spans below inside both vectors. A capacity of 0 has to
    // leave early, because the loop would then advance by 0 and never end.
    const std::size_t capacity = std::min({state.left.size(), state.right.size(), std::size_t{state.buffer_frames}});
    if (capacity == 0) {
        std::fill(buffer.begin(), buffer.end(), device_silence<Sample>());
        return;
    }

    // With two channels and a capacity of 256, a buffer of 1200 samples is split into 512, 512 and
    // 176 samples, that is 256, 256 and 88 frames.
    const std::size_t chunk_samples = channels * capacity;
    for (std::size_t offset = 0; offset < buffer.size(); offset += chunk_samples) {
        const std::span<Sample> chunk = buffer.subspan(offset, std::min(chunk_samples, buffer.size() - offset));
        const std::size_t frames = chunk.size() / channels;
        const std::span<float> left = std::span(state.left).first(frames);
        const std::span<float> right = std::span(state.right).first(frames);
        // A chunk shorter than one frame has nothing to render and goes straight to the silence
        // fill.
        if (frames >= 1) {
            if (state.live_input) read_capture_block(*state.live_input, left, right);
            render_block(*state.renderer, left, right);
        }

        for (std::size_t i = 0; i < frames; ++i) {
            Sample* frame = chunk.data() + i * channels;
            if (channels < 2) {
                frame[0] = to_device_sample<Sample>(device_safe((left[i] + right[i]) * 0.5f));
                continue;
            }
            frame[0] = to_device_sample<Sample>(device_safe(left[i]));
            frame[1] = to_device_sample<Sample>(device_safe(right[i]));
            std::fill(frame + 2, frame + channels, to_device_sample<Sample>(0.0f));
        }
        // A trailing partial frame plays silence.
        std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(frames * channels), chunk.end(),
                  device_silence<Sample>());
    }
}

// The template body lives in this source file, so each sample type needs an instantiation here; a
// type without one fails at link time.
template void fill_device_buffer<int8_t>(std::span<int8_t>, OutputCallbackState&);
template void fill_device_buffer<int16_t>(std::span<int16_t>, OutputCallbackState&);
template void fill_device_buffer<int32_t>(std::span<int32_t>, OutputCallbackState&);
template void fill_device_buffer<int64_t>(std::span<int64_t>, OutputCallbackState&);
template void fill_device_buffer<uint8_t>(std::span<uint8_t>, OutputCallbackState&);
template void fill_device_buffer<uint16_t>(std::span<uint16_t>, OutputCallbackState&);
template void fill_device_buffer<uint32_t>(std::span<uint32_t>, OutputCallbackState&);
template void fill_device_buffer<uint64_t>(std::span<uint64_t>, OutputCallbackState&);
template void fill_device_buffer<float>(std::span<float>, OutputCallbackState&);
template void fill_device_buffer<double>(std::span<double>, OutputCallbackState&);

}  // namespace veltrane
