#include "app/panes/controls_pane/parameter_dial.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/controls/compact_label.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/dial_geometry.h"
#include "app/views/common/controls/dial_value_field.h"
#include "app/views/common/controls/parameter_display.h"
#include "app/views/common/controls/parameter_response.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/controls/value_strip.h"
#include "app/views/common/edit_actions.h"
#include "app/views/glyphs/stage_glyph_face.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// The label and value text are this much narrower than the dial.
constexpr float kDialTextInset = 4.0f;
// Below this text width the dial shows the strip's built-in knob instead of the stage face.
constexpr float kFaceMinimumWidth = 28.0f;

// The frequency field shown under a Tone band's gain dial.
std::optional<uint32_t> companion_of(uint32_t id, uint8_t page_tab) {
    if (page_tab != kToneTab) return std::nullopt;
    switch (static_cast<ParamId>(id)) {
        case ParamId::Bass: return static_cast<uint32_t>(ParamId::BassFrequency);
        case ParamId::Body: return static_cast<uint32_t>(ParamId::BodyFrequency);
        case ParamId::Presence: return static_cast<uint32_t>(ParamId::PresenceFrequency);
        default: return std::nullopt;
    }
}

TrackSpec strip_track(const DialTrackGeometry& track) {
    switch (track.kind) {
        case DialTrack::horizontal_scrub: return HorizontalTrackSpec{track.length};
        case DialTrack::vertical:
            return VerticalTrackSpec{track.length, track.grip ? 27.0f : 0.0f, track.grip.value_or(0.0f)};
        case DialTrack::none: break;
    }
    return std::monostate{};
}

// The contour ring's live cut of its band (ids 10 to 12) from the newest meter snapshot, in dB.
float live_contour_cut(const StudioView& view, uint32_t id, DialShape shape) {
    const uint32_t band = id - static_cast<uint32_t>(ParamId::BassControl);
    if (shape != DialShape::ContourRing || view.live_view == nullptr || band > 2) return 0.0f;
    const MeterSnapshot& meters = view.live_view->current_meters;
    const float cuts[] = {meters.contour_cut_low, meters.contour_cut_mid, meters.contour_cut_high};
    return cuts[band];
}

}  // namespace

StripLabel dial_strip_label(const toolkit::Painter& painter, LanguageCode language, const DialItem& item,
                            uint8_t page_tab) {
    const float w = item.rect.width();
    return {compact_parameter_label(painter, language, static_cast<ParamId>(item.id), w, page_tab),
            w - kDialTextInset, dial_geometry(page_tab, item.id, w, item.rect.height()).two_line};
}

void parameter_dial(toolkit::Ui& ui, const StudioView& view, UiActions& actions, const DialItem& item,
                    uint8_t page_tab, bool power, float label_size_cap) {
    const uint32_t id = item.id;
    const ParamId param = static_cast<ParamId>(id);
    const std::string full(parameter_label(view.language, param));
    const std::string compact(dial_strip_label(ui.painter(), view.language, item, page_tab).text);
    const DialGeometry geometry = dial_geometry(page_tab, id, item.rect.width(), item.rect.height());

    const float top = (item.rect.min.y + item.rect.max.y - geometry.area_height) / 2.0f;
    const toolkit::Rect area{{item.rect.min.x, top}, {item.rect.max.x, top + geometry.area_height}};
    toolkit::Ui dial = ui.child(area, toolkit::Layout::top_down(), "vlt.dial." + std::to_string(id));
    dial.set_clip_rect(toolkit::intersect_rects(item.rect, ui.clip_rect()));
    // The area's height is the strip and its value fields stacked edge to edge: no spacing between them.
    dial.set_item_spacing({dial.item_spacing().x, 0.0f});
    if (editing_locked(view)) dial.disable();

    const bool dial_dark = ui_kit::theme_for_ui(dial).dark;
    const DialPalette& palette = studio_column(dial_dark);
    const toolkit::Color32 face_colour = dial_face_colour(page_tab, id, ui_kit::theme_for_ui(ui).dark);
    const uint8_t style_tab = param == ParamId::Input ? kOverviewTab : page_tab;
    const DialFace face{stage_style(style_tab), face_colour, live_contour_cut(view, id, item.shape), id, item.shape,
                        item.cap_style, page_tab, power};

    const float text_width = dial.available_size().x - kDialTextInset;
    const ParameterDisplaySpec& row = parameter_display_spec(id);
    float position = patch_value_normalized(view.program.effective, param);
    std::shared_ptr<const ParameterResponse> response;
    if (item.shape == DialShape::ResponseFace) {
        response = parameter_response_face(dial, id, view.device_rate, view.program.effective);
    }
    const uint8_t display_tab = static_cast<uint8_t>(row.section);

    ValueStripSpec spec{.value = position};
    if (const float d = normalize_parameter(row, row.default_value); std::isfinite(d)) spec.default_value = d;
    spec.marker = dial_marker(id);
    spec.show_marker = spec.marker.has_value();
    spec.colour = response ? face_colour : stage_accent_colour(dial_dark, display_tab);
    spec.text_width = text_width;
    spec.track = strip_track(dial_track(page_tab, id, item.shape, response != nullptr, text_width, geometry.knob));
    spec.label = compact;
    spec.two_line = geometry.two_line;
    spec.label_size_cap = label_size_cap;
    // The value text sits in a row of its own under the face: at the face's foot it would cover the face's
    // lower edge and the scrub track drawn there.
    spec.extra_row = geometry.value_row > 0.0f;
    // At rest the strip shows the stored value, as the value field does: the round trip through the position
    // can land on the other side of a rounding step (1.05 dB reads "+1.1 dB" there, "+1.0 dB" in the field).
    spec.formatter = [language = view.language, id, &row, position, stored = patch_value(view.program.effective, param)](
                         float x) {
        return x == position ? format_parameter_value(language, static_cast<ParamId>(id), stored)
                             : dial_value_text(language, id, row, x);
    };
    if (std::isfinite(text_width) && text_width >= kFaceMinimumWidth) {
        spec.face = StripFace{text_width, make_face_callback(dial.ctx(), face, palette, response)};
    }
    spec.id_salt = std::to_string(id);
    spec.knob_size = std::isfinite(geometry.knob) ? std::min(geometry.knob, 96.0f) : 46.0f;

    const toolkit::Response strip = value_strip(dial, spec);
    if (compact != full) {
        toolkit::show_hover_text(dial, strip, full);
        // The strip names its slider by the label it shows: a person hears the full name.
        if (toolkit::AccessNode* node = dial.ctx().described(strip.id)) node->label = full;
    }
    emit_edit_actions(strip, actions, id, denormalize_parameter(row, position));

    dial_value_field(dial, view, actions, id, false);
    if (const auto companion = companion_of(id, page_tab)) dial_value_field(dial, view, actions, *companion, true);
}

}  // namespace veltrane
