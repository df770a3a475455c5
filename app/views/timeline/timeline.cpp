/*
 * Draws the middle of the transport bar from a read-only view and turns input into queued actions;
 * nothing here changes the playback state itself. The readout is allocated first because its
 * rectangle places the frame that also lies behind the strip; the strip is then drawn on top of
 * it, and the chips follow. Seeks leave as a fraction of the track, loops as a selection that is
 * set or cleared. The strip's description and the millisecond scale are plain functions of the
 * view, so they can be used without drawing.
 */
#include "app/views/timeline/timeline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/text/app_catalog.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/timeline/passage_chips.h"
#include "app/views/timeline/play_time.h"
#include "app/views/timeline/time_readout.h"
#include "app/views/timeline/timeline_texts.h"
#include "base/numbers.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/readout/waveform_lane_focus.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::app {

namespace {

using toolkit::Color32;
using toolkit::Rect;

const Color32 kFrameTint = Color32::from_rgb(0x89, 0xDB, 0xDC);
const Color32 kPlayingDigits = Color32::from_rgb(0x39, 0xF0, 0xD6);
const Color32 kStoppedDigits = Color32::from_rgb(0xF3, 0xF2, 0xEE);
const Color32 kDurationText = Color32::from_rgb(0x91, 0xA3, 0xA6);
const Color32 kDivider = Color32::from_rgb(0x27, 0x37, 0x3D);

// The played part in the accent's teal, the rest in grey; the alpha colours are premultiplied as written.
const studio_kit::WaveformLaneStyle kPlayedLane{Color32::from_premultiplied(0x20, 0x89, 0x7A, 0x91),
                                                Color32::from_rgb(0x4B, 0xAD, 0xFF), Color32::from_rgb(0x39, 0xF0, 0xD6),
                                                Color32::from_rgb(0x39, 0xF0, 0xD6)};
const studio_kit::WaveformLaneStyle kAheadLane{Color32::from_premultiplied(0x50, 0x5A, 0x5B, 0x8C),
                                               Color32::from_rgb(0x91, 0xA3, 0xA6), Color32::from_rgb(0xC3, 0xCF, 0xCD),
                                               Color32::from_rgb(0x99, 0xC3, 0xDF)};

constexpr float kChipGap = 8.0f;

// Clamping alone would not do, as NaN passes through std::clamp unchanged. Infinity also gives 0
// here and not 1.
float playhead_fraction(float position) { return std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f; }

struct ReadoutTexts {
    std::string position;
    std::string duration;
};

// The frame has to come first, since later painting covers it. With the 79 × 32 box at the origin
// and a 200-point strip it runs from (0, −2) to (288, 34), so this must also be called before the
// strip is shown.
void paint_readout(const toolkit::Painter& painter, const Rect& box, const ReadoutTexts& texts, bool playing,
                   float strip_width) {
    // One recessed frame holds the readout and the strip after it.
    paint_inset_frame(painter, {{box.min.x, box.min.y - 2.0f}, {box.max.x + strip_width + 9.0f, box.min.y + 34.0f}},
                      kFrameTint);
    paint_time_readout(painter, box, texts.position, playing ? kPlayingDigits : kStoppedDigits);
    const toolkit::Vec2 centre = toolkit::rect_center(box);
    painter.text({centre.x, centre.y + 9.5f}, toolkit::Align2::center_center(), texts.duration,
                 toolkit::FontId{10.0f, toolkit::monospace_family()}, kDurationText);
    painter.line_segment({box.max.x, box.min.y + 3.0f}, {box.max.x, box.max.y - 3.0f}, {1.0f, kDivider});
}

// Seeks the strip asked for by pointer, else by the keys while it holds focus (in milliseconds). The focus
// runs every frame, the pointer's too: a click is what focuses the strip.
void seek_from_strip(toolkit::Ui& row, const StudioView& view, const WaveformStripResult& strip, UiActions& actions) {
    const TimelineMilliseconds ms = timeline_milliseconds(view);
    const std::optional<uint64_t> stepped = studio_kit::waveform_lane_focus(strip.response, row, ms.position, ms.total);
    // A pointer seek wins over a key step in the same frame, so at most one Seek is queued here.
    if (strip.seek_requested) {
        actions.push_back(ui_action::Seek{strip.seek_fraction});
    } else if (stepped) {
        // The floor of 1 avoids a division by zero on a track without length. A step to 45875 of
        // 183500 ms becomes 0.25; the division is done in double and narrowed only at the end.
        const double total = static_cast<double>(std::max<uint64_t>(ms.total, 1));
        actions.push_back(ui_action::Seek{static_cast<float>(static_cast<double>(*stepped) / total)});
    }
}

void show_strip_hover_text(toolkit::Ui& row, const StudioView& view, const toolkit::Response& strip) {
    // A strip without a track has no time to show.
    if (!(view.duration > 0.0f) || !strip.hovered || !strip.interact_pointer_pos || !(strip.rect.width() > 0.0f)) return;
    // A pointer 50 points into a 200-point strip gives 0.25; the clamp covers a position beyond
    // either end.
    const float f = std::clamp((strip.interact_pointer_pos->x - strip.rect.min.x) / strip.rect.width(), 0.0f, 1.0f);
    toolkit::show_hover_text(row, strip, strip_hover_text(view, f));
}

// The icon button takes its tooltip through the options, while the labelled button has it attached
// to its response afterwards. Either way the caller reads the click from the returned response.
toolkit::Response show_chip(toolkit::Ui& row, const PassageRow& passage_row, bool icon_form, bool active,
                            Color32 colour, const std::string& label, const std::string& tooltip) {
    if (icon_form) {
        ui_kit::IconButtonOptions options;
        options.label = label;
        options.tooltip = tooltip;
        options.glyph = passage_row.icon;
        options.tint = colour;
        options.icon_colour = colour;
        options.selected = active;
        options.style = ui_kit::ControlStyle::Ghost;
        options.size = ui_kit::IconButtonSize::Medium;
        return ui_kit::icon_button(row, options);
    }
    ui_kit::ButtonSpec spec = passage_chip_button(label, passage_row.icon, colour);
    spec.selected = active;
    const toolkit::Response response = ui_kit::show_button(row, spec);
    toolkit::show_hover_text(row, response, tooltip);
    return response;
}

void show_chips(toolkit::Ui& row, const StudioView& view, UiActions& actions, bool icon_form) {
    const bool dark = ui_kit::theme_for_ui(row).dark;
    for (const PassageRow& passage_row : kPassageRows) {
        const std::optional<Passage> passage = row_passage(passage_row, view.analysis);
        // A row without a passage draws no chip, and the dereference in the tooltip call below
        // depends on this skip.
        if (!passage) continue;
        const bool active = passage_is_active(passage, view.selection);
        const toolkit::Response response =
            show_chip(row, passage_row, icon_form, active, dark ? passage_row.dark_colour : passage_row.light_colour,
                      std::string(translate_app_text(view.language, passage_row.label)),
                      passage_chip_tooltip(view, passage_row, *passage, active));
        // The active chip leaves the loop; the other loops its own passage.
        if (response.clicked) actions.push_back(ui_action::SetSelection{active ? std::nullopt : passage});
    }
}

}  // namespace

WaveformStrip timeline_strip(const StudioView& view) {
    WaveformStrip strip;
    strip.label = std::string(translate_app_text(view.language, "Seek"));
    // The salt comes from a fixed text and not from the translated label, so it stays the same
    // when the language changes.
    strip.id_salt = toolkit::WidgetId::from_text("vlt.transport.axis").value();
    if (view.analysis != nullptr) strip.overview = {view.analysis->slot_max, view.analysis->slot_rms};
    for (const PassageRow& row : kPassageRows) {
        const std::optional<Passage> passage = row_passage(row, view.analysis);
        // A row without a passage still adds a mark, of zero length, so the marks keep the order
        // and number of the rows.
        strip.markers.push_back({passage ? passage->start : 0.0f, passage ? passage->end : 0.0f, row.mark_colour,
                                 passage_is_active(passage, view.selection)});
    }
    strip.playhead = playhead_fraction(view.position);
    strip.lane_styles = std::pair{kPlayedLane, kAheadLane};
    strip.interactive = view.duration > 0.0f;
    return strip;
}

TimelineMilliseconds timeline_milliseconds(const StudioView& view) {
    // Widened to double before scaling, because float holds every whole number only up to
    // 16777216, about 4.7 hours in milliseconds. A duration of 183.5 s gives 183500, and a
    // playhead at 0.25 then gives 45875.
    const uint64_t total = saturating_cast<uint64_t>(std::round(static_cast<double>(view.duration) * 1000.0));
    const double share = static_cast<double>(total) * playhead_fraction(view.position);
    return {total, saturating_cast<uint64_t>(std::round(share))};
}

void draw_timeline(toolkit::Ui& row, const StudioView& view, UiActions& actions, float width, bool icon_chips) {
    const WaveformStrip strip_description = timeline_strip(view);
    const double duration = view.duration;
    const ReadoutTexts texts{format_play_time(view.position * duration, view.language),
                             format_play_time(duration, view.language)};
    const toolkit::Response readout = row.allocate_exact_size(kReadoutSize, toolkit::Sense::hover());
    paint_readout(row.painter(), readout.rect, texts, view.playing, width);
    // The digits are painted as shapes, so the two times are given to assistive technology as text
    // here.
    ui_kit::describe_control(row, readout.id, toolkit::AccessRole::Label,
                             std::string(translate_app_text(view.language, "Playback position")) + "  " +
                                 texts.position + " / " + texts.duration);

    // The strip lies in the readout's frame, which is dark in either theme: it draws with the dark theme's
    // text and border colours so its playhead and hover line show on it.
    ui_kit::with_scoped_theme(row, ui_kit::dark_theme(), nullptr, [&](toolkit::Ui& framed) {
        // The strip is shown before the two calls below because both work on the response it
        // returns for this frame.
        const WaveformStripResult strip = show_waveform_strip(framed, strip_description, width, kTimelineStripHeight);
        seek_from_strip(framed, view, strip, actions);
        show_strip_hover_text(framed, view, strip.response);
    });

    row.add_space(kChipGap);
    // Runs outside the scoped dark theme, since the chips pick their colours by the theme found on
    // `row`.
    show_chips(row, view, actions, icon_chips);
}

}  // namespace veltrane::app
