// libFuzzer target for the audio decoder's entry point. Each input is written to a temporary file, whose
// extension (the probe's hint) is chosen by the input's first byte, and decoded under small limits.
//
// Build with clang and -DVELTRANE_FUZZ=ON, then run seeded with the fixtures, e.g.
//   build-fuzz/bin/fuzz_decode_audio_source -max_total_time=600 corpus/ tests/fixtures/audio/

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/audio/decode/decode_audio_source.h"

namespace {

constexpr const char* kExtensions[] = {".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg", ".m4a", ""};

// Small enough that a run never waits on a large allocation, large enough for the fixtures.
constexpr veltrane::DecodeLimits kLimits{1 << 20, 2, 60, 480'000, 960'000, 8'000, 384'000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* extension = kExtensions[size > 0 ? data[0] % std::size(kExtensions) : 0];
    const char* folder = getenv("TMPDIR");
    std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/veltrane-fuzz-XXXXXX" + extension;
    const int fd = mkstemps(path.data(), static_cast<int>(std::strlen(extension)));
    if (fd < 0) return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fd);
    if (written == size) (void)veltrane::decode_audio_source(path, kLimits);
    unlink(path.c_str());
    return 0;
}
