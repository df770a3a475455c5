/*
 * Lays out one strip with four version segments on the left and the action buttons on the right.
 * The buttons are shown first because the space they leave decides the segment widths; the
 * segments then share it, shrinking or losing their icons when it is tight. Choosing a version,
 * applying it or closing the preview is appended to the actions for the caller, while the
 * comparison toggle changes the page state directly.
 */
#include "app/panes/report/assist_strip.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/state/page_state.h"
#include "app/state/stage_tab_state.h"
#include "app/text/app_catalog.h"
#include "app/views/common/button_measure.h"
#include "app/views/common/fit_widths.h"
#include "app/views/common/report_colours.h"
#include "app/views/common/text_line.h"
#include "toolkit/context.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;

// Lies outside the proposal ids 0 to 2, so one byte can name either a proposal or the user's
// version.
constexpr uint8_t kOwnVersion = 3;

struct Segment {
    const char* label;
    uint8_t id;  // a proposal, or kOwnVersion
    ui_kit::IconId icon;
};

// Shown left to right in this order. The labels are looked up in the app's text catalog before
// they are drawn.
constexpr std::array<Segment, 4> kSegments{{
    {"My version", kOwnVersion, ui_kit::IconId::Headphones},
    {"Balanced", 0, ui_kit::IconId::SlidersVertical},
    {"Warm", 1, ui_kit::IconId::Flame},
    {"Punchy", 2, ui_kit::IconId::Activity},
}};

// The user's own version in the secondary text colour, each proposal in its own colour.
Color32 segment_colour(const ReportColours& colours, const Segment& segment) {
    // The own version is handled first because its id is not a proposal and must not reach
    // proposal_colour.
    return segment.id == kOwnVersion ? colours.secondary : proposal_colour(colours, segment.id);
}

const toolkit::FontId kLabelFont{13.0f, {}};
// A label too wide for its segment shrinks one step at most below the others' 13 points, then is cut short.
constexpr float kSmallestSegmentLabel = 11.5f;

// Right to left: End preview, Apply, then the comparison toggle. Returns the row's remaining right edge.
float show_strip_buttons(toolkit::Ui& ui, const StudioView& view, const Rect& strip, bool my_version, PageState& page,
                         UiActions& actions) {
    const Rect row{{strip.min.x + 9.0f, strip.min.y}, {strip.max.x - 9.0f, strip.max.y}};
    // In a right-to-left layout the first button added lands at the far right, so the order of the
    // calls below is the reverse of what is seen.
    toolkit::Ui buttons = ui.child(row, toolkit::Layout::right_to_left(toolkit::Align::Center), "assist.buttons");
    const float spacing = strip.width() >= 600.0f ? 7.0f : 4.0f;
    buttons.set_item_spacing({spacing, buttons.item_spacing().y});

    ui_kit::IconButtonOptions end;
    end.label = std::string(translate_app_text(view.language, "End preview"));
    end.glyph = ui_kit::IconId::Close;
    end.size = ui_kit::IconButtonSize::Medium;
    if (ui_kit::icon_button(buttons, end).clicked) actions.push_back(ui_action::CloseMixAssist{});

    ui_kit::ButtonSpec apply;
    apply.label = std::string(translate_app_text(view.language, "Apply"));
    apply.leading_icon = ui_kit::IconId::Check;
    apply.style = ui_kit::ControlStyle::Ghost;
    // The own version cannot be applied: the button sits in a region of its own size, disabled.
    const toolkit::Vec2 apply_size{app::text_width(apply, buttons), buttons.available_size().y};
    buttons.allocate_ui_with_layout(apply_size, toolkit::Layout::right_to_left(toolkit::Align::Center),
                                    [&](toolkit::Ui& scope) {
                                        // Disabling the inner scope leaves the comparison toggle,
                                        // added later to the outer one, usable.
                                        scope.set_enabled(!my_version);
                                        const toolkit::Response response = ui_kit::show_button(scope, apply);
                                        toolkit::show_hover_text(scope, response, apply.label);
                                        if (response.clicked) actions.push_back(ui_action::KeepProposal{});
                                    });

    ui_kit::IconButtonOptions compare;
    // Names the view a click leads to, not the one on screen.
    compare.label = std::string(translate_app_text(view.language, page.comparison_shown ? "Spectrum" : "Show changes"));
    compare.glyph = (page.comparison_shown ? ui_kit::IconId::LevelBars : ui_kit::IconId::Activity);
    compare.size = ui_kit::IconButtonSize::Medium;
    if (ui_kit::icon_button(buttons, compare).clicked) {
        page.comparison_shown = !page.comparison_shown;
        // Leaving the comparison returns to the Overview tab, whichever tab was selected before.
        if (!page.comparison_shown) page.stage_tabs.selected = kOverviewTab;
    }
    // What the layout has not yet used ends at the left of the last button.
    return buttons.available_rect().max.x;
}

}  // namespace

void draw_assist_strip(toolkit::Ui& ui, const StudioView& view, const Rect& strip, uint8_t selected, bool my_version,
                       PageState& page, UiActions& actions) {
    const float buttons_left = show_strip_buttons(ui, view, strip, my_version, page, actions);
    // Leaves 2 points before the buttons; on a very narrow strip the segments get zero width
    // rather than a negative one.
    const float area = std::max(buttons_left - 2.0f - strip.min.x, 0.0f);
    const StudioPalette palette = build_studio_palette(kHeaderIsDark);
    const ReportColours colours = report_colours(kHeaderIsDark);
    // While the own version is shown no proposal is highlighted, even though selected still holds
    // one.
    const uint8_t chosen = my_version ? kOwnVersion : selected;
    const toolkit::Painter painter = ui.painter();

    std::array<std::string, 4> labels;
    std::array<float, 4> label_widths{};
    std::array<float, 4> widths{};
    for (size_t i = 0; i < kSegments.size(); ++i) {
        labels[i] = std::string(translate_app_text(view.language, kSegments[i].label));
        label_widths[i] = ui_kit::measure_text(painter, labels[i], kLabelFont);
        // The wish of each segment: its label at 13 points plus 35 for icon and padding.
        widths[i] = label_widths[i] + 35.0f;
    }
    // The second argument is capped at a quarter of the area, so four such widths fit: for 200
    // points it is 50, not 65.
    fit_widths_to_total(area, std::min(65.0f, area / 4.0f), widths);
    bool icons = true;
    // All or none: one segment too narrow for its icon removes the icons from all four, so the row
    // stays uniform. The limit is a point under the wished 35, which leaves slack for rounding.
    for (size_t i = 0; i < kSegments.size(); ++i) icons = icons && widths[i] >= label_widths[i] + 34.0f;

    const Color32 hover_fill = palette.raised;
    const Color32 label_colour = colours.strong;
    const float top = strip.min.y;
    const float bottom = strip.max.y;
    const float cy = 0.5f * (top + bottom);
    float x = strip.min.x;
    for (size_t i = 0; i < kSegments.size(); ++i) {
        const Segment& segment = kSegments[i];
        const float w = widths[i];
        const bool is_selected = segment.id == chosen;
        const Color32 colour = segment_colour(colours, segment);
        const toolkit::Response response =
            ui.interact({{x, top}, {x + w, bottom}}, ui.id().child(labels[i]), toolkit::Sense::clicks());
        ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Button, labels[i], is_selected);
        toolkit::show_hover_text(ui, response, labels[i]);
        if (response.hovered) ui.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
        if (response.clicked) {
            if (segment.id == kOwnVersion) {
                actions.push_back(ui_action::CompareMyVersion{1});
            } else {
                actions.push_back(ui_action::SelectProposal{segment.id});
            }
        }
        // Input and the accessibility description are handled above in any case; an invisible ui
        // skips the painting alone.
        if (ui.is_visible()) {
            if (response.hovered || response.has_focus) {
                painter.rect_filled({{x + 3.0f, top + 6.0f}, {x + w - 3.0f, bottom - 6.0f}}, {}, hover_fill);
            }
            if (is_selected) {
                // Painted over the hover fill and nearly transparent, so a hovered selected
                // segment shows both.
                painter.rect_filled({{x, top}, {x + w, bottom}}, {}, toolkit::scale_colour(colour, 0.055f));
                painter.line_segment({x, bottom - 1.0f}, {x + w, bottom - 1.0f}, toolkit::Stroke{2.0f, colour});
            }
            // At least 1, so that an empty label does not divide by zero.
            const float tw = std::max(label_widths[i], 1.0f);
            // Scales the font to the width less 10 points. An 80-point label in an 85-point
            // segment gets 75 × 13 / 80, about 12.2; in an 80-point segment the result of 11.4 is
            // raised to 11.5.
            const float size = std::clamp(std::max(w - 10.0f, 0.0f) * 13.0f / tw, kSmallestSegmentLabel, 13.0f);
            Rect label_rect{{x + 4.0f, top}, {x + w - 4.0f, bottom}};
            if (icons) {
                // Centres icon and label as a pair. With w 115 and a label of 80, the icon spans 6
                // to 21 from the segment's left; moving the label's left bound by 22 shifts its
                // centre by 11, so the text runs from 28.5 to 108.5.
                const float icon_x = x + 0.5f * w - 0.5f * tw - 4.0f;
                ui_kit::paint_icon(segment.icon, painter,
                                   Rect::from_min_size({icon_x - 7.5f, cy - 7.5f}, {15.0f, 15.0f}), colour);
                label_rect.min.x += 22.0f;
            }
            layout_text_line(painter, label_rect, toolkit::Align2::center_center(), labels[i], size,
                             is_selected ? colour : label_colour);
        }
        // Segments touch without a gap, so their hit areas cover the whole row.
        x += w;
    }
}

}  // namespace veltrane
