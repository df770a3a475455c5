#pragma once
// A host's IBStream over a byte string, with the ways real streams misbehave: fewer bytes per call than asked,
// a chosen result per call, a count reported apart from the bytes moved, and an end after n bytes. It records
// how many bytes each call asked for.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "plugin/vst3/host_data.h"
#include "plugin/tests/host/mock_unknown.h"

namespace veltrane::plugin::test_host {

class MockStream final : public MockUnknown<vst3::IBStream> {
public:
    MockStream() = default;
    explicit MockStream(std::string content) : bytes(std::move(content)) {}

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIBStreamIid});
    }

    vst3::tresult read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override {
        const std::size_t available = std::min(bytes.size(), stop_after) - std::min(bytes.size(), position);
        const std::size_t moved = bytes_for_call(numBytes, available);
        if (moved > 0) std::memcpy(buffer, bytes.data() + position, moved);
        position += moved;
        return answer(moved, numBytesRead);
    }

    vst3::tresult write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override {
        const std::size_t available = stop_after - std::min(stop_after, bytes.size());
        const std::size_t moved = bytes_for_call(numBytes, available);
        bytes.append(static_cast<const char*>(buffer), moved);
        return answer(moved, numBytesWritten);
    }

    vst3::tresult seek(vst3::int64, vst3::int32, vst3::int64*) override { return vst3::kNotImplemented; }
    vst3::tresult tell(vst3::int64*) override { return vst3::kNotImplemented; }

    // What was written, or what is left to read from `position`.
    std::string bytes;
    std::size_t position = 0;

    // The most bytes one call moves; 0 for no limit.
    std::size_t chunk = 0;
    // The stream ends after this many bytes in all: reads then move nothing, writes take nothing.
    std::size_t stop_after = static_cast<std::size_t>(-1);
    // The result of call n (from 0); kResultOk when unset.
    std::function<vst3::tresult(int)> result_of_call;
    // The count call n reports, given the bytes it moved; the true count when unset.
    std::function<vst3::int32(int, vst3::int32)> reported_count;

    // The bytes each call asked for, in order.
    std::vector<vst3::int32> asked;

private:
    std::size_t bytes_for_call(vst3::int32 numBytes, std::size_t available) {
        asked.push_back(numBytes);
        std::size_t moved = std::min(static_cast<std::size_t>(std::max(numBytes, 0)), available);
        if (chunk != 0) moved = std::min(moved, chunk);
        return moved;
    }

    vst3::tresult answer(std::size_t moved, vst3::int32* count) {
        const int call = static_cast<int>(asked.size()) - 1;
        const auto true_count = static_cast<vst3::int32>(moved);
        if (count != nullptr) *count = reported_count ? reported_count(call, true_count) : true_count;
        return result_of_call ? result_of_call(call) : vst3::kResultOk;
    }
};

}  // namespace veltrane::plugin::test_host
