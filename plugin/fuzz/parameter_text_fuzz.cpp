// Typed parameter texts from a host: random UTF-16 (lone surrogates, no terminator within 128 units, any
// characters) for every parameter id. A refused text must write nothing; an accepted one a value in [0, 1].
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugin/component/plugin_component.h"

namespace {

veltrane::plugin::PluginComponent& component() {
    static veltrane::plugin::PluginComponent* const instance = veltrane::plugin::build_plugin_component();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Room for one unit more than a String128, so a terminator can fall just inside or just outside it.
    std::array<char16_t, 129> text{};
    const std::size_t units = std::min(size / 2, text.size());
    std::memcpy(text.data(), data, units * 2);

    for (veltrane::vst3::ParamID id = 0; id <= 40; ++id) {
        constexpr double kUntouched = -7.0;
        double value = kUntouched;
        const veltrane::vst3::tresult result = component().getParamValueByString(id, text.data(), &value);
        if (result == veltrane::vst3::kResultOk) {
            if (!(value >= 0.0 && value <= 1.0)) std::abort();
        } else if (value != kUntouched) {
            std::abort();
        }
    }
    return 0;
}
