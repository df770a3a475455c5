// libFuzzer target for the bundle reader: arbitrary bytes as a project bundle file. Seed corpus: the
// valid and hostile bundles, e.g.
//   build-fuzz/bin/fuzz_bundle_reader -max_total_time=600 -malloc_limit_mb=64 -rss_limit_mb=512 \
//       tests/fixtures/bundles/valid tests/fixtures/bundles/hostile
// The project kind caps the document at 32 KiB and the manifest at 16 KiB and assets stream in 64 KiB
// chunks, so no input may make the reader allocate more than a few hundred KiB at once.

#include <cstddef>
#include <cstdint>

#include "engine/bundle/fuzz/bundle_from_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!veltrane::fuzzing::bundle_reads_safely({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
