/*
 * Turns an optional device name and a sample rate into a running input stream that feeds a
 * CaptureRing. The opener finds the device, reads its formats, chooses one, builds the stream and
 * starts it, and it returns an EngineFailure at the first step that cannot be completed. The ring
 * is what the callbacks share with the rest of the program: the data callback and the error
 * callback each hold their own shared_ptr, so it stays alive as long as either of them exists. One
 * predicate for sample formats guards both the choice and the build.
 */
#include "engine/devices/capture_stream.h"

#include <algorithm>
#include <span>
#include <utility>

namespace veltrane {
namespace {

// Keep this list in step with the if constexpr list in build_input_stream: a format added only
// here would pass the check there and end up with an empty data callback.
bool ring_takes(SampleFormat format) {
    return format == SampleFormat::I16 || format == SampleFormat::I32 || format == SampleFormat::U16 ||
           format == SampleFormat::F32;
}

// Lower sorts first.
auto capture_preference(const SupportedFormat& f) {
    // Tuples compare from left to right, so an earlier key outweighs all later ones. Stereo I16
    // gives (0, 0, 1, 2), six-channel I16 gives (1, 0, 1, 6) and mono F32 gives (1, 1, 0, 1),
    // which sorts them in that order although only the last is F32.
    const int not_stereo = f.channels == 2 ? 0 : 1;
    const int mono = f.channels == 1 ? 1 : 0;
    const int not_f32 = f.format == SampleFormat::F32 ? 0 : 1;
    return std::tuple(not_stereo, mono, not_f32, f.channels);
}

std::optional<AudioDevice> find_input_device(AudioHost& host, const std::optional<std::string>& name) {
    if (!name) return host.default_input_device();
    auto devices = host.input_devices();
    // A list that cannot be read gives the same empty result as an unknown name, so the opener
    // reports both as a device that was not found.
    if (!devices.ok()) return std::nullopt;
    for (const AudioDevice& device : *devices) {
        auto device_name = host.device_name(device);
        // A device whose name cannot be read is passed over, and among devices with equal names
        // the first listed wins.
        if (device_name.ok() && *device_name == *name) return device;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SupportedFormat> choose_capture_format(const std::vector<SupportedFormat>& formats, uint32_t rate) {
    std::vector<SupportedFormat> kept;
    std::copy_if(formats.begin(), formats.end(), std::back_inserter(kept), [&](const SupportedFormat& f) {
        // Both rate bounds are inclusive, so a range of 44100 to 48000 takes 48000. Entries with
        // zero channels are dropped here.
        return f.channels >= 1 && f.min_rate <= rate && rate <= f.max_rate && ring_takes(f.format);
    });
    if (kept.empty()) return std::nullopt;
    // The sort is stable, so entries with equal keys keep the device's own order: stereo I16
    // listed before stereo I32 stays ahead of it.
    std::stable_sort(kept.begin(), kept.end(), [](const SupportedFormat& a, const SupportedFormat& b) {
        return capture_preference(a) < capture_preference(b);
    });
    return kept.front();
}

Result<std::unique_ptr<AudioStream>, EngineFailure> build_input_stream(AudioHost& host, const AudioDevice& device,
                                                                      const SupportedFormat& format, uint32_t rate,
                                                                      std::optional<uint32_t> buffer_frames,
                                                                      std::shared_ptr<CaptureRing> ring) {
    // This check has to come before the visit below, whose fallback branch can only hand back an
    // empty callback.
    if (!ring_takes(format.format)) {
        return fail(EngineFailure{EngineError::Input, "the live input takes no " +
                                                          std::string(sample_format_name(format.format)) + " samples"});
    }
    const uint32_t channels = format.channels;
    // This lambda must copy the ring before the data callback is made, because that one moves the
    // parameter away; in the opposite order the error callback would hold a null pointer.
    StreamErrorCallback on_error = [ring](const StreamError&) { mark_capture_failed(*ring); };
    InputCallback data = visit_sample_format(format.format, [&]<typename Sample>(Sample) -> InputCallback {
        if constexpr (std::is_same_v<Sample, int16_t> || std::is_same_v<Sample, int32_t> ||
                      std::is_same_v<Sample, uint16_t> || std::is_same_v<Sample, float>) {
            return InputDataCallback<Sample>([ring = std::move(ring), channels](std::span<const Sample> samples) {
                capture_callback<Sample>(*ring, channels, samples);
            });
        } else {
            return InputDataCallback<Sample>{};  // ring_takes refused these formats above
        }
    });
    auto stream = host.build_input_stream(device, StreamConfig{format.channels, rate, buffer_frames}, std::move(data),
                                          std::move(on_error));
    if (!stream.ok()) return fail(EngineFailure{EngineError::Input, "input stream: " + stream.error().message});
    return std::move(*stream);
}

Result<std::unique_ptr<AudioStream>, EngineFailure> open_capture_stream(AudioHost& host,
                                                                       std::shared_ptr<CaptureRing> ring,
                                                                       const std::optional<std::string>& input_name,
                                                                       uint32_t rate) {
    const auto input_failure = [](std::string cause) {
        return fail(EngineFailure{EngineError::Input, std::move(cause)});
    };
    const std::optional<AudioDevice> device = find_input_device(host, input_name);
    if (!device) {
        return input_failure(input_name ? "input device not found: " + *input_name : "no default input device");
    }
    auto formats = host.supported_input_formats(*device);
    if (!formats.ok()) return input_failure("could not read the input formats: " + formats.error().message);
    const std::optional<SupportedFormat> format = choose_capture_format(*formats, rate);
    if (!format) {
        return fail(EngineFailure{EngineError::Rate, "no input format takes the output's " + std::to_string(rate) +
                                                         " Hz in i16, i32, u16 or f32 samples"});
    }

    // A range whose bounds are the wrong way round cannot be met: the device's default size is asked instead.
    std::optional<uint32_t> frames;
    if (format->buffer_frames && format->buffer_frames->min <= format->buffer_frames->max) {
        // The preferred 512 is kept when the range allows it: 64 to 4096 gives 512, 1024 to 4096
        // gives 1024, and 64 to 256 gives 256.
        frames = std::clamp(kCaptureBufferFrames, format->buffer_frames->min, format->buffer_frames->max);
    }
    // The ring is passed by copy, since the second attempt may need it again.
    auto stream = build_input_stream(host, *device, *format, rate, frames, ring);
    // A host can refuse an explicit size even inside the range it reported, so one more build
    // leaves the size to the device. Without a size the first attempt was already that build and
    // is not repeated. If both fail, the second error is the one returned.
    if (!stream.ok() && frames) stream = build_input_stream(host, *device, *format, rate, std::nullopt, ring);
    if (!stream.ok()) return fail(std::move(stream.error()));
    // Dropping the stream stops it.
    if (auto started = (*stream)->start(); !started.ok()) {
        return input_failure("could not start the input stream: " + started.error().message);
    }
    return std::move(*stream);
}

}  // namespace veltrane
