// 10,000 short interface labels (2 to 16 characters: mostly Latin, some Cyrillic and CJK; fixed seed)
// laid out one by one with the UI kit's fonts, the layout cache bypassed and FreeType warm.
// Target: at least 2,000 labels per ms on one core. Measured alongside: the same labels' glyph indices and
// advances through FreeType alone (FT_Get_Char_Index and FT_Get_Advance on the Inter face), and the ratio
// of the two times (layout_vs_freetype: how many times longer the full layout takes).

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "toolkit/context.h"
#include "toolkit/text/embedded_fonts.h"
#include "toolkit/text/font_faces.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/utf8.h"
#include "ui_kit/primitives/kit_fonts.h"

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
        std::string label;
        for (unsigned c = 0; c < length; ++c) {
            const char32_t ch = alphabet[rng() % alphabet.size()];
            if (ch < 0x80) {
                label += static_cast<char>(ch);
            } else if (ch < 0x800) {
                label += static_cast<char>(0xC0 | (ch >> 6));
                label += static_cast<char>(0x80 | (ch & 0x3F));
            } else {
                label += static_cast<char>(0xE0 | (ch >> 12));
                label += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
                label += static_cast<char>(0x80 | (ch & 0x3F));
            }
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

// The UI kit's font set, CJK fallback included, as a context would have it.
FontDefinitions kit_definitions() {
    ContextHandle context = Context::create();
    context->run_frame({}, [](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    return context->fonts().definitions();
}

struct Fixture {
    std::vector<std::string> labels = make_labels();
    FontFaces faces{kit_definitions()};
    const FontId font{kSize, proportional_family()};

    void lay_out_all() {
        for (const std::string& label : labels) {
            benchmark::DoNotOptimize(layout_text(faces, LayoutJob::simple(label, font, {}), 1.0f));
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Plain FreeType over the same labels: one face, every character's glyph index and advance.
class FreeTypeAdvances {
public:
    FreeTypeAdvances() {
        FT_Init_FreeType(&library_);
        const auto inter = embedded_font(EmbeddedFont::InterVariable);
        FT_New_Memory_Face(library_, inter.data(), static_cast<FT_Long>(inter.size()), 0, &face_);
        FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(kSize * 64), 72, 72);
    }
    ~FreeTypeAdvances() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    float run(const std::vector<std::string>& labels) {
        float total = 0.0f;
        for (const std::string& label : labels) {
            for (size_t at = 0; at < label.size();) {
                const DecodedChar decoded = decode_utf8(label, at);
                at += decoded.length;
                FT_Fixed advance = 0;
                FT_Get_Advance(face_, FT_Get_Char_Index(face_, decoded.c), FT_LOAD_NO_HINTING, &advance);
                total += static_cast<float>(advance) / 65536.0f;
            }
        }
        return total;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

void BM_TextLayout(benchmark::State& state) {
    Fixture& f = fixture();
    f.lay_out_all();  // warm
    for (auto _ : state) f.lay_out_all();
    state.counters["labels_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLabels * 1e-3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMillisecond);

void BM_FreeTypeAdvances(benchmark::State& state) {
    Fixture& f = fixture();
    FreeTypeAdvances peer;
    benchmark::DoNotOptimize(peer.run(f.labels));  // warm
    for (auto _ : state) benchmark::DoNotOptimize(peer.run(f.labels));
    state.counters["labels_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLabels * 1e-3, benchmark::Counter::kIsRate);

    // The ratio, both timed here over the same number of passes (outside the measured loop).
    constexpr int kPasses = 5;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (int i = 0; i < kPasses; ++i) f.lay_out_all();
    const double layout_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < kPasses; ++i) benchmark::DoNotOptimize(peer.run(f.labels));
    const double freetype_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["layout_vs_freetype"] = layout_seconds / freetype_seconds;
}
BENCHMARK(BM_FreeTypeAdvances)->Unit(benchmark::kMillisecond);

}  // namespace
