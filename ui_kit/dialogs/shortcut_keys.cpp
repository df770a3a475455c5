/*
 * Turns a shortcut's text into a run of drawn key caps and handles the chips that filter shortcuts
 * by category. The text is split twice, first into alternatives and then into key names, and each
 * name becomes one cap with separator labels between. The colours are worked out once per run from
 * the theme and the highlight, then shared by its caps. The split parts are slices of the caller's
 * text, which must outlive them.
 */
#include "ui_kit/dialogs/shortcut_keys.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/chip.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Ui;

constexpr std::string_view kAlternativeSeparator = " / ";
constexpr float kCapHeight = 24.0f;
constexpr float kCapMinWidth = 26.0f;

// Returns a slice of the input, or an empty view when there is nothing but white space. Once a
// first character is found the search for the last one cannot fail, so the length is at least 1.
std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The trimmed, non-empty parts of `text` between plus signs.
void append_plus_parts(std::string_view text, std::vector<std::string_view>& keys) {
    size_t start = 0;
    // A missing plus sign counts as one at the end of the text, so the last part is taken too and
    // start then passes the size and ends the loop. "Ctrl+Z" gives 0 to 4, then 5 to 6, and stops
    // at 7.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('+', start), text.size());
        const std::string_view part = trim(text.substr(start, end - start));
        if (!part.empty()) keys.push_back(part);
        start = end + 1;
    }
}

toolkit::FontId cap_font() { return {11.0f, toolkit::monospace_family()}; }

void show_key_cap(Ui& region, std::string_view key, const KeyCapColours& colours) {
    const std::string name(key);
    // The 16 points are the room beside the name: a name 20 points wide gives a cap of 36, while
    // one of 7 would give 23 and is raised to 26 so that single letters look alike.
    // measure_shortcut_keys repeats these numbers and must change with them.
    const float width = std::max(measure_text(region.painter(), name, cap_font()) + 16.0f, kCapMinWidth);
    const toolkit::Response response = region.allocate_exact_size({width, kCapHeight}, toolkit::Sense::hover());
    describe_control(region, response.id, toolkit::AccessRole::Label, name);
    // The space and the accessible name are already in place here, so an invisible region skips
    // the painting but keeps the same layout.
    if (!region.is_visible()) return;
    const toolkit::Painter painter = region.painter();
    const toolkit::Rect cap = response.rect;
    // The face ends 2 points above the cap's bottom, which leaves a strip of the base colour
    // showing as the key's lower edge.
    const toolkit::Rect face{cap.min, {cap.max.x, cap.max.y - 2.0f}};
    painter.rect_filled(cap, toolkit::CornerRadius::same(6), colours.base);
    painter.rect_filled(face, toolkit::CornerRadius::same(5), colours.face);
    painter.rect_stroke(face, toolkit::CornerRadius::same(5), {1.0f, colours.outline}, toolkit::StrokeKind::Inside);
    // Inset by the face's corner radius, so the light stays on the straight part of the edge, one
    // point down.
    painter.line_segment({face.min.x + 5.0f, face.min.y + 1.0f}, {face.max.x - 5.0f, face.min.y + 1.0f},
                         {1.0f, colours.top_light});
    paint_text(painter, toolkit::rect_center(face), toolkit::Align2::center_center(), name, cap_font(), colours.text);
}

void separator_label(Ui& region, const char* text, float size, Color32 colour) {
    toolkit::Label(text).sized(size).coloured(colour).show(region);
}

}  // namespace

std::vector<std::string_view> split_shortcut_keys(std::string_view alternative) {
    if (alternative.empty() || alternative == "+") return {alternative};
    std::vector<std::string_view> keys;
    // Here the last plus is a key and the one before it a joiner. "Ctrl++" passes "Ctrl" on to be
    // split and then adds "+"; a bare "++" has nothing before it and gives just "+".
    if (alternative.ends_with("++")) {
        append_plus_parts(alternative.substr(0, alternative.size() - 2), keys);
        keys.push_back(alternative.substr(alternative.size() - 1));
        return keys;
    }
    append_plus_parts(alternative, keys);
    // A text such as " + " has no names left after trimming, so it stands as one key and callers
    // can count on at least one.
    if (keys.empty()) keys.push_back(alternative);
    return keys;
}

std::vector<std::string_view> split_shortcut_alternatives(std::string_view keys) {
    std::vector<std::string_view> alternatives;
    size_t start = 0;
    for (size_t at = keys.find(kAlternativeSeparator); at != std::string_view::npos;
         at = keys.find(kAlternativeSeparator, start)) {
        alternatives.push_back(keys.substr(start, at - start));
        start = at + kAlternativeSeparator.size();
    }
    // The rest after the last separator is added even when empty, so the result has at least one
    // alternative.
    alternatives.push_back(keys.substr(start));
    return alternatives;
}

void show_category_chips(Ui& region, std::span<const ShortcutCategoryChip> categories, std::optional<size_t>& filter,
                         bool& changed) {
    region.set_item_spacing({6.0f, 6.0f});
    const LanguageCode language = language_or_english(active_language(region.ctx()));
    const std::string remove_label(translate_kit_key(language, "chip.remove"));
    for (size_t i = 0; i < categories.size(); ++i) {
        // The filter is read afresh for each chip, so after a click the later chips already show
        // the new choice while the earlier ones were drawn with the old one. The caller can use
        // `changed` to ask for another frame.
        const bool selected = filter == i;
        const ChipSpec spec{.label = std::string(categories[i].label),
                            .remove_label = remove_label,
                            .selected = selected,
                            .size = ControlSize::Small,
                            .icon = categories[i].icon};
        if (!show_chip(region, spec).response.clicked) continue;
        filter = selected ? std::nullopt : std::optional<size_t>(i);
        changed = true;
    }
}

KeyCapColours key_cap_colours(const KitTheme& theme, float highlight) {
    // The finite check comes first because clamping would let a NaN through into the mixes.
    const float g = std::isfinite(highlight) ? std::clamp(highlight, 0.0f, 1.0f) : 0.0f;
    const Color32 white = Color32::from_rgb(255, 255, 255);
    const Color32 text = mix_colours(theme.text, theme.accent_strong, 0.45f * g);
    // Both branches list base, face, outline, top light and text in the struct's order. The
    // highlight tints face, outline and text; base and top light stay the same at any amount.
    if (theme.dark) {
        return {shade_colour(theme.background, false, 0.25f),
                mix_colours(mix_colours(theme.hover_fill, theme.text, 0.07f), theme.accent, 0.14f * g),
                mix_colours(mix_colours(theme.border, theme.text, 0.16f), theme.accent_strong, 0.65f * g),
                Color32::from_premultiplied(24, 24, 24, 24), text};
    }
    return {mix_colours(theme.border, theme.text, 0.1f),
            mix_colours(mix_colours(theme.surface, white, 0.72f), theme.accent, 0.08f * g),
            mix_colours(mix_colours(theme.border, theme.text, 0.09f), theme.accent_strong, 0.65f * g),
            Color32::from_premultiplied(210, 210, 210, 210), text};
}

void show_shortcut_keys(Ui& region, std::string_view keys, Color32 separator, const KitTheme& theme,
                        float highlight) {
    // The spacing falls on both sides of each separator label, which is why measure_shortcut_keys
    // adds 8 points per separator.
    set_horizontal_spacing(region, 4.0f);
    const KeyCapColours colours = key_cap_colours(theme, highlight);
    const std::vector<std::string_view> alternatives = split_shortcut_alternatives(keys);
    for (size_t a = 0; a < alternatives.size(); ++a) {
        if (a > 0) separator_label(region, "/", 11.0f, toolkit::linear_scale_colour(separator, 0.6f));
        const std::vector<std::string_view> names = split_shortcut_keys(alternatives[a]);
        for (size_t k = 0; k < names.size(); ++k) {
            if (k > 0) separator_label(region, "+", 10.5f, toolkit::linear_scale_colour(separator, 0.75f));
            show_key_cap(region, names[k], colours);
        }
    }
}

void shortcut_keys_row(Ui& region, std::string_view keys, Color32 separator, const KitTheme& theme, float highlight) {
    region.horizontal([&](Ui& row) { show_shortcut_keys(row, keys, separator, theme, highlight); });
}

}  // namespace veltrane::ui_kit
