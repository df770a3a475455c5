// Settings files as another copy, another version or a damaged disk may leave them: whatever reads writes
// back to a text that reads as the same preferences.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/prefs/update_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrane::update;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const veltrane::Result<Prefs, std::string> read = parse_prefs_json(text);
    if (!read.ok()) return 0;
    const veltrane::Result<Prefs, std::string> again = parse_prefs_json(write_prefs_json(*read));
    if (!again.ok() || !(*again == *read)) std::abort();
    return 0;
}
