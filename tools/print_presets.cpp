// Prints the factory preset table: one line per preset with its style and every parameter that differs
// from the default Patch.
#include <cstdio>
#include <string>

#include "base/numbers.h"
#include "core/mixbus/factory_presets.h"

int main() {
    using namespace veltrane;
    const Patch defaults = default_patch();
    const auto& presets = factory_preset_patches();
    std::printf("Veltrane factory presets (%d)\n", kFactoryPresetCount);
    for (int i = 0; i < kFactoryPresetCount; ++i) {
        const std::string_view name = factory_preset_name(i);
        std::string line;
        for (int id = 0; id < kParamCount; ++id) {
            const auto param = static_cast<ParamId>(id);
            const float value = patch_value(presets[i], param);
            if (value == patch_value(defaults, param)) continue;
            line += "  " + std::string(param_spec(param).name) + " " + format_number(value);
        }
        std::printf("%2d %-14.*s style %2d:%s\n", i, static_cast<int>(name.size()), name.data(),
                    compact_factory_presets()[i].style, line.c_str());
    }
    return 0;
}
