// libFuzzer target for the preset name rule: any bytes (a name typed, or read from a library entry) are
// trimmed, checked and keyed without failing, and what the rule accepts stays accepted by trimming.
//   build-fuzz/bin/fuzz_preset_names -max_total_time=300

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/unicode_text.h"
#include "engine/documents/preset_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string trimmed = veltrane::trim_preset_name(name);
    const bool valid = veltrane::is_valid_preset_name(trimmed);
    (void)veltrane::preset_name_key(name);
    if (veltrane::is_valid_preset_name(name) && (trimmed != name || !valid)) __builtin_trap();
    if (valid && !veltrane::is_valid_utf8(veltrane::preset_name_key(trimmed))) __builtin_trap();
    return 0;
}
