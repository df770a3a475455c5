// The studio formats parameter values for every visible dial, tooltip and graph label each frame; a value
// text should cost about what a plain printf of the same decimals into a string costs. The peer is
// std::snprintf with the same number of decimals and the unit, into a std::string.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/text/studio_numbers.h"

namespace veltrane {
namespace {

struct ValueCase {
    ParamId id;
    float value;
    int decimals;      // what the studio shows for it, for the peer
    const char* unit;  // the peer's unit text
};

// Every parameter at nine points across its range, below and past both ends included.
std::vector<ValueCase> spread_of_values() {
    std::vector<ValueCase> cases;
    for (int index = 0; index < kParamCount; ++index) {
        const ParamId id = static_cast<ParamId>(index);
        const ParamSpec& spec = param_spec(id);
        for (int step = -1; step <= 7; ++step) {
            const float value = spec.min + (spec.max - spec.min) * static_cast<float>(step) / 6.0f;
            int decimals = 0;
            const char* unit = "%";
            switch (spec.unit) {
                case ParamUnit::Decibels: decimals = 1, unit = " dB"; break;
                case ParamUnit::Percent: break;
                case ParamUnit::Hertz: decimals = value >= 1000.0f ? 2 : 0, unit = value >= 1000.0f ? " kHz" : " Hz"; break;
                case ParamUnit::Milliseconds: decimals = value < 10.0f ? 1 : 0, unit = " ms"; break;
                case ParamUnit::Ratio: decimals = 1, unit = "\u22361"; break;
                case ParamUnit::Switch: unit = ""; break;
            }
            cases.push_back({id, value, decimals, unit});
        }
    }
    return cases;
}

void BM_FormatParameterValue(benchmark::State& state) {
    const auto cases = spread_of_values();
    const auto code = static_cast<LanguageCode>(state.range(0));
    for (auto _ : state) {
        for (const ValueCase& c : cases) {
            std::string text = format_parameter_value(code, c.id, c.value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cases.size()));
}
BENCHMARK(BM_FormatParameterValue)->Arg(ui_kit::language::English)->Arg(ui_kit::language::German);

void BM_PeerSnprintf(benchmark::State& state) {
    const auto cases = spread_of_values();
    for (auto _ : state) {
        for (const ValueCase& c : cases) {
            char buffer[64];
            const int n = std::snprintf(buffer, sizeof buffer, "%.*f%s", c.decimals, static_cast<double>(c.value), c.unit);
            std::string text(buffer, static_cast<size_t>(n));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cases.size()));
}
BENCHMARK(BM_PeerSnprintf);

}  // namespace
}  // namespace veltrane
