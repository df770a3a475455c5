// Version texts from the release feed: whatever parses writes back to the same text and orders equal to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/release/semantic_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrane::update;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<SemanticVersion> version = parse_semantic_version(text);
    if (!version) return 0;
    if (format_semantic_version(*version) != text) std::abort();
    if ((*version <=> *version) != 0) std::abort();
    return 0;
}
