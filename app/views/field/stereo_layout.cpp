/*
 * Draws the stereo page afresh on each call, from the view, layout, source and palette passed in,
 * and keeps no state of its own. stereo_layout is the entry: it puts a title over the part left of
 * the divider, then runs scope, width_drag and field in that order. The source's offline flag
 * decides whether the vectorscope shows the finished analysis or the live traces, while the field
 * reads the source's bands in both cases. Changes to Width leave only as entries in the action
 * list, so the value drawn is the one the view held when the call began.
 */
#include "app/views/field/stereo_layout.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/views/common/edit_actions.h"
#include "app/views/common/text_line.h"
#include "app/views/common/widget_access.h"
#include "app/views/field/field_painters.h"
#include "app/views/field/field_texts.h"
#include "app/views/field/phase_fan.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/analysis/vectorscope.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Color32;
using toolkit::FontId;
using toolkit::Rect;
using toolkit::Vec2;
using studio_kit::StereoPair;

// Multiplies the drag distance while Shift is held: 50 points then change Width by 5 instead of
// 50.
constexpr float kFineWidthDrag = 0.1f;
constexpr float kUnchangedWidth = 100.0f;

// A template so that the analysis points and the live traces go through the same code: the range
// needs size(), and its elements need left and right.
template <typename Frames>
std::vector<StereoPair> stereo_pairs(const Frames& frames) {
    std::vector<StereoPair> pairs;
    pairs.reserve(frames.size());
    for (const auto& f : frames) pairs.push_back({f.left, f.right});
    return pairs;
}

// The original signal's points: the muted text at 68 % (premultiplied at alpha 173).
Color32 original_colour(Color32 muted) {
    // The cast truncates, so adding 0.5 first rounds to nearest: 201 gives 136.68, then 137.18,
    // stored as 137. A full channel of 255 gives 173, equal to the alpha, so no channel exceeds
    // it, as premultiplied colour requires.
    const auto channel = [](uint8_t v) { return static_cast<uint8_t>(std::min(255.0f, v * 0.68f + 0.5f)); };
    return {channel(muted.r), channel(muted.g), channel(muted.b), 173};
}

void scope(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
           const AnalysisPalette& colours, std::span<const float> phase_record) {
    const toolkit::Painter painter = ui.painter();
    const Rect& square = layout.scope;
    const Vec2 centre{0.5f * (square.min.x + square.max.x), 0.5f * (square.min.y + square.max.y)};
    const float s = square.width();
    const FontId label_font{12.0f, toolkit::proportional_family()};
    painter.text({centre.x - 0.41f * s, centre.y - 0.41f * s}, Align2::center_center(), page_text(view.language, "L"), label_font,
                 colours.secondary_text);
    painter.text({centre.x + 0.41f * s, centre.y - 0.41f * s}, Align2::center_center(), page_text(view.language, "R"), label_font,
                 colours.secondary_text);
    // The fan is painted before the vectorscope, so the trace lies on top of it.
    paint_phase_fan(phase_record, painter, square, {colours.teal, colours.violet, colours.accent});

    studio_kit::VectorscopeData data{};
    data.guide = colours.grid;
    data.main_colour = colours.teal;
    // Declared outside the branches so the points are still alive when paint_vectorscope runs.
    // Without an offline source or a live view both stay empty, and the scope is painted without
    // points.
    std::vector<StereoPair> original;
    std::vector<StereoPair> processed;
    // Offline there is one set of points, so the reference stays empty. This branch dereferences
    // view.analysis, which must therefore be set whenever source.offline is true.
    if (source.offline) {
        processed = stereo_pairs(view.analysis->stereo_points);
        data.reference_colour = colours.teal;
    } else if (view.live_view != nullptr) {
        original = stereo_pairs(view.live_view->dry_trace);
        processed = stereo_pairs(view.live_view->processed_trace);
        data.reference_colour = original_colour(colours.secondary_text);
        data.main_trail = true;
    }
    data.reference = original;
    data.main = processed;
    studio_kit::paint_vectorscope(data, painter, square);
}

// Turns one gesture into BeginEdit, a run of set values and CommitEdit. The drag stores no start
// position: each frame adds its own delta to the width just read from the effective patch.
void width_drag(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, Color32 readout_colour,
                UiActions& actions) {
    toolkit::Context& ctx = ui.ctx();
    const float width = patch_value(view.program.effective, ParamId::Width);
    const toolkit::Response r = ui.interact(layout.plot, ui.id().child("field-width"), toolkit::Sense::click_and_drag());
    width_accessibility_info(ui, r, width, view.language);
    if (r.clicked) toolkit::request_focus(ctx, r.id);
    // The branches exclude one another, so the frame that starts a drag opens the edit and does
    // not move the value yet.
    if (r.drag_started) {
        push_edit(actions, audition::BeginEdit{});
    } else if (r.double_clicked) {
        push_set_value(actions, ParamId::Width, kUnchangedWidth);
    } else if (r.dragged && r.drag_delta.x != 0.0f) {
        // The drag is measured on the screen; one point of the page's own scale is one per cent.
        const std::optional<toolkit::LayerTransform> transform = ctx.layer_transform(r.layer);
        // Dividing by the layer's scaling turns screen distance into page distance: 30 screen
        // points at scaling 2 are 15 per cent, or 1.5 with Shift. A missing or non-positive
        // scaling counts as 1, which also rules out a division by zero.
        const float scaling = transform && transform->scaling > 0.0f ? transform->scaling : 1.0f;
        const float k = ctx.input().modifiers().shift ? kFineWidthDrag : 1.0f;
        push_set_value(actions, ParamId::Width, width + r.drag_delta.x / scaling * k);
    }
    // Stands outside the chain above because the frame that ends the drag may still carry
    // movement; the commit is then pushed after that last value.
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
    if (r.hovered) {
        ctx.output().cursor = toolkit::CursorIcon::ResizeHorizontal;
        toolkit::show_hover_text(ui, r, page_text(view.language, "Drag to change stereo width"));
    }
    ui.painter().text({0.5f * (layout.page.min.x + layout.divider), layout.page.max.y - 18.0f}, Align2::center_center(),
                      width_readout(view.language, width), FontId{13.0f, toolkit::proportional_family()}, readout_colour);
}

void field(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
           const AnalysisPalette& colours) {
    const toolkit::Painter painter = ui.painter();
    const FieldArea area{layout.field, {colours.teal, colours.blue, colours.violet, colours.grid, colours.accent}};
    // One point per band under the same index, so a band picked from these points also indexes
    // source.bands, which must not be null.
    const std::array<FieldPoint, kSpectrumBands> points = band_field_points(*source.bands);
    paint_field_grid(area, painter);

    const toolkit::Response r = ui.interact(layout.field, ui.id().child("field-inspect"), toolkit::Sense::hover());
    std::optional<size_t> band;
    if (r.hovered && r.interact_pointer_pos) {
        // The band is picked before the ribbons are painted because the painter needs it to
        // highlight the hovered one. It stays empty when the pointer is elsewhere.
        band = field_band_at(area, r.interact_pointer_pos->x, r.interact_pointer_pos->y, points, points.size());
    }
    paint_field_ribbons(area, painter, points, band);
    if (band) {
        const std::string text = field_band_hover_text(view.language, *band, (*source.bands)[*band]);
        widget_visual_state(ui, r, text);
        toolkit::show_hover_text(ui, r, text);
    } else {
        field_accessibility_info(ui, r, view.language);
    }

    const FontId axis_font{10.0f, toolkit::monospace_family()};
    for (size_t i = 0; i < kLabelledHz.size(); ++i) {
        // Dividing by 3 puts index 0 on the front row and index 3 on the back row. A change in the
        // number of labels needs a new divisor, since field_position clamps rows beyond 1.
        const Vec2 p = field_position(layout.field, static_cast<float>(i) / 3.0f, -1.0f);
        painter.text({p.x - 8.0f, p.y}, Align2::right_center(), frequency_axis_label(view.language, kLabelledHz[i]),
                     axis_font, colours.muted_text);
    }
    const FontId side_font{11.0f, toolkit::proportional_family()};
    const float left = layout.field.min.x;
    const float right = layout.field.max.x;
    const float bottom = layout.page.max.y;
    painter.text({left, bottom - 16.0f}, Align2::center_center(), page_text(view.language, "L"), side_font, colours.secondary_text);
    painter.text({right, bottom - 16.0f}, Align2::center_center(), page_text(view.language, "R"), side_font, colours.secondary_text);
    const float middle = 0.5f * (left + right);
    // Leaves 12 points free at each end for L and R: a field 600 wide gives a half width of 288.
    const float half = 0.5f * (right - left - 24.0f);
    layout_text_line(painter, Rect{{middle - half, bottom - 28.5f}, {middle + half, bottom - 3.5f}},
                     Align2::center_center(), page_text(view.language, "Center"), 11.0f, colours.secondary_text);
}

}  // namespace

// The caller must supply source.bands, and view.analysis too when the source is offline.
void stereo_layout(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, const FieldSource& source,
                   const AnalysisPalette& colours, std::span<const float> phase_record, UiActions& actions) {
    const Rect& page = layout.page;
    layout_text_line(ui.painter(), Rect{{page.min.x, page.min.y + 10.0f}, {layout.divider, page.min.y + 34.0f}},
                     Align2::center_center(), stereo_field_title(view.language, source.offline), 13.0f, colours.text);
    scope(ui, view, layout, source, colours, phase_record);
    width_drag(ui, view, layout, colours.teal, actions);
    field(ui, view, layout, source, colours);
}

}  // namespace veltrane
