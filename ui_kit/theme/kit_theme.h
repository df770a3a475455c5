#pragma once
// The kit theme: the one source of colours and density of every kit widget. A plain value of fourteen
// colour tokens and three flags; widgets never keep one between frames but ask `theme_for_ui` (or
// `theme_for_ctx`, theme_lookup.h) for the theme in force when they start drawing.

#include <cstring>

#include "toolkit/color.h"

namespace veltrane::ui_kit {

struct KitTheme {
    toolkit::Color32 background;     // page and panel background
    toolkit::Color32 surface;        // fields, cards, inactive controls
    toolkit::Color32 raised;         // windows, popups, menus, control base
    toolkit::Color32 text;           // body text and icons
    toolkit::Color32 text_muted;     // secondary text
    toolkit::Color32 border;         // hairlines and separators
    toolkit::Color32 accent;         // accent fill, selection
    toolkit::Color32 accent_strong;  // accent of text, links, strokes and marks on tinted fills
    toolkit::Color32 on_accent;      // content on accent fills
    toolkit::Color32 accent_tint;    // selected and active fills
    toolkit::Color32 hover_fill;     // neutral hover fill
    toolkit::Color32 danger;         // errors, destructive actions
    toolkit::Color32 success;        // success marks
    toolkit::Color32 warning;        // warnings
    bool reduce_motion = false;      // every kit animation snaps to its end
    bool dark = true;                // the dark palette
    bool comfortable = true;         // comfortable density (else compact)

    // Byte-wise: the record has no padding (checked below), and the per-frame install compares it.
    friend bool operator==(const KitTheme& a, const KitTheme& b) { return std::memcmp(&a, &b, sizeof(KitTheme)) == 0; }
};
static_assert(sizeof(KitTheme) == 14 * sizeof(toolkit::Color32) + 3, "KitTheme compares byte-wise: no padding");

// The two palettes. Their accent tints are mixed from surface and accent (0.14 dark, 0.08 light).
KitTheme dark_theme();
KitTheme light_theme();

}  // namespace veltrane::ui_kit
