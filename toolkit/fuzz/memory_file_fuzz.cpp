// libFuzzer target for the toolkit's memory file: any bytes either parse or are refused; what parses
// decodes through every codec without a crash and saves back to a file that parses again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/memory/memory_file.h"

namespace {

using namespace veltrane::toolkit;

// Decodes the entry as the memory does on a typed read, when its tag names the type.
template <typename T>
void decode_if_tagged(const SavedEntry& entry) {
    if (entry.tag != PersistCodec<T>::tag) return;
    ByteReader reader(entry.bytes);
    (void)PersistCodec<T>::decode(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = parse_memory_file(std::span<const uint8_t>(data, size));
    if (!parsed) return 0;
    const std::vector<SavedEntry> entries = std::move(parsed).value();
    for (const SavedEntry& entry : entries) {
        decode_if_tagged<bool>(entry);
        decode_if_tagged<float>(entry);
        decode_if_tagged<std::pair<float, float>>(entry);
        decode_if_tagged<std::vector<uint8_t>>(entry);
        decode_if_tagged<std::string>(entry);
        decode_if_tagged<std::vector<std::string>>(entry);
        decode_if_tagged<std::vector<uint64_t>>(entry);
    }
    Memory memory;
    memory.restore(entries);
    const auto again = parse_memory_file(encode_memory_file(memory.saved_entries()));
    if (!again || again.value().size() > entries.size()) std::abort();
    return 0;
}
