// 10,000 short interface labels (2 to 16 characters: mostly Latin, some Cyrillic and CJK; fixed seed)
// laid out one by one with the UI kit's fonts, shaping included:
//   cold: the shaped runs forgotten before each pass (outside the timing), so every label is shaped again;
//   warm: the shaped runs kept, so shaping is a lookup (layout_text, no galley cache);
//   galley: through the context's galley cache (Fonts::layout), where an unchanged label is one lookup.
// The peer, in the same run: HarfBuzz's hb_shape alone on the same labels, cut beforehand (outside the timing)
// into the runs our layout shapes: one font of the fallback chain and one script each, since a HarfBuzz
// buffer holds a single script (buffer reused, glyph positions read). Ratios, timed here over the same
// passes: hb_vs_cold (target ≥ 0.9: our layout adds little over shaping), cold_vs_warm and
// cold_vs_galley (target ≥ 20: an unchanged label costs a lookup).

#include <hb.h>

#include <benchmark/benchmark.h>

#include <random>

#include "bench/thread_cpu_clock.h"
#include "toolkit/context.h"
#include "toolkit/text/fonts.h"
#include "toolkit/text/harfbuzz/harfbuzz_font.h"
#include "toolkit/text/run_shaper.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/utf8.h"
#include "ui_kit/fonts/kit_fonts.h"

namespace {

using namespace veltrane;
using namespace veltrane::toolkit;

constexpr int kLabels = 10000;
constexpr float kSize = 13.0f;

std::vector<std::string> make_labels() {
    const std::u32string latin = U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-:()%";
    const std::u32string cyrillic = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИКЛМНОПРСТ ";
    const std::u32string cjk = U"输出电平与立体声宽度响度匹配后原始混音参考曲目进行比较保存预设工程导出文件出力レベルとステレオ幅の調整출력레벨과스테레오폭";
    std::mt19937 rng(2026);
    std::vector<std::string> labels;
    for (int i = 0; i < kLabels; ++i) {
        const unsigned script = rng() % 100;
        const std::u32string& alphabet = script < 80 ? latin : script < 92 ? cyrillic : cjk;
        const unsigned length = 2 + rng() % 15;
        std::u32string label;
        for (unsigned c = 0; c < length; ++c) label += alphabet[rng() % alphabet.size()];
        labels.push_back(to_utf8(label));
    }
    return labels;
}

// The UI kit's font set, CJK fallback included, as a context would have it.
FontDefinitions kit_definitions() {
    ContextHandle context = Context::create();
    context->run_frame({}, [](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    return context->fonts().definitions();
}

// HarfBuzz alone: each label in runs of the font our fallback picks and the script HarfBuzz gives (characters
// every script shares join the run around them), as a user of hb_shape must cut mixed text.
class HarfBuzzPeer {
public:
    HarfBuzzPeer(FontFaces& faces, const std::vector<std::string>& labels) : buffer_(hb_buffer_create()) {
        const FontDefinitions& definitions = faces.definitions();
        fonts_.assign(definitions.fonts.size(), nullptr);
        for (const std::string& label : labels) {
            const std::u32string chars = to_utf32(label);
            size_t font = 0;
            uint32_t script = 0;
            std::string run;
            for (const char32_t c : chars) {
                const size_t char_font = *faces.font_for(proportional_family(), c);
                const uint32_t char_script = character_script(c);
                const bool script_changes = char_script != 0 && script != 0 && char_script != script;
                if (!run.empty() && (char_font != font || script_changes)) {
                    add_run(definitions, font, script, std::move(run));
                    run.clear();
                    script = 0;
                }
                font = char_font;
                if (script == 0) script = char_script;
                append_utf8(run, c);
            }
            add_run(definitions, font, script, std::move(run));
        }
    }
    ~HarfBuzzPeer() {
        for (hb_font_t* font : fonts_) hb_font_destroy(font);
        hb_buffer_destroy(buffer_);
    }
    int64_t run() {
        int64_t total = 0;
        for (const Run& run : work_) {
            hb_buffer_clear_contents(buffer_);
            hb_buffer_add_utf8(buffer_, run.text.data(), static_cast<int>(run.text.size()), 0, -1);
            if (run.script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer_, run.script);
            hb_buffer_guess_segment_properties(buffer_);
            hb_shape(run.font, buffer_, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
            for (unsigned i = 0; i < count; ++i) total += positions[i].x_advance;
        }
        return total;
    }

private:
    struct Run {
        std::string text;
        hb_font_t* font;
        hb_script_t script;  // invalid: characters every script shares, left to HarfBuzz's guess
    };

    void add_run(const FontDefinitions& definitions, size_t font, uint32_t script, std::string text) {
        if (!fonts_[font]) fonts_[font] = make_harfbuzz_font(definitions.fonts[font].second);
        const hb_script_t hb_script = script == 0 ? HB_SCRIPT_INVALID : static_cast<hb_script_t>(script);
        work_.push_back({std::move(text), fonts_[font], hb_script});
    }

    hb_buffer_t* buffer_;
    std::vector<hb_font_t*> fonts_;
    std::vector<Run> work_;
};

struct Fixture {
    std::vector<std::string> labels = make_labels();
    FontDefinitions definitions = kit_definitions();
    FontFaces faces{definitions};
    Fonts fonts{definitions};
    HarfBuzzPeer peer{faces, labels};
    const FontId font{kSize, proportional_family()};

    void lay_out_all() {
        for (const std::string& label : labels) {
            benchmark::DoNotOptimize(layout_text(faces, LayoutJob::simple(label, font, {}), 1.0f));
        }
    }
    void lay_out_all_through_galleys() {
        for (const std::string& label : labels) {
            benchmark::DoNotOptimize(fonts.layout(LayoutJob::simple(label, font, {}), 1.0f));
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void count_labels(benchmark::State& state) {
    state.counters["labels_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLabels * 1e-3, benchmark::Counter::kIsRate);
}

void BM_TextLayoutCold(benchmark::State& state) {
    Fixture& f = fixture();
    f.lay_out_all();  // FreeType and the glyph choices warm
    for (auto _ : state) {
        state.PauseTiming();
        f.faces.clear_shaped_runs();
        state.ResumeTiming();
        f.lay_out_all();
    }
    count_labels(state);
}
BENCHMARK(BM_TextLayoutCold)->Unit(benchmark::kMillisecond);

// Passes of the fixture's work, the first one outside the timing to fill the caches.
void warm_passes(benchmark::State& state, void (Fixture::*pass)()) {
    Fixture& f = fixture();
    (f.*pass)();
    for (auto _ : state) (f.*pass)();
    count_labels(state);
}

void BM_TextLayoutWarm(benchmark::State& state) { warm_passes(state, &Fixture::lay_out_all); }
BENCHMARK(BM_TextLayoutWarm)->Unit(benchmark::kMillisecond);

void BM_TextLayoutGalleyCache(benchmark::State& state) { warm_passes(state, &Fixture::lay_out_all_through_galleys); }
BENCHMARK(BM_TextLayoutGalleyCache)->Unit(benchmark::kMillisecond);

void BM_HarfBuzzShape(benchmark::State& state) {
    Fixture& f = fixture();
    benchmark::DoNotOptimize(f.peer.run());
    for (auto _ : state) benchmark::DoNotOptimize(f.peer.run());
    count_labels(state);

    // The ratios, all timed here in CPU time over the same passes, interleaved (outside the measured loop).
    constexpr int kPasses = 10;
    const auto seconds = [](auto&& work) {
        const double start = bench::thread_cpu_seconds();
        work();
        return bench::thread_cpu_seconds() - start;
    };
    double cold = 0.0, warm = 0.0, galley = 0.0, harfbuzz = 0.0;
    for (int i = 0; i < kPasses; ++i) {
        f.faces.clear_shaped_runs();
        cold += seconds([&] { f.lay_out_all(); });
        warm += seconds([&] { f.lay_out_all(); });
        galley += seconds([&] { f.lay_out_all_through_galleys(); });
        harfbuzz += seconds([&] { benchmark::DoNotOptimize(f.peer.run()); });
    }
    state.counters["hb_vs_cold"] = harfbuzz / cold;
    state.counters["cold_vs_warm"] = cold / warm;
    state.counters["cold_vs_galley"] = cold / galley;
}
BENCHMARK(BM_HarfBuzzShape)->Unit(benchmark::kMillisecond);

}  // namespace
