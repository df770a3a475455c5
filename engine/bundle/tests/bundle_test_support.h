#pragma once
// Shared pieces of the bundle tests: the committed fixtures and sinks that keep or refuse bytes.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/bundle_reader.h"
#include "engine/json/json_value.h"

namespace veltrane::bundle_testing {

inline std::filesystem::path fixture(const std::string& relative) {
    return std::filesystem::path(VELTRANE_SOURCE_DIR) / "tests/fixtures/bundles" / relative;
}

// The tests read documents as plain JSON values: what the reader checks does not depend on the kind.
inline const DocumentReader<JsonValue> kReadJson = [](std::string_view bytes) { return read_json_value(bytes); };

class CollectingSink : public AssetSink {
public:
    Result<void, IoError> write(std::span<const uint8_t> bytes) override {
        received.insert(received.end(), bytes.begin(), bytes.end());
        ++writes;
        return {};
    }
    std::vector<uint8_t> received;
    int writes = 0;
};

// Takes `capacity` bytes, then refuses.
class FullSink : public AssetSink {
public:
    explicit FullSink(size_t capacity) : capacity_(capacity) {}
    Result<void, IoError> write(std::span<const uint8_t> bytes) override {
        if (bytes.size() > capacity_) return fail(IoError{IoErrorKind::Other, 0, "sink is full"});
        capacity_ -= bytes.size();
        return {};
    }

private:
    size_t capacity_;
};

}  // namespace veltrane::bundle_testing
