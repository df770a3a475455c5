/*
 * Draws the two scene slots and the blend drag between them, and turns clicks and drags into
 * audition commands appended to the caller's `actions`. The view is read-only here, so a click or
 * drag shows its result only in a later frame whose view has taken the command in.
 * draw_scene_strip fixes the geometry of both slots first, then shows A, B and the drag in that
 * order; the drag's rectangle comes from the slots' inner edges. Slots A and B share one code path
 * that mirrors itself on the slot index.
 */
#include "app/panes/report/scene_strip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/panes/report/report_pieces.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/report_colours.h"
#include "app/views/common/text_line.h"
#include "app/views/common/view_utilities.h"
#include "base/numbers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/context.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/number_entry/number_slider.h"

namespace veltrane {
namespace {

using studio_kit::rgb;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr Color32 kSlotColours[2] = {rgb(0xFFAE59), rgb(0xBFA1FF)};
constexpr float kBadgeSize = 28.0f;

// `share` is 1 − blend for A and blend for B, so the two add up to 1. `badge_x` is the centre of
// the badge, not its edge.
struct Slot {
    size_t index = 0;  // 0 A, 1 B
    Rect rect;
    bool selected = false;
    bool wide = false;
    float share = 0.0f;
    float badge_x = 0.0f;
};

ui_action::Audition audition(AuditionCommand command) { return {command}; }

// The copy-or-keep button at the slot's inner edge; returns where the name area ends on that side.
float show_slot_action(toolkit::Ui& ui, const StudioView& view, const Slot& slot, float cy, float blend,
                       UiActions& actions) {
    const bool a = slot.index == 0;
    // The centre lies 17 points inside the slot's inner edge, so the 28-point button leaves 3
    // points free there.
    const float centre_x = a ? slot.rect.max.x - 17.0f : slot.rect.min.x + 17.0f;
    const Rect button = Rect::from_min_size({centre_x - 14.0f, cy - 14.0f}, {kBadgeSize, kBadgeSize});
    // Both comparisons are strict: at exactly 0 or 1 one scene makes up the whole blend, so there
    // is nothing to keep and the button copies instead.
    const bool blended = blend > 0.0f && blend < 1.0f;
    ui_kit::IconButtonOptions options;
    options.label = std::string(translate_app_text(view.language, blended ? "Keep blend" : "Copy to other slot"));
    options.glyph = (blended ? ui_kit::IconId::Check : ui_kit::IconId::Copy);
    options.min_width = kBadgeSize;
    toolkit::Ui area = ui.child_with_id(button, toolkit::Layout::left_to_right(toolkit::Align::Center),
                                        child_id_with_value(ui.id(), "scene.action", slot.index));
    if (ui_kit::icon_button(area, options).clicked) {
        actions.push_back(blended ? audition(audition::BakeMorph{}) : audition(audition::CopyScene{}));
    }
    return a ? button.min.x : button.max.x;
}

void show_slot(toolkit::Ui& ui, const StudioView& view, const Slot& slot, float blend, UiActions& actions) {
    const bool a = slot.index == 0;
    const float cy = 0.5f * (slot.rect.min.y + slot.rect.max.y);
    const Scene& scene = view.program.program.scenes[slot.index];
    // The slot senses first, so the action button on top of it takes its own clicks.
    const std::string name(scene_display_name(view, scene));
    const std::string label = std::string(a ? "A" : "B") + "   " + name;
    const toolkit::Response response =
        ui.interact(slot.rect, child_id_with_value(ui.id(), "scene", slot.index), toolkit::Sense::clicks());
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Button, label, slot.selected);
    toolkit::show_hover_text(ui, response, label);
    if (response.hovered) ui.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
    if (response.clicked) actions.push_back(audition(audition::SelectScene{static_cast<SceneSlot>(slot.index)}));

    // Starts as the whole slot and loses its inner side only when the button is shown, so the dot
    // and the name below need no second case.
    Rect names = slot.rect;
    if (slot.selected && slot.wide) {
        const float edge = show_slot_action(ui, view, slot, cy, blend, actions);
        (a ? names.max.x : names.min.x) = edge;
    }

    const Color32 colour = kSlotColours[slot.index];
    paint_scene_badge(ui, Rect::from_min_size({slot.badge_x - 14.0f, cy - 14.0f}, {kBadgeSize, kBadgeSize}),
                      a ? "A" : "B", response, colour, slot.selected, slot.share);
    // Only painting follows; the sensing, the actions and the button above have already run for
    // this frame.
    if (!ui.is_visible()) return;
    const toolkit::Painter painter = ui.painter();
    // scene_differs_from_preset is also true without a preset, so the preset is checked first to
    // keep such scenes free of the dot.
    if (scene.preset && scene_differs_from_preset(scene)) {
        painter.circle_filled({a ? names.max.x - 6.0f : names.min.x + 6.0f, cy}, 2.0f, colour);
    }
    const float gap = slot.wide ? 23.0f : 19.0f;
    // The 12 points kept at the inner end hold the dot, which spans 4 to 8 points from that edge.
    // For a selected A slot of 315 from x = 0, the name runs from 21 + 23 = 44 to 284 − 12 = 272.
    const Rect name_rect = a ? Rect{{slot.badge_x + gap, slot.rect.min.y}, {names.max.x - 12.0f, slot.rect.max.y}}
                             : Rect{{names.min.x + 12.0f, slot.rect.min.y}, {slot.badge_x - gap, slot.rect.max.y}};
    const ReportColours colours = report_colours(kHeaderIsDark);
    layout_text_line(painter, name_rect, a ? toolkit::Align2::left_center() : toolkit::Align2::right_center(),
                     name, slot.wide ? 13.0f : 12.0f,
                     response.hovered || slot.selected ? colours.strong : colours.secondary);
    if (response.hovered) {
        const float y = slot.rect.max.y - 2.0f;
        painter.line_segment({slot.badge_x - 14.0f, y}, {slot.badge_x + 14.0f, y}, toolkit::Stroke{1.0f, colour});
    }
}

void show_blend(toolkit::Ui& ui, const StudioView& view, const Rect& rect, UiActions& actions) {
    float blend = view.program.program.morph;
    toolkit::Ui area =
        ui.child_with_id(rect, toolkit::Layout::left_to_right(toolkit::Align::Center), ui.id().child("vlt.blend"));
    const ui_kit::NumberSliderSpec spec{.value = blend,
                                        .default_value = 0.5f,
                                        .width = rect.width(),
                                        .label = std::string(translate_app_text(view.language, "Blend")),
                                        .ruler_colours = ui_kit::RulerColours{kSlotColours[0], kSlotColours[1]}};
    const toolkit::Response response = ui_kit::show_number_drag(area, spec);
    // The order matters when several flags hold in one frame: the edit must be opened before a
    // value is set and closed after the last one.
    if (response.drag_started) actions.push_back(audition(audition::BeginEdit{}));
    if (response.changed) actions.push_back(audition(audition::SetMorph{blend}));
    if (response.drag_stopped) actions.push_back(audition(audition::CommitEdit{}));
    // Reads the blend from the view and not the local one, so a value dragged in this frame is not
    // in the text yet.
    toolkit::show_hover_text(area, response, blend_hover_text(view.language, view.program.program.morph));
}

}  // namespace

float scene_slot_width(float available_width) { return std::clamp(0.305f * available_width, 124.0f, 315.0f); }

std::string blend_hover_text(ui_kit::LanguageCode language, float blend) {
    // NaN and negative values end at 0 and large ones at 100, so 100 − b cannot wrap. A is derived
    // from B because rounding both could miss 100: a blend of 0.125 would give 88 and 13.
    const uint32_t b = std::min(saturating_cast<uint32_t>(std::round(100.0 * blend)), 100u);
    return std::string(translate_app_text(language, "Blend")) + "    A " + format_percent(language, 100 - b) +
           "   ·   B " + format_percent(language, b);
}

void draw_scene_strip(toolkit::Ui& ui, const StudioView& view, const Rect& strip, UiActions& actions) {
    const Program& program = view.program.program;
    const float width = scene_slot_width(strip.width());
    const bool wide = scene_slot_is_wide(width);
    const float blend = program.morph;
    const Slot slots[2] = {
        {0, {strip.min, {strip.min.x + width, strip.max.y}}, program.selected == SceneSlot::A, wide, 1.0f - blend,
         strip.min.x + 21.0f},
        {1, {{strip.max.x - width, strip.min.y}, strip.max}, program.selected == SceneSlot::B, wide, blend,
         strip.max.x - 21.0f},
    };
    for (const Slot& slot : slots) show_slot(ui, view, slot, blend, actions);
    const float cy = 0.5f * (strip.min.y + strip.max.y);
    // The drag is 28 points high and stands 6 points off either slot. A strip of 1100 has slots of
    // 315, which leaves 1100 − 630 − 12 = 458 for it.
    show_blend(ui, view, {{slots[0].rect.max.x + 6.0f, cy - 14.0f}, {slots[1].rect.min.x - 6.0f, cy + 14.0f}}, actions);
}

}  // namespace veltrane
