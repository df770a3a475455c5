#pragma once
// One fuzz input as a bundle file: the bytes go to an anonymous memory file, whose /proc/self/fd path
// the reader opens, so nothing touches the disk. Opening, then copying every declared asset, must
// either fail with an error or hand over exactly the declared bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/bundle/bundle_reader.h"
#include "engine/json/json_value.h"

namespace veltrane::fuzzing {

class CountingSink : public AssetSink {
public:
    Result<void, IoError> write(std::span<const uint8_t> bytes) override {
        count += bytes.size();
        return {};
    }
    uint64_t count = 0;
};

// False when the reader broke its promise: an asset copy that succeeded with a size other than declared.
inline bool bundle_reads_safely(std::string_view bytes) {
    const int fd = memfd_create("bundle", MFD_CLOEXEC);
    if (fd < 0) return true;  // no memory file, nothing to test
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool kept_promise = true;
    if (written == bytes.size()) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const DocumentReader<JsonValue> read_json = [](std::string_view text) { return read_json_value(text); };
        const auto opened = read_project_bundle(project_bundle_spec(), path, read_json);
        if (opened) {
            for (const AssetManifest& asset : opened->manifest.assets) {
                CountingSink sink;
                if (open_declared_asset(*opened, asset.entry, sink) && sink.count != asset.size_bytes) {
                    kept_promise = false;
                }
            }
        }
    }
    close(fd);
    return kept_promise;
}

}  // namespace veltrane::fuzzing
