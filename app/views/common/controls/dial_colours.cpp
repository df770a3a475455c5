/*
 * Resolves dial colours in layers. Two fixed palettes hold the studio colours, studio_colour picks
 * one entry from them, and the stage and parameter accents are built on that. dial_face_colour
 * sits on top and decides per page whether to use those accents, the shared stage style or a
 * colour of its own. The functions keep no state, so the same arguments give the same colour.
 */
#include "app/views/common/controls/dial_colours.h"

#include "app/state/stage_tab_state.h"
#include "app/views/common/controls/parameter_display.h"
#include "app/views/common/controls/stage_style.h"
#include "base/check.h"

namespace veltrane {
namespace {

using toolkit::Color32;

// The entries follow the order of StudioColour, because studio_colour uses the enumerator as the
// array index. Reordering either one means reordering the other and kDark.
constexpr StudioColumn kLight = {
    Color32::from_rgb(250, 249, 247), Color32::from_rgb(241, 240, 237), Color32::from_rgb(226, 225, 223),
    Color32::from_rgb(200, 199, 199), Color32::from_rgb(27, 28, 34),    Color32::from_rgb(74, 75, 86),
    Color32::from_rgb(100, 101, 115), Color32::from_rgb(186, 63, 24),   Color32::from_rgb(0, 119, 107),
    Color32::from_rgb(23, 114, 182),  Color32::from_rgb(103, 63, 183),  Color32::from_rgb(148, 94, 15)};
constexpr StudioColumn kDark = {
    Color32::from_rgb(9, 11, 18),     Color32::from_rgb(18, 21, 32),    Color32::from_rgb(31, 35, 50),
    Color32::from_rgb(51, 56, 75),    Color32::from_rgb(243, 242, 238), Color32::from_rgb(178, 179, 193),
    Color32::from_rgb(133, 136, 155), Color32::from_rgb(255, 116, 69),  Color32::from_rgb(57, 240, 214),
    Color32::from_rgb(75, 173, 255),  Color32::from_rgb(183, 143, 255), Color32::from_rgb(255, 201, 83)};

}  // namespace

const StudioColumn& studio_column(bool dark) { return dark ? kDark : kLight; }

Color32 studio_colour(bool dark, StudioColour colour) {
    return studio_column(dark)[static_cast<size_t>(colour)];
}

// Tabs 2 and 5 have colours outside the palette: tab 2 only in the dark column, tab 5 in both.
Color32 stage_accent_colour(bool dark, uint8_t tab) {
    VELTRANE_CHECK(tab <= kOverviewTab);
    switch (tab) {
        case 0: return studio_colour(dark, StudioColour::stage_tone);
        case 1: return studio_colour(dark, StudioColour::stage_contour);
        case 2: return dark ? Color32::from_rgb(249, 195, 147) : studio_colour(dark, StudioColour::accent);
        case 3: return studio_colour(dark, StudioColour::stage_colour);
        case 5: return dark ? Color32::from_rgb(218, 250, 72) : Color32::from_rgb(80, 97, 18);
        default: return studio_colour(dark, StudioColour::accent_secondary);  // Image and Overview
    }
}

// The listed ids have a fixed accent whatever their stage. Any other id takes the accent of the
// section in its display row, so a new parameter needs an entry here only if it should differ from
// its stage.
Color32 parameter_accent_colour(bool dark, uint32_t id) {
    VELTRANE_CHECK(id < static_cast<uint32_t>(kContinuousParamCount));
    switch (id) {
        case 2: case 6: case 11: case 14: case 15: case 18: case 25:
            return studio_colour(dark, StudioColour::stage_tone);
        case 4: case 10: case 23: case 31:
            return studio_colour(dark, StudioColour::accent_secondary);
        case 8: case 12: case 16: case 22:
            return studio_colour(dark, StudioColour::stage_contour);
        case 9: case 29:
            return studio_colour(dark, StudioColour::accent);
        default:
            return stage_accent_colour(dark, static_cast<uint8_t>(parameter_display_spec(id).section));
    }
}

// `page_dark` matters only on tabs 1 and 2, and there not for the ratio dial. Tab 0 asks for the
// dark accent outright, and the remaining tabs use colours that do not depend on it.
Color32 dial_face_colour(uint8_t page_tab, uint32_t id, bool page_dark) {
    VELTRANE_CHECK(page_tab <= kOverviewTab && id < static_cast<uint32_t>(kContinuousParamCount));
    constexpr uint32_t kRatio = 14, kAttack = 15, kBalance = 25;
    switch (page_tab) {
        case 0: return parameter_accent_colour(true, id);
        case 1: return parameter_accent_colour(page_dark, id);
        case 2:
            if (id == kRatio) return Color32::from_rgb(248, 197, 136);
            return studio_colour(page_dark, id == kAttack ? StudioColour::accent_secondary : StudioColour::stage_tone);
        case 3: return Color32::from_rgb(255, 188, 70);
        case 4: return id == kBalance ? stage_style(4).accent : stage_style(4).glow;
        case 5: return stage_style(5).glow;
        default: return Color32::from_rgb(255, 185, 83);
    }
}

}  // namespace veltrane
