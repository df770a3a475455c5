// The module's shaping, in place of the HarfBuzz shaping the programs link: the bundle's shaper program, found
// beside the module's library, shapes every run (plugin/shaping/).
#include "plugin/outside/module_shaping.h"

#include <atomic>

#include "plugin/shaping/shaper_process.h"
#include "toolkit/text/font_shaping.h"
#include "ui_kit/fonts/cjk_font.h"

namespace veltrane::toolkit {
namespace {

plugin::ShaperProcess& module_shaper() {
    static plugin::ShaperProcess process = [] {
        const auto folder = ui_kit::module_folder();
        return plugin::ShaperProcess(folder ? std::optional(*folder / plugin::kShaperProgramName) : std::nullopt);
    }();
    return process;
}

std::atomic<uint64_t> next_font_id{1};

}  // namespace

struct FontShaping::Engine {
    uint64_t id = 0;
    FontData font;
};

FontShaping::FontShaping(const FontData& font)
    : engine_(std::make_unique<Engine>(Engine{next_font_id.fetch_add(1, std::memory_order_relaxed), font})) {
    // Made before any font that uses it, so it outlives them all, those of the module's static objects included.
    module_shaper();
}

FontShaping::~FontShaping() { module_shaper().forget(engine_->id); }

bool FontShaping::shape(float pixels, uint32_t script, std::u32string_view run, std::span<ShapedChar> out) {
    if (run.empty()) return true;
    return module_shaper().shape(engine_->id, engine_->font, pixels, script, run, out);
}

}  // namespace veltrane::toolkit

namespace veltrane::plugin {

void stop_module_shaper() { toolkit::module_shaper().reset(); }

}  // namespace veltrane::plugin
