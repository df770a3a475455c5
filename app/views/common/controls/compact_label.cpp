/*
 * Chooses the word shown over a parameter dial. The Compression mix exception on Dynamics is
 * settled first, then dials that are wide enough get the full name, and only the rest reach the
 * switch. There, two names have a fixed short word, while the others are measured in the dial's
 * font by long_or_short before they give way.
 */
#include "app/views/common/controls/compact_label.h"

#include <string>

#include "app/state/stage_tab_state.h"
#include "app/text/studio_names.h"
#include "toolkit/paint/painter.h"
#include "toolkit/text/font_definitions.h"

namespace veltrane {
namespace {

// The long word when it has a space or fits the label's width, else the short word.
std::string_view long_or_short(const toolkit::Painter& painter, LanguageCode language, std::string_view long_key,
                               std::string_view short_key, float width) {
    const std::string_view long_word = translate_app_text(language, long_key);
    if (long_word.find(' ') != std::string_view::npos) return long_word;
    const float room = width - 6.0f;
    // Room below 86 means a dial narrower than 92. At width 90 the room is 84, so the text is
    // measured at 11 px and may be up to 84.25 wide.
    const toolkit::FontId font{room < 86.0f ? 11.0f : 12.0f, toolkit::proportional_family()};
    const float measured = painter.layout_no_wrap(std::string(long_word), font, toolkit::Color32{})->size().x;
    return measured <= room + 0.25f ? long_word : translate_app_text(language, short_key);
}

}  // namespace

std::string_view compact_parameter_label(const toolkit::Painter& painter, LanguageCode language, ParamId id,
                                         float width, uint8_t page_tab) {
    // This comes before the width test, so the word holds on wide dials too.
    if (id == ParamId::CompressionMix && page_tab == kDynamicsTab) return translate_app_text(language, "Mix");
    const std::string_view full = parameter_label(language, id);
    // A NaN width is no narrow dial: the full label.
    if (!(width < kCompactLabelWidth)) return full;
    switch (id) {
        case ParamId::Transients: return translate_app_text(language, "Punch");
        case ParamId::SaturationMix: return translate_app_text(language, "Colour");
        case ParamId::Release:
        case ParamId::LimiterRelease: return long_or_short(painter, language, "Release", "Rel.", width);
        case ParamId::SidechainLowCut: return long_or_short(painter, language, "Low cut", "HPF", width);
        case ParamId::CompressionMix: return long_or_short(painter, language, "Dynamics", "Comp", width);
        default: return full;
    }
}

}  // namespace veltrane
