/*
 * Turns a factory preset index into its category name, a Scene, or a whole Program built around
 * that Scene; an index out of range fails a check for the name but gives an empty optional for the
 * other two.
 */
#include "plugin/component/factory_programs.h"

#include <array>

#include "base/check.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane::plugin {
namespace {

// Indexed by a preset's style number, so the order must match the numbering in the preset table.
constexpr std::array<std::string_view, kFactoryStyleCount> kCategoryNames = {
    "Pop", "Rock", "Club", "Beats", "Soul", "Acoustic", "Score", "Heavy", "Jazz", "Electronic", "Drums", "Repair",
};

}  // namespace

std::string_view factory_category_name(int preset) {
    VELTRANE_CHECK(preset >= 0 && preset < kFactoryPresetCount);
    return kCategoryNames[compact_factory_presets()[preset].style];
}

std::optional<Scene> select_factory_program(int index) {
    if (index < 0 || index >= kFactoryPresetCount) return std::nullopt;
    return Scene{factory_preset_patches()[index], static_cast<std::uint8_t>(index)};
}

std::optional<Program> factory_program(int index) {
    std::optional<Scene> scene = select_factory_program(index);
    if (!scene) return std::nullopt;
    Program program = default_program();
    store_scene_keep_globals(program, *scene);
    return program;
}

}  // namespace veltrane::plugin
