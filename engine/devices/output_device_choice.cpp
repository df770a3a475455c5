/*
 * Settles the three choices needed before an output stream is built: the device, its format and
 * its buffer size. Device and format come from queries to the host, and only a missing device or
 * an unreadable device list or default format is an error; when a preferred rate cannot be met,
 * the default format is used instead. The buffer size is pure arithmetic on the request and the
 * range.
 */
#include "engine/devices/output_device_choice.h"

#include <algorithm>

namespace veltrane {

Result<AudioDevice, AudioStartError> find_output_device(AudioHost& host, const std::optional<std::string>& name) {
    if (!name) {
        std::optional<AudioDevice> device = host.default_output_device();
        if (!device) return fail(AudioStartError::device("no default output device available"));
        return *device;
    }
    auto devices = host.output_devices();
    if (!devices.ok()) {
        return fail(AudioStartError::device("could not enumerate output devices: " + devices.error().message));
    }
    std::string seen;
    size_t seen_count = 0;
    for (const AudioDevice& device : *devices) {
        auto device_name = host.device_name(device);
        // A device with an unreadable name can neither match nor appear in the error text.
        if (!device_name.ok()) continue;
        if (*device_name == *name) return device;
        // The limit shortens only the message; the search goes on, so the ninth device can still
        // match.
        if (seen_count < kListedOutputNames) {
            seen += (seen_count == 0 ? "" : ", ") + *device_name;
            ++seen_count;
        }
    }
    std::string message = "output device not found: " + *name;
    if (seen_count > 0) message += "; available output devices: " + seen;
    return fail(AudioStartError::device(std::move(message)));
}

Result<StreamFormat, AudioStartError> choose_output_config(AudioHost& host, const AudioDevice& device,
                                                           std::optional<uint32_t> preferred_rate) {
    auto default_format = host.default_output_format(device);
    if (!default_format.ok()) {
        return fail(AudioStartError::device("could not read the default output format: " +
                                            default_format.error().message));
    }
    const StreamFormat& fallback = *default_format;
    if (!preferred_rate || *preferred_rate == fallback.sample_rate) return fallback;
    auto formats = host.supported_output_formats(device);
    // The preferred rate is only a wish, so an unreadable format list falls back to the default
    // rather than failing.
    if (!formats.ok()) return fallback;

    const uint32_t rate = *preferred_rate;
    const auto takes_rate = [&](const SupportedFormat& f) { return f.min_rate <= rate && rate <= f.max_rate; };
    auto chosen = std::find_if(formats->begin(), formats->end(), [&](const SupportedFormat& f) {
        return takes_rate(f) && f.channels == fallback.channels && f.format == fallback.format;
    });
    // The second pass drops the wish for matching channels and sample format. With a stereo F32
    // default at 48000 and a preferred 44100 that only a six-channel I16 entry covers, the result
    // is six-channel I16 at 44100, so callers must use the returned format.
    if (chosen == formats->end()) chosen = std::find_if(formats->begin(), formats->end(), takes_rate);
    if (chosen == formats->end()) return fallback;
    return StreamFormat{chosen->channels, rate, chosen->format, chosen->buffer_frames};
}

uint32_t output_buffer_frames(uint32_t requested, const std::optional<BufferSizeRange>& device_range) {
    // A request of 5 becomes 16 and one of 20000 becomes 16384.
    uint32_t frames = requested == 0 ? 512 : std::clamp<uint32_t>(requested, 16, 16384);
    if (device_range && std::max(device_range->min, device_range->max) > 0) {
        // std::clamp needs lo to be no greater than hi; the test above makes hi at least 1, so
        // raising lo to 1 keeps that true. Bounds of 1024 and 256 turn a request for 2048 into
        // 1024.
        const uint32_t lo = std::max<uint32_t>(1, std::min(device_range->min, device_range->max));
        const uint32_t hi = std::max(device_range->min, device_range->max);
        frames = std::clamp(frames, lo, hi);
    }
    return frames;
}

}  // namespace veltrane
