/*
 * Shows the app's real timeline widget in a table of fixed situations, followed by the segment
 * digits and the waveform lanes painted directly. The timelines and lanes read one shared fixture
 * analysis, while each timeline gets a view of its own built from its table row. The headings
 * below the timelines are placed from the table's length, so the table can grow without overlap.
 */
#include "tools/kit_gallery/timeline_page.h"

#include <iterator>
#include <string>
#include <string_view>

#include "app/testing/timeline_fixture.h"
#include "app/views/timeline/passage_chips.h"
#include "app/views/timeline/timeline.h"
#include "studio_kit/components/readout/segment_digit.h"
#include "studio_kit/components/readout/waveform_lane.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr float kTimelineLeft = 24.0f;
constexpr float kTimelineRowHeight = 70.0f;

// Rows are filled by position and may stop early, leaving the defaulted fields alone. A new field
// belongs at the end, because one in the middle would shift the values of the longer rows.
struct TimelineCase {
    const char* caption;
    float width;
    bool playing;
    float position;
    bool icon_chips = false;
    int looped = -1;  // the passage row looped, -1 for none
    bool german = false;
    bool no_track = false;
};

const TimelineCase kTimelines[] = {
    {"300 wide, stopped", 300.0f, false, 0.25f},
    {"300 wide, playing, the louder passage looped", 300.0f, true, 0.62f, false, 1},
    {"700 wide, playing", 700.0f, true, 0.41f},
    {"88 wide, icon chips, the softer passage looped", 88.0f, false, 0.2f, true, 0},
    {"German, 300 wide, playing", 300.0f, true, 0.47f, false, -1, true},
    {"no track", 300.0f, false, 0.0f, false, -1, false, true},
};

void draw_timelines(toolkit::Context& ctx, const TrackAnalysis& analysis, float top) {
    // Read once, so rows not marked German follow the language the page was set up with.
    const ui_kit::LanguageCode page_language = ui_kit::active_language(ctx);
    float y = top;
    for (const TimelineCase& c : kTimelines) {
        toolkit::Ui column = page_column(ctx, c.caption, kTimelineLeft, 1200.0f, y, y + kTimelineRowHeight);
        // A fresh view for each row. Without a track, analysis and duration are left at their
        // defaults, which is the state the last row shows.
        StudioView view;
        view.language = c.german ? ui_kit::language::German : page_language;
        view.playing = c.playing;
        view.position = c.position;
        if (!c.no_track) {
            view.analysis = &analysis;
            view.duration = 214.6f;
        }
        // The index picks an entry of app::kPassageRows, so -1 must be filtered out before the
        // cast to size_t would turn it into a huge index.
        if (c.looped >= 0) view.selection = app::row_passage(app::kPassageRows[static_cast<size_t>(c.looped)], &analysis);
        // The actions are dropped at the end of the iteration, so clicking a timeline does not
        // change what the page shows.
        UiActions actions;
        page_caption(column, c.caption);
        column.add_space(6.0f);
        column.horizontal([&](toolkit::Ui& row) { app::draw_timeline(row, view, actions, c.width, c.icon_chips); });
        y += kTimelineRowHeight;
    }
}

void draw_digits(const toolkit::Painter& painter, const ui_kit::KitTheme& theme, float top) {
    const Color32 colour = Color32::from_rgb(0x39, 0xF0, 0xD6);
    constexpr char32_t kCharacters[] = U"0123456789+-,./ ";
    float y = top;
    for (const float size : {6.0f, 12.0f, 24.0f}) {
        // The 16 is the number of characters, the final space included. At size 12 the band is 20
        // + 307.2 = 327.2 wide and 39.2 high.
        const Rect band{{kTimelineLeft, y}, {kTimelineLeft + 20.0f + 1.6f * size * 16.0f, y + 2.6f * size + 8.0f}};
        painter.rect_filled(band, toolkit::CornerRadius::same(3), Color32::from_rgb(0x05, 0x06, 0x07));
        // Starting half a pitch inside the 10-point margin leaves the same room after the last
        // character.
        float x = kTimelineLeft + 10.0f + 0.8f * size;
        // The view stops at the terminator; looping over the array itself would pass the closing
        // null to the painter as a seventeenth character.
        for (const char32_t c : std::u32string_view(kCharacters)) {
            studio_kit::paint_segment_digit(painter, x, (band.min.y + band.max.y) / 2.0f, size, c, colour);
            x += 1.6f * size;
        }
        page_caption(painter, theme, {band.max.x + 12.0f, band.min.y}, "size " + std::to_string(static_cast<int>(size)));
        y = band.max.y + 8.0f;
    }
}

void timeline_draw_lanes(const toolkit::Painter& painter, const ui_kit::KitTheme& theme, const TrackAnalysis& analysis, float top) {
    // The 0.4 here is repeated as text in the lane captions below, so the two must change
    // together.
    const studio_kit::WaveformLaneView view{studio_kit::waveform_lane_style(theme.accent),
                                            studio_kit::waveform_lane_style(theme.text_muted), 0.0, 1.0, 0.4f};
    const studio_kit::WaveformOverview overview{analysis.slot_max, analysis.slot_rms};
    float x = kTimelineLeft;
    for (const float height : {51.0f, 52.0f}) {
        const Rect lane = Rect::from_min_size({x, top + 18.0f}, {560.0f, height});
        page_caption(painter, theme, {x, top}, std::to_string(static_cast<int>(height)) + " high, played to 0.4");
        painter.rect_stroke(lane, toolkit::CornerRadius::same(2), {1.0f, theme.border}, toolkit::StrokeKind::Outside);
        studio_kit::paint_waveform_lane(view, painter, lane, overview.peaks.size(), overview);
        x += 600.0f;
    }
}

}  // namespace

void draw_timeline_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources&) {
    // Built on the first draw and kept, so later frames skip the work and the pointers placed in
    // the views stay valid.
    static const TrackAnalysis analysis = app_testing::timeline_fixture_analysis();
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    page_heading(painter, theme, {kTimelineLeft, 16.0f}, "Timeline");
    draw_timelines(ctx, analysis, 44.0f);
    // With six rows this is 44 + 420 + 12 = 476, and another row moves everything below down by
    // 70.
    const float digits_top = 44.0f + kTimelineRowHeight * static_cast<float>(std::size(kTimelines)) + 12.0f;
    page_heading(painter, theme, {kTimelineLeft, digits_top}, "Segment digits");
    draw_digits(painter, theme, digits_top + 26.0f);
    // The lowest digit band ends 175.2 below digits_top, inside the 210 allowed; a further size
    // would need a larger offset here and below.
    page_heading(painter, theme, {kTimelineLeft, digits_top + 210.0f}, "Waveform lanes");
    timeline_draw_lanes(painter, theme, analysis, digits_top + 236.0f);
}

}  // namespace veltrane::tools
