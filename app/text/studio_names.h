#pragma once
// Names as the studio shows them, in the view's language: the six processing stages, the twelve genres of
// the factory presets, the chain's parameter labels and the name of a scene's sound. Every result is
// borrowed static text (catalogue or factory table). Pure functions for the UI thread.

#include <cstdint>
#include <string_view>

#include "app/text/app_catalog.h"
#include "core/mixbus/patch.h"
#include "engine/api/program.h"

namespace veltrane {

// The genres of the factory preset table, six presets each, in table order.
enum class Genre : uint8_t { Pop, Rock, Club, Beats, Soul, Acoustic, Score, Heavy, Jazz, Electronic, Drums, Repair };

// "Tone", "Contour", "Dynamics", "Colour", "Image" or "Limit", translated. The global section (no stage)
// fails an always-on check.
std::string_view stage_name(LanguageCode code, ParamSection stage);

std::string_view genre_name(LanguageCode code, Genre genre);

// The translated label of a parameter; a stage's on/off switch is labelled with its stage's name ("Tone
// enabled" reads "Tone"), while "Bypass" keeps its own label.
std::string_view parameter_label(LanguageCode code, ParamId id);

// The factory preset's own name (untranslated) for a scene loaded from one; else "Original" when the scene
// is the default patch with the limiter off (values compared exactly, a NaN never equal), else "Custom". A
// preset index of 72 or more fails an always-on check.
std::string_view preset_display_name(LanguageCode code, const Scene& scene);

}  // namespace veltrane
