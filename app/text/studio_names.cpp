/*
 * Maps stages, genres, parameters and scenes to display names. Enum values index tables of English
 * names, and those names are also the catalogue keys, so changing one here means changing its key
 * there too. Factory preset names bypass translation.
 */
#include "app/text/studio_names.h"

#include <array>

#include "base/check.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

// Indexed by `ParamSection`, so the order must follow that enum.
constexpr std::array<std::string_view, kStageSectionCount> kStageNames = {"Tone",     "Contour", "Dynamics",
                                                                          "Colour",   "Image",   "Limit"};
// Must keep the order of `Genre`; a swapped pair would compile and mislabel both genres.
constexpr std::array<std::string_view, kFactoryStyleCount> kGenreNames = {
    "Pop", "Rock", "Club", "Beats", "Soul", "Acoustic", "Score", "Heavy", "Jazz", "Electronic", "Drums", "Repair"};

}  // namespace

std::string_view stage_name(LanguageCode code, ParamSection stage) {
    const auto index = static_cast<size_t>(stage);
    VELTRANE_CHECK_MSG(index < kStageNames.size(), "a stage name is asked for the global section");
    return translate_app_text(code, kStageNames[index]);
}

std::string_view genre_name(LanguageCode code, Genre genre) {
    const auto index = static_cast<size_t>(genre);
    VELTRANE_CHECK(index < kGenreNames.size());
    return translate_app_text(code, kGenreNames[index]);
}

std::string_view parameter_label(LanguageCode code, ParamId id) {
    const ParamSpec& spec = param_spec(id);
    // Switches in the global section belong to no stage and would fail the check in `stage_name`,
    // so they use their own label.
    if (spec.is_switch() && spec.section != ParamSection::Global) return stage_name(code, spec.section);
    return translate_app_text(code, spec.name);
}

std::string_view preset_display_name(LanguageCode code, const Scene& scene) {
    // A preset index decides the name by itself; the patch is compared only when there is none.
    if (scene.preset) {
        VELTRANE_CHECK_MSG(*scene.preset < kFactoryPresetCount, "a factory preset index past the table");
        return factory_preset_name(*scene.preset);
    }
    // Scene A of a fresh program is the default patch with the limiter switched off.
    const bool original = scene.patch == default_program().scene(SceneSlot::A).patch;
    return translate_app_text(code, original ? "Original" : "Custom");
}

}  // namespace veltrane
