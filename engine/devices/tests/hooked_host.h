/*
 * Forwards AudioHost calls to a shared NullHost, with a hook ahead of each output build and a
 * count of stream starts. Both build calls go through counted, which wraps a stream that was built
 * in a CountedStream and passes a failure on as it is. The host and its streams share one atomic
 * counter, so a stream can add to it from whichever thread starts it.
 */
#pragma once
// A NullHost seen through a thin layer that lets a test act at the moment an output stream is built
// (bump the session generation, throw) and counts the streams actually started.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/audio/null_host.h"

namespace veltrane::session_testing {

class HookedHost final : public AudioHost {
public:
    explicit HookedHost(std::shared_ptr<NullHost> inner) : inner_(std::move(inner)) {}

    // For the counts this wrapper does not keep, such as streams_built and live_streams.
    NullHost& inner() { return *inner_; }
    int starts() const { return starts_->load(); }
    // May be empty. It runs on the thread that builds the stream, before the inner host is asked,
    // so set it before a worker can reach the build. If it throws, no stream is built.
    std::function<void()> before_output_build;

    Result<std::vector<AudioDevice>, AudioHostError> output_devices() override { return inner_->output_devices(); }
    Result<std::vector<AudioDevice>, AudioHostError> input_devices() override { return inner_->input_devices(); }
    std::optional<AudioDevice> default_output_device() override { return inner_->default_output_device(); }
    std::optional<AudioDevice> default_input_device() override { return inner_->default_input_device(); }
    Result<std::string, AudioHostError> device_name(const AudioDevice& device) override {
        return inner_->device_name(device);
    }
    Result<StreamFormat, AudioHostError> default_output_format(const AudioDevice& device) override {
        return inner_->default_output_format(device);
    }
    Result<std::vector<SupportedFormat>, AudioHostError> supported_output_formats(const AudioDevice& device) override {
        return inner_->supported_output_formats(device);
    }
    Result<std::vector<SupportedFormat>, AudioHostError> supported_input_formats(const AudioDevice& device) override {
        return inner_->supported_input_formats(device);
    }
    Result<std::unique_ptr<AudioStream>, AudioHostError> build_output_stream(const AudioDevice& device,
                                                                            const StreamConfig& config,
                                                                            OutputCallback data,
                                                                            StreamErrorCallback error) override {
        if (before_output_build) before_output_build();
        return counted(inner_->build_output_stream(device, config, std::move(data), std::move(error)));
    }
    Result<std::unique_ptr<AudioStream>, AudioHostError> build_input_stream(const AudioDevice& device,
                                                                           const StreamConfig& config,
                                                                           InputCallback data,
                                                                           StreamErrorCallback error) override {
        // Input streams are counted too, but before_output_build does not run for them.
        return counted(inner_->build_input_stream(device, config, std::move(data), std::move(error)));
    }

private:
    // Owns the inner stream, so dropping the wrapper drops that one with it.
    class CountedStream final : public AudioStream {
    public:
        CountedStream(std::unique_ptr<AudioStream> stream, std::shared_ptr<std::atomic<int>> starts)
            : stream_(std::move(stream)), starts_(std::move(starts)) {}
        Result<void, AudioHostError> start() override {
            // Counted before the call is forwarded, so a start that the inner stream refuses is in
            // the count as well.
            starts_->fetch_add(1);
            return stream_->start();
        }

    private:
        std::unique_ptr<AudioStream> stream_;
        // Shared, so the counter stays valid if a stream outlives its host.
        std::shared_ptr<std::atomic<int>> starts_;
    };

    Result<std::unique_ptr<AudioStream>, AudioHostError> counted(Result<std::unique_ptr<AudioStream>, AudioHostError> built) {
        if (!built.ok()) return built;
        return std::unique_ptr<AudioStream>(std::make_unique<CountedStream>(std::move(*built), starts_));
    }

    std::shared_ptr<NullHost> inner_;
    std::shared_ptr<std::atomic<int>> starts_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace veltrane::session_testing
