/*
 * Draws the saturation stage as two panels side by side, the test tone's waveform and its
 * harmonics, and lets each be dragged vertically to change a parameter. colour_view fetches the
 * cached analysis, splits the rectangle with colour_layout, registers both drag areas and then
 * paints. Input comes before painting because the hovered column changes the title, the bars and
 * the numbers. Edits leave as entries in the actions, while the painted values are read from the
 * view's effective patch.
 */
#include "app/views/colour/colour_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/colour/colour_trace_cache.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/column_index.h"
#include "app/views/common/edit_actions.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/text_line.h"
#include "studio_kit/components/analysis/tone_snapshots.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Rect;
using toolkit::Vec2;

constexpr size_t kHarmonicCount = kColourProfileHarmonics;
// The text bands end 29 from the panel, so 5 remain between them and the edge of the view.
constexpr float kBand = 34.0f;  // room above and below the panels for their texts
// Compared with the width of the left panel, not with that of the whole view.
constexpr float kNarrowWidth = 265.0f;
// The panels' titles, and the narrow left panel's header one step smaller.
constexpr float kTitleSize = 12.0f;
constexpr float kNarrowHeaderSize = 11.0f;

// The band of texts above (top − 29 to top − 2) or below (bottom + 2 to bottom + 29) a panel.
Rect band_above(const Rect& panel, float left, float right) { return {{left, panel.min.y - 29.0f}, {right, panel.min.y - 2.0f}}; }
Rect band_below(const Rect& panel) { return {{panel.min.x, panel.max.y + 2.0f}, {panel.max.x, panel.max.y + 29.0f}}; }

// The order of the profiles is kept, so the first snapshot is the tone that the header and the
// harmonics title describe.
std::vector<studio_kit::ToneSnapshot> snapshots_of(const ColourAnalysis& analysis) {
    std::vector<studio_kit::ToneSnapshot> snapshots;
    snapshots.reserve(analysis.size());
    for (const ColourProfile& profile : analysis) snapshots.push_back({profile.input, profile.output, profile.harmonics});
    return snapshots;
}

// BassFrequency is passed for its frequency format alone: a fundamental of 95 reads "95 Hz",
// whatever the bass control is set to.
std::string header_text(ui_kit::LanguageCode language, const ColourProfile& tone) {
    return app_text(language, "Test tone") + "    " + format_parameter_value(language, ParamId::BassFrequency, tone.fundamental) +
           "    " + format_decimal(language, tone.level, 1) + " " + app_text(language, "dB");
}

// The hovered index counts from 0, and column 0 is the fundamental itself. With a fundamental of
// 100 Hz, index 2 gives (2 + 1) * 100 = 300 Hz, followed by that harmonic's level. The index must
// lie within tone.harmonics.
std::string harmonics_title(ui_kit::LanguageCode language, const ColourProfile& tone, std::optional<size_t> hovered) {
    if (!hovered) return app_text(language, "Harmonics");
    const float frequency = static_cast<float>(*hovered + 1) * tone.fundamental;
    return format_parameter_value(language, ParamId::BassFrequency, frequency) + "   " +
           format_level_db(language, tone.harmonics[*hovered]) + " " + app_text(language, "dB");
}

// The mix's label and value, or the value alone when narrow or when the two are wider than the band.
std::string mix_text(const toolkit::Painter& painter, ui_kit::LanguageCode language, float mix, bool narrow,
                     float band_width) {
    std::string value = format_parameter_value(language, ParamId::SaturationMix, mix);
    if (narrow) return value;
    std::string labelled = std::string(parameter_label(language, ParamId::SaturationMix)) + "   " + value;
    // The same size as colour_view paints this text with; a different one would make the measured
    // width wrong for the band.
    const toolkit::FontId font{kTitleSize, toolkit::proportional_family()};
    return painter.layout_no_wrap(labelled, font, {})->size().x <= band_width ? labelled : value;
}

void paint_harmonic_numbers(const toolkit::Painter& painter, const ColourLayout& layout, ui_kit::LanguageCode language,
                            std::optional<size_t> hovered, const AnalysisPalette& colours) {
    const Rect& h = layout.harmonics;
    const toolkit::FontId font{layout.narrow ? 9.5f : 11.0f, toolkit::monospace_family()};
    const float y = h.max.y + 15.5f;  // midway between bottom + 2 and bottom + 29
    for (size_t n = 1; n <= kHarmonicCount; ++n) {
        // Each number stands at the middle of its column, hence the half. If 8 columns shared a
        // width of 160, number 1 would stand at 10 and number 2 at 30.
        const float x = h.min.x + h.width() * (static_cast<float>(n) - 0.5f) / static_cast<float>(kHarmonicCount);
        const bool lit = hovered && *hovered == n - 1;
        painter.text({x, y}, Align2::center_center(), format_decimal(language, static_cast<float>(n), 0), font,
                     lit ? colours.text : colours.muted_text);
    }
}

}  // namespace

// The margin u follows the width between 10 and 24, and the split s lies at 51% of the inner width
// with a gap g on either side. For a width of 600 from x = 0, u is 13.8, s about 305.7 and g about
// 8.8, so the left panel spans 13.8 to 296.9 and the right one 314.6 to 586.2.
std::optional<ColourLayout> colour_layout(const Rect& rect) {
    const float u = std::clamp(0.023f * rect.width(), 10.0f, 24.0f);
    const float a = rect.min.x + u;
    const float b = rect.max.x - u;
    const float s = a + 0.51f * (b - a);
    const float g = 0.64f * u;
    const float top = rect.min.y + kBand;
    const float bottom = rect.max.y - kBand;
    // The condition is negated as a whole so that a NaN coordinate, which fails each comparison,
    // also ends in no layout. A height of 68 or less leaves nothing between the two bands.
    if (!(b > s + g && top < bottom && s - g > a)) return std::nullopt;
    const Rect waveform{{a, top}, {s - g, bottom}};
    // A view 600 wide gives a left panel of about 283, which is not narrow; at 550 it is about
    // 259.5, which is.
    return ColourLayout{waveform, Rect{{s + g, top}, {b, bottom}}, waveform.width() < kNarrowWidth};
}

toolkit::Response saturation_drag_area(toolkit::Ui& ui, const StudioView& view, const Rect& rect, ParamId id,
                                       UiActions& actions) {
    // The parameter's number goes into the id, so the two panels of one view keep separate drag
    // states.
    const toolkit::WidgetId area_id = ui.id().child_indexed("colour", static_cast<uint64_t>(id));
    const toolkit::Response r = ui.interact(rect, area_id, toolkit::Sense::click_and_drag());
    const float value = patch_value(view.program.effective, id);
    describe_parameter_handle(ui, r, view.language, id, value);
    const ParamSpec& spec = param_spec(id);
    // BeginEdit goes out before the values and CommitEdit after them, so even a drag that starts
    // or stops in the same frame as a movement keeps its values inside the edit.
    if (r.drag_started) push_edit(actions, audition::BeginEdit{});
    if (r.dragged) {
        // Dragging over 200 points covers the parameter's whole range, or 2000 with Shift. Screen
        // y grows downwards, so the delta is subtracted to make an upward drag raise the value: on
        // a range of 0 to 100, 10 points up add 5, or 0.5 with Shift.
        const float k = ui.ctx().input().modifiers().shift ? 0.0005f : 0.005f;
        push_set_value(actions, id, value - (spec.max - spec.min) * k * r.drag_delta.y);
    } else if (r.double_clicked) {
        push_set_value(actions, id, spec.default_value);
    }
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
    // The dragged test keeps the resize cursor when the pointer leaves the panel in the middle of
    // a drag.
    if (r.hovered || r.dragged) ui.ctx().output().cursor = toolkit::CursorIcon::ResizeVertical;
    return r;
}

void colour_view(toolkit::Ui& ui, const StudioView& view, const Rect& rect, UiActions& actions) {
    // Held until the function ends, because tone below refers into this vector.
    const std::shared_ptr<const ColourAnalysis> analysis = colour_analysis(ui, view);
    // Must come before front(), which is undefined on an empty vector.
    if (analysis->empty()) return;
    const std::optional<ColourLayout> layout = colour_layout(rect);
    // Without a layout the drag areas are not registered either, so a view that is too small takes
    // no edits.
    if (!layout) return;
    const ui_kit::LanguageCode language = view.language;
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const ColourProfile& tone = analysis->front();
    const Patch& patch = view.program.effective;
    const Rect& l = layout->waveform;
    const Rect& h = layout->harmonics;

    const toolkit::Response drive = saturation_drag_area(ui, view, l, ParamId::Drive, actions);
    const toolkit::Response mix = saturation_drag_area(ui, view, h, ParamId::SaturationMix, actions);
    if (drive.hovered) {
        toolkit::show_hover_text(ui, drive, app_text(language, "The test tone follows the level before saturation. You won’t hear it."));
    }
    if (mix.hovered) toolkit::show_hover_text(ui, mix, app_text(language, "Drag vertically to blend in saturation"));
    std::optional<size_t> hovered;
    if (mix.hovered) {
        // The pointer may have no position, in which case no column is lit and the title stays
        // "Harmonics".
        if (const std::optional<Vec2> pointer = ui.ctx().input().pointer().latest_pos) {
            hovered = column_index_at(h, pointer->x, pointer->y, kHarmonicCount);
        }
    }

    const toolkit::Painter painter = ui.painter();
    layout_text_line(painter, band_above(l, l.min.x, l.max.x), Align2::center_center(), header_text(language, tone),
                     layout->narrow ? kNarrowHeaderSize : kTitleSize, colours.secondary_text);
    layout_text_line(painter, band_below(l), Align2::center_center(),
                     std::string(parameter_label(language, ParamId::Drive)) + "    " +
                         format_parameter_value(language, ParamId::Drive, patch_value(patch, ParamId::Drive)),
                     12.5f, colours.accent);

    const studio_kit::HarmonicViewStyle style{colours.accent, ui_kit::mix_colours(colours.accent, colours.violet, 0.55f),
                                              colours.violet, colours.grid, colours.secondary_text};
    const std::vector<studio_kit::ToneSnapshot> snapshots = snapshots_of(*analysis);
    studio_kit::paint_tone_waveform(style, painter, l, snapshots);
    // The flag says whether a column is hovered; the 0 merely fills the index when none is.
    studio_kit::paint_harmonics(style, painter, h, snapshots, hovered.has_value(), hovered.value_or(0));

    const float centre = 0.5f * (h.min.x + h.max.x);
    // The title and the mix text share one band, split near the panel's centre with a gap of 4
    // between them: 3 to 7 right of the centre, or 37 to 41 when narrow. The narrow split gives
    // the title 34 more, which the mix can spare because mix_text then drops its label.
    layout_text_line(painter, band_above(h, h.min.x, centre + (layout->narrow ? 37.0f : 3.0f)), Align2::left_center(),
                     harmonics_title(language, tone, hovered), kTitleSize, colours.secondary_text);
    const Rect mix_band = band_above(h, centre + (layout->narrow ? 41.0f : 7.0f), h.max.x);
    layout_text_line(painter, mix_band, Align2::right_center(),
                     mix_text(painter, language, patch_value(patch, ParamId::SaturationMix), layout->narrow,
                              mix_band.width()),
                     kTitleSize, colours.violet);
    // Takes the same hovered index as the title and the bars, so all three point at one harmonic.
    paint_harmonic_numbers(painter, *layout, language, hovered, colours);
}

}  // namespace veltrane
