/*
 * Assembles the kit's fonts on a copy of the context's definitions and hands the finished set back
 * in one call at the end. The order of insertion decides the order of fallback: Inter goes to the
 * front of its families, copies of the default fonts go behind it, and the CJK font is appended
 * last.
 */
#include "ui_kit/primitives/kit_fonts.h"

#include "toolkit/text/embedded_fonts.h"

namespace veltrane::ui_kit {

using toolkit::FontData;
using toolkit::FontPriority;
using toolkit::named_family;

FontData make_variable_font_instance(float weight) {
    FontData data = FontData::from_static(toolkit::embedded_font(toolkit::EmbeddedFont::InterVariable));
    data.variations = {toolkit::font_variation("wght", weight), toolkit::font_variation("opsz", 14.0f)};
    return data;
}

void set_kit_text_families(toolkit::Style& style) {
    using toolkit::TextStyle;
    // Looked up with find, since operator[] would create an entry that the style did not have.
    if (auto it = style.text_styles.find(TextStyle::Button); it != style.text_styles.end()) {
        it->second.family = named_family(kButtonFamily);
    }
    if (auto it = style.text_styles.find(TextStyle::Heading); it != style.text_styles.end()) {
        it->second.family = named_family(kEmphasisFamily);
    }
}

void install_cjk_fallback(toolkit::FontDefinitions& fonts, const CjkFontBytes& cjk) {
    if (cjk.empty()) return;
    // The face index picks one face, as the bytes may hold a collection of several.
    FontData data = FontData::from_owned(cjk.bytes, cjk.face_index);
    data.subpixel_positioning = false;
    fonts.set_font(kCjkFont, std::move(data));
    for (const auto& family : {toolkit::proportional_family(), toolkit::monospace_family(), named_family(kButtonFamily),
                               named_family(kEmphasisFamily)}) {
        fonts.insert_into_family(family, kCjkFont, FontPriority::Lowest);
    }
}

void install_kit_fonts(toolkit::Context& context, const CjkFontBytes& cjk) {
    // A copy: nothing changes in the context until set_fonts below.
    toolkit::FontDefinitions fonts = context.fonts().definitions();
    fonts.set_font("lumbra-inter-regular", make_variable_font_instance(400.0f));
    fonts.insert_into_family(toolkit::proportional_family(), "lumbra-inter-regular", FontPriority::Highest);
    fonts.set_font("lumbra-inter-emphasis", make_variable_font_instance(600.0f));
    fonts.insert_into_family(named_family(kEmphasisFamily), "lumbra-inter-emphasis", FontPriority::Highest);
    fonts.set_font("lumbra-inter-button", make_variable_font_instance(500.0f));
    fonts.insert_into_family(named_family(kButtonFamily), "lumbra-inter-button", FontPriority::Highest);

    // Read from fresh defaults and not from `fonts`, whose proportional family already starts with
    // Inter at the regular weight.
    const toolkit::FontDefinitions defaults = toolkit::default_font_definitions();
    for (const std::string& name : defaults.family(toolkit::proportional_family())) {
        const FontData* data = defaults.font(name);
        // A family may list a name that has no font data; such a name is left out.
        if (!data) continue;
        // For example, "DejaVuSans" becomes "lumbra-ui-fallback-DejaVuSans".
        const std::string copy = "lumbra-ui-fallback-" + name;
        fonts.set_font(copy, *data);
        fonts.insert_into_family(named_family(kButtonFamily), copy, FontPriority::Lowest);
        fonts.insert_into_family(named_family(kEmphasisFamily), copy, FontPriority::Lowest);
    }

    for (const auto theme : {toolkit::Theme::Dark, toolkit::Theme::Light}) {
        // The current style is copied, changed and then set as a whole, so holders of the old one
        // do not see it change.
        auto style = std::make_shared<toolkit::Style>(*context.style_of(theme));
        set_kit_text_families(*style);
        context.set_style_of(theme, std::move(style));
    }
    // Must follow the loop over the defaults: each Lowest insert goes to the end, so an earlier
    // call would put CJK ahead of those fallbacks.
    install_cjk_fallback(fonts, cjk);
    context.set_fonts(std::move(fonts));
}

}  // namespace veltrane::ui_kit
