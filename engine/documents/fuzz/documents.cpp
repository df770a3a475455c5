// libFuzzer target for the JSON documents and the route text. Seed corpus: tests/golden and
// fuzz/corpus beside this file, e.g.
//   build-fuzz/bin/fuzz_documents -max_total_time=600 engine/documents/tests/golden engine/documents/fuzz/corpus

#include <cstddef>
#include <cstdint>

#include "engine/documents/fuzz/document_round_trips.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!veltrane::fuzzing::documents_round_trip({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
