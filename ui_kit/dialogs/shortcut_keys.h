#pragma once
// The pieces of the keyboard-shortcuts sheet: the category filter as a row of chips, and one shortcut's
// keys drawn as key caps. A keys text holds alternatives separated by " / ", each of key names joined by
// "+" (Ctrl+Shift+Z / Ctrl+Y); a key that is itself the plus sign ends its alternative as "++" (Ctrl++).
// The filter and its changed flag belong to the sheet. Keep no state. UI thread.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The key names of one alternative, trimmed, as slices of it; at least one. "" and "+" are one key each;
// a text ending in "++" gives the keys before it and then "+"; a text of nothing but separators is one
// key, itself.
std::vector<std::string_view> split_shortcut_keys(std::string_view alternative);

// The alternatives of a keys text, split at every " / " without trimming.
std::vector<std::string_view> split_shortcut_alternatives(std::string_view keys);

struct ShortcutCategoryChip {
    std::string_view label;
    std::optional<IconId> icon;
};

// One small single-select chip per category, 6 points apart both ways (the sheet runs this in a wrapping
// row). A click on the selected chip clears the filter, on another selects it; either sets `changed`.
void show_category_chips(toolkit::Ui& region, std::span<const ShortcutCategoryChip> categories,
                         std::optional<size_t>& filter, bool& changed);

struct KeyCapColours {
    toolkit::Color32 base;
    toolkit::Color32 face;
    toolkit::Color32 outline;
    toolkit::Color32 top_light;
    toolkit::Color32 text;
};

// The cap colours at a highlight amount (clamped to 0..1: 0 plain, 1 fully highlighted).
KeyCapColours key_cap_colours(const KitTheme& theme, float highlight);

// The keys as caps in one run, 4 points apart: a "/" label between alternatives in the separator colour
// faded to 60 % and a "+" label between keys faded to 75 % (in linear light). Each cap is
// max(name width + 16, 26) × 24 points, its face the top 22, the name in 11-point monospace.
void show_shortcut_keys(toolkit::Ui& region, std::string_view keys, toolkit::Color32 separator, const KitTheme& theme,
                        float highlight);

// `show_shortcut_keys` in a left-to-right child region.
void shortcut_keys_row(toolkit::Ui& region, std::string_view keys, toolkit::Color32 separator, const KitTheme& theme,
                       float highlight);

}  // namespace veltrane::ui_kit
