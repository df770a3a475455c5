/*
 * Dresses the toolkit's DragValue as a bare text field that speaks the UI language.
 * show_number_field clips and restyles the child region, pre-fills the edit text of a focused
 * field, then gives the drag widget a formatter and, for decimal-comma languages, a parser. The
 * pre-fill and the formatter's focused branch share full_precision_text, so both give the same
 * text for the same value. Styling and pre-fill have to come before drag.show.
 */
#include "ui_kit/number_entry/number_field.h"

#include "base/numbers.h"
#include "base/unicode_text.h"
#include "toolkit/paint/painter.h"
#include "toolkit/text/utf8.h"
#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/widgets/drag_value.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/i18n/number_texts.h"

namespace veltrane::ui_kit {
namespace {

// The field drags at this fraction of the caller's speed.
constexpr double kFieldSpeedFactor = 0.2;

// Clears only the background stroke and the two fills; the rest of the look, text colour included,
// stays as the theme set it.
void make_bare(toolkit::WidgetVisuals& look) {
    look.bg_stroke = toolkit::Stroke{};
    look.bg_fill = toolkit::Color32::transparent();
    look.weak_bg_fill = toolkit::Color32::transparent();
}

// Style of the field's region: nothing but its text, filling the rect's height, in the caller's font.
void style_field_region(toolkit::Ui& ui, const toolkit::Rect& rect, const toolkit::FontId& font) {
    toolkit::Style& style = ui.style_mut();
    style.spacing.interact_size.y = rect.height();
    style.spacing.button_padding.y = 0.0f;
    const toolkit::TextStyle text_style = toolkit::TextStyle::named(std::string(kNumberFieldTextStyle));
    // The font is registered under the field's own style name before that name becomes the
    // override, which has to find an entry in text_styles.
    style.text_styles[text_style] = font;
    style.override_text_style = text_style;
    // A disabled region draws its widgets in the non-interactive look, which must stay bare too.
    make_bare(style.visuals.widgets.noninteractive);
    make_bare(style.visuals.widgets.inactive);
    make_bare(style.visuals.widgets.hovered);
    make_bare(style.visuals.widgets.active);
}

// The user starts typing over the full-precision value, all selected.
void prefill_edit_text(toolkit::Context& ctx, toolkit::WidgetId id, LanguageCode language, double value) {
    toolkit::Memory& memory = ctx.memory();
    // Does nothing once an edit text is stored under this id; without that test each focused frame
    // would overwrite what the user has typed.
    if (!toolkit::has_focus(ctx, id) || memory.find<toolkit::DragValueEditText>(id) != nullptr) return;
    const std::string text = full_precision_text(language, value);
    memory.write(id, toolkit::DragValueEditText{text});
    toolkit::TextEditState state = toolkit::TextEditState::load_or_fresh(memory, id);
    // The selection is counted in characters, so the UTF-8 text is converted before it is
    // measured; a byte count would be too long for any non-ASCII character.
    state.select(0, toolkit::to_utf32(text).size());
    state.store(memory, id);
}

}  // namespace

std::string full_precision_text(LanguageCode language, double value) {
    // The number is written with a dot first and the separator swapped afterwards: 0.25 becomes
    // "0,25" in a decimal-comma language.
    return localise_decimal_separator(language, format_number<double>(value));
}

std::string number_field_formatter(const NumberFieldFormatting& formatting, double value, int min_decimals,
                                   int max_decimals) {
    // Focus outranks the display text, so a field showing a caller's word turns into its number
    // once it is typed in. Without an id or a context focus cannot be asked for, and the later
    // choices apply.
    if (formatting.id && formatting.ctx != nullptr && toolkit::has_focus(*formatting.ctx, *formatting.id)) {
        return full_precision_text(formatting.language, value);
    }
    if (formatting.display_text) return *formatting.display_text;
    std::string text = formatting.style_formatter ? formatting.style_formatter(value, min_decimals, max_decimals)
                                                  : toolkit::format_number_default(value, min_decimals, max_decimals);
    // A small negative value can round to "-0.00". The sign is dropped while the text still has
    // the separator its formatter wrote; the language's separator comes last.
    drop_negative_zero_sign(text);
    return localise_decimal_separator(formatting.language, std::move(text));
}

std::string normalise_number_text(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const toolkit::DecodedChar decoded = toolkit::decode_utf8(text, at);
        at += decoded.length;
        // White_Space includes the no-break spaces U+00A0 and U+202F, which often group thousands,
        // so pasted grouped numbers lose their gaps too.
        if (has_white_space_property(decoded.c)) continue;
        if (decoded.c == U'\u2212') {
            plain.push_back('-');
        } else if (decoded.c == U',') {
            // Commas and dots end up alike, so dots used for grouping are not removed: "1.234,5"
            // becomes "1.234.5", which is no number.
            plain.push_back('.');
        } else {
            toolkit::append_utf8(plain, decoded.c);
        }
    }
    return plain;
}

std::optional<double> parse_number_text(std::string_view text) {
    const std::string plain = normalise_number_text(text);
    // A general float reader would also take nan, inf and overflow; only a finite number may reach a value.
    std::string_view number = plain;
    // One plus is stripped here and a second sign refused, since "+-5" would otherwise be read as
    // "-5". "+ 2,5" is normalised to "+2.5", then read as 2.5.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('+') || number.starts_with('-')) return std::nullopt;
    }
    return parse_number<double>(number);
}

void number_field_tooltip(toolkit::Ui& ui, bool explanation, LanguageCode language, double value,
                          const NumberFieldSpec& spec) {
    if (explanation) toolkit::label(ui, full_precision_text(language, value));
    toolkit::label(ui, spec.hint ? *spec.hint : std::string(translate_kit_key(language, "value.edit_hint")));
}

toolkit::Response show_number_field(toolkit::Ui& ui, const NumberFieldSpec& spec, const toolkit::Rect& rect,
                                    const toolkit::FontId& font, float& value, double value_f64, bool has_range,
                                    double minimum, double maximum, std::optional<toolkit::WidgetId> id) {
    toolkit::Context& ctx = ui.ctx();
    // Intersecting with the clip already in force keeps long text inside the rect without painting
    // outside the parent's own clip.
    ui.set_clip_rect(toolkit::intersect_rects(ui.clip_rect(), rect));
    style_field_region(ui, rect, font);
    const LanguageCode language = language_or_english(active_language(ctx));
    if (id) prefill_edit_text(ctx, *id, language, value_f64);

    toolkit::DragValue drag(value);
    if (id) drag.id(*id);
    drag.speed(spec.speed * kFieldSpeedFactor);
    if (has_range) {
        drag.range(minimum, maximum);
    } else {
        drag.range(0.0, 1.0);
    }
    if (spec.decimals) drag.fixed_decimals(static_cast<int>(*spec.decimals));
    if (!spec.prefix.empty()) drag.prefix(spec.prefix);
    if (!spec.suffix.empty()) drag.suffix(spec.suffix);
    drag.update_while_editing(spec.update_while_editing);
    // The formatter owns copies of the display text, id and style formatter but holds the context
    // by pointer, so it must not outlive the context.
    drag.formatter([formatting = NumberFieldFormatting{&ctx, ui.style().number_formatter, spec.display_text, id,
                                                       language}](double v, int min_decimals, int max_decimals) {
        return number_field_formatter(formatting, v, min_decimals, max_decimals);
    });
    // A language that writes a decimal comma gets the comma-reading parser.
    if (language_row(language).decimal_mark == DecimalMark::Comma) drag.parser(parse_number_text);

    // The toolkit's own explanation is English and is not the kit's; the kit's tooltip says it instead.
    const bool explanation = ui.style().explanation_tooltips;
    // The flag is read into `explanation` before it is cleared, because the tooltip still needs
    // the original setting. It has to be off by the time drag.show runs.
    ui.style_mut().explanation_tooltips = false;
    const toolkit::Response response = drag.show(ui);

    // Asked after drag.show, which may itself change the focus. While the user types, the tooltip
    // stays away; without an id the field counts as unfocused.
    const bool focused = id && toolkit::has_focus(ctx, *id);
    if (ui.is_enabled() && !focused) {
        // The callback captures locals by reference, so it has to run before this function
        // returns.
        toolkit::show_tooltip_ui(ui, response, [&](toolkit::Ui& tip) {
            number_field_tooltip(tip, explanation, language, value_f64, spec);
        });
    }
    return response;
}

}  // namespace veltrane::ui_kit
