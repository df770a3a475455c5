/*
 * Draws three nested split panes filled with sample controls. The status bar is shown first, and
 * the page takes the panel rectangle left after it. Each split draws its primary pane through a
 * callback and hands back a secondary rectangle, in which the next split is built: left, then
 * bottom, then right, with the sample controls in what remains. A text functor holding the
 * context's active language is passed down to the functions that show translated words. The
 * selections of the segmented controls live in function statics, so they last from one call to the
 * next.
 */
#include "tools/kit_gallery/panes_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/segmented_control.h"
#include "ui_kit/components/settings_row.h"
#include "ui_kit/components/split_pane/split_pane.h"
#include "ui_kit/components/status_bar.h"
#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::ControlSize;
using ui_kit::IconId;
using ui_kit::Segment;
using ui_kit::StatusKind;
using ui_kit::StatusMessage;

constexpr IconId kNone = ui_kit::kNoIconId;

// The page's texts come from the kit catalogue in the page's language.
struct PanesTexts {
    // Read from the context on each draw, so a change of language shows at the next one.
    ui_kit::LanguageCode code;
    std::string operator()(std::string_view key) const { return std::string(ui_kit::translate_kit_key(code, key)); }
    // For messages that name the product: the name goes in as a catalogue argument, so each
    // translation can place it where its grammar wants it.
    std::string product(std::string_view key) const {
        const ui_kit::CatalogArg product[] = {{"product", "Veltrane"}};
        return ui_kit::format_catalog_text(ui_kit::translate_kit_key(code, key), product);
    }
};

void panes_caption(Ui& ui, const std::string& text) {
    ui.add_space(6);
    Label(text).sized(11.0f).coloured(ui_kit::theme_for_ui(ui).text_muted).show(ui);
    ui.add_space(2);
}

// Grey stand-ins for what the studio puts in its panes.
void placeholder_rows(Ui& pane, int rows, float height) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(pane);
    const Rect area = shrink_by_margin(pane.max_rect(), Margin::same(12.0f));
    const Painter painter = pane.painter();
    // Rows are height + 6 points apart, and the loop stops at the first one that would not fit
    // whole, so `rows` is an upper limit. Widths repeat in threes: in a pane 218 points wide the
    // area is 194, giving about 194, 151 and 116 points.
    for (int i = 0; i < rows; ++i) {
        const float y = area.min.y + i * (height + 6.0f);
        if (y + height > area.max.y) break;
        const float width = area.width() * (i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.78f : 0.6f);
        painter.rect_filled(Rect::from_min_size({area.min.x, y}, {width, height}), CornerRadius::same(4),
                            ui_kit::mix_colours(theme.surface, theme.border, 0.5f));
    }
}

void placeholder_meters(Ui& pane) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(pane);
    const Rect area = shrink_by_margin(pane.max_rect(), Margin::same(14.0f));
    const Painter painter = pane.painter();
    const float levels[] = {0.72f, 0.68f, 0.5f, 0.81f};
    // Four bars share what three 10-point gaps leave. A pane 184 points wide has an area of 156,
    // so each bar is (156 - 30) / 4 = 31.5 points.
    const float width = (area.width() - 3 * 10.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        const Rect bar = Rect::from_min_size({area.min.x + i * (width + 10.0f), area.min.y}, {width, area.height()});
        painter.rect_filled(bar, CornerRadius::same(3), ui_kit::mix_colours(theme.surface, theme.border, 0.4f));
        // y grows downwards, so the level is measured up from the bar's bottom edge: 0.72 fills
        // the lowest 72 % of it. It is painted after the trough, which would otherwise cover it.
        const Rect level{{bar.min.x, bar.max.y - bar.height() * levels[i]}, bar.max};
        painter.rect_filled(level, CornerRadius::same(3), ui_kit::mix_colours(theme.surface, theme.accent, 0.55f));
    }
}

// A button the size of a select, as a settings row's control.
void select_button(Ui& ui, const std::string& text) {
    ui_kit::ButtonSpec spec;
    spec.label = text;
    spec.min_width = 180.0f;
    spec.trailing_icon = IconId::ChevronDown;
    ui_kit::show_button(ui, spec);
}

void settings_rows(Ui& ui, const PanesTexts& t) {
    // The label and value are catalogue keys translated here, while the description arrives
    // already translated, so that nullopt can stand for a row without one.
    const auto row = [&](IconId icon, const char* label, std::optional<std::string> description, const char* value) {
        ui_kit::show_settings_row(ui, icon, t(label), description, [&](Ui& slot) { select_button(slot, t(value)); });
    };
    row(IconId::Globe, "language.label", std::nullopt, "appearance.system");
    ui_kit::settings_divider(ui);
    row(IconId::Sun, "appearance.label", t("appearance.system_hint"), "appearance.dark");
    ui_kit::settings_divider(ui);
    row(kNone, "roll.snap", t("roll.snap_hint"), "roll.qtrip");
    ui_kit::settings_divider(ui);
    row(kNone, "roll.velocity", std::nullopt, "roll.off");
}

void segmented_controls(Ui& ui, const PanesTexts& t) {
    // Selected indices, static because the page is rebuilt on each call and locals would fall back
    // to these starting values. The three sizes start on different segments, and `focused` starts
    // on the segment that is given the focus below.
    static size_t sizes[3] = {2, 1, 0}, icons = 0, disabled = 0, focused = 1;
    const std::vector<Segment> appearance = {{t("appearance.light"), kNone, true},
                                             {t("appearance.dark"), kNone, true},
                                             {t("appearance.system"), kNone, true}};
    const ControlSize size_of[3] = {ControlSize::Small, ControlSize::Medium, ControlSize::Large};
    const char* size_names[3] = {"Small", "Medium", "Large"};
    for (int i = 0; i < 3; ++i) {
        panes_caption(ui, size_names[i]);
        ui_kit::SegmentedControlOptions o;
        // The controls share one parent, so each has its own number: 100 to 102 for the sizes,
        // then 110, 111 and 112.
        o.id_source = 100 + i;
        o.size = size_of[i];
        ui_kit::show_segmented_control(ui, o, sizes[i], appearance);
    }
    panes_caption(ui, "Icons");
    const std::vector<Segment> transport = {{t("transport.play"), IconId::Play, true},
                                            {t("transport.pause"), IconId::Pause, true},
                                            {t("transport.stop"), IconId::Stop, true}};
    // One options object serves the last three controls; only its id changes, so all of them have
    // the default size.
    ui_kit::SegmentedControlOptions o;
    o.id_source = 110;
    ui_kit::show_segmented_control(ui, o, icons, transport);
    panes_caption(ui, "Disabled segment");
    const std::vector<Segment> tools = {
        {t("roll.select"), kNone, true}, {t("roll.draw"), kNone, false}, {t("roll.snap"), kNone, true}};
    o.id_source = 111;
    ui_kit::show_segmented_control(ui, o, disabled, tools);
    panes_caption(ui, "Keyboard focus");
    o.id_source = 112;
    // Rebuilds the id that the control below gives its second segment. The 112 here must equal
    // id_source and the parent must be the same `ui`, or the focus goes to an id that no segment
    // has. It is requested on every draw, before the control is shown, so the focus returns here
    // even after moving elsewhere.
    const WidgetId focus = ui_kit::segment_id(ui.id().child_number(112), 1);
    request_focus(ui.ctx(), focus);
    ui_kit::show_segmented_control(ui, o, focused, appearance);
}

void status_lines(Ui& ui, const PanesTexts& t) {
    // One line per status kind. The two messages fetched through product() take the product's name
    // as an argument; the others are plain texts.
    const std::pair<StatusKind, std::string> lines[] = {
        {StatusKind::Neutral, t("transport.starting")},
        {StatusKind::Info, t("appearance.system_hint")},
        {StatusKind::Success, t.product("settings.remembered")},
        {StatusKind::Warning, t("edit.wait_save")},
        {StatusKind::Error, t.product("settings.save_failed")},
    };
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    uint64_t source = 200;
    for (const auto& [kind, message] : lines) {
        StatusMessage s;
        s.kind = kind;
        s.message = message;
        s.id_source = source++;
        s.right_parts = {"48 kHz", "24-bit"};
        ui.add_space(3);
        // The strip spans the available width at the cursor. Its background is painted before the
        // line, so the text lies on top of it.
        const Rect strip = Rect::from_min_size(ui.available_rect().min, {ui.available_size().x, ui_kit::kStatusBarHeight});
        ui.painter().rect_filled(strip, CornerRadius::same(4), theme.surface);
        Ui line = ui.child(shrink_by_margin(strip, {14.0f, 12.0f, 0.0f, 0.0f}), Layout::left_to_right(),
                           "line" + std::to_string(s.id_source));
        ui_kit::show_status_line(line, s, theme);
        // The strip was placed by rectangle, so the cursor is moved past the whole of it; the next
        // line then starts below the strip whatever height the text took.
        ui.advance_cursor_after_rect(strip);
    }
}

void analysis_area(Ui& area, const PanesTexts& t) {
    const Rect all = shrink_by_margin(area.max_rect(), Margin::same(16.0f));
    // The left column is a fixed 460 points and the right one starts at 490, which leaves a
    // 30-point gap and gives the right column the rest of the width.
    Ui left = area.child(Rect::from_min_size(all.min, {460.0f, all.height()}), Layout::top_down(), "settings");
    panes_caption(left, "Settings rows, side by side");
    settings_rows(left, t);
    panes_caption(left, "Stacked, 300 points wide");
    // The scope confines the 300-point limit to the second set of rows. The same rows are drawn
    // twice so that the two arrangements can be compared.
    left.scope([&](Ui& narrow) {
        narrow.set_max_width(300.0f);
        settings_rows(narrow, t);
    });
    Ui right = area.child({{all.min.x + 490.0f, all.min.y}, all.max}, Layout::top_down(), "controls");
    segmented_controls(right, t);
    panes_caption(right, "Status lines");
    status_lines(right, t);
}

// One of the studio's remembered split panes.
ui_kit::SplitPaneOptions studio_split(const char* id, ui_kit::SplitSide side, float default_size, float min_primary,
                                      float min_secondary) {
    ui_kit::SplitPaneOptions o;
    o.id = WidgetId::from_text(id);
    o.default_size = default_size;
    o.min_primary = min_primary;
    o.min_secondary = min_secondary;
    o.side = side;
    o.omit_default = true;
    return o;
}

}  // namespace

void draw_panes_page(Context& ctx, const Painter& /*painter*/, const GalleryResources& /*res*/) {
    const PanesTexts t{ui_kit::active_language(ctx)};
    StatusMessage bar;
    bar.kind = StatusKind::Error;
    const std::string failed = t.product("settings.save_failed");
    // Three copies make a message much longer than a usual one, to show how the bar copes beside a
    // retry action and four parts on the right.
    bar.message = failed + " " + failed + " " + failed;
    bar.detail = t("action.retry");
    bar.right_parts = {"48 kHz", "24-bit", "−14.2 LUFS", "CPU 3%"};
    // Must come before remaining_panel_rect(), or the page would be laid out over the bar's space.
    ui_kit::show_status_bar(ctx, bar);

    UiOptions options = UiOptions::at(remaining_panel_rect(ctx));
    options.id = WidgetId::from_text("gallery.panes");
    Ui page(ctx, options);
    const float width = page.available_size().x;
    // The 660 points kept for the rest cover the minimums of the meters split nested in it, 490 +
    // 152 = 642.
    const auto library = studio_split("vlt.library", ui_kit::SplitSide::Left, width < 1060.0f ? 190.0f : 218.0f, 178, 660);
    const auto outer = ui_kit::show_split_pane_remembered(page, library, [](Ui& pane) { placeholder_rows(pane, 24, 22.0f); });

    Ui rest = page.child(outer.secondary, Layout::top_down(), "rest");
    const float height = rest.available_size().y;
    // Three tenths of the height, kept within 158 to 228: 700 gives 210, 500 gives 150 and so 158,
    // 800 gives 240 and so 228. An unbounded height has no useful fraction and takes 240.
    const float detail_size = std::isfinite(height) ? std::clamp(0.3f * height, 158.0f, 228.0f) : 240.0f;
    const auto detail = studio_split("vlt.detail", ui_kit::SplitSide::Bottom, detail_size, 146, 270);
    const auto lower = ui_kit::show_split_pane_remembered(rest, detail, [](Ui& pane) { placeholder_rows(pane, 8, 28.0f); });

    Ui upper = rest.child(lower.secondary, Layout::top_down(), "analysis");
    const float meters_size = upper.available_size().x < 800.0f ? 162.0f : 184.0f;
    const auto meters = studio_split("vlt.meters", ui_kit::SplitSide::Right, meters_size, 152, 490);
    const auto analysis = ui_kit::show_split_pane_remembered(upper, meters, [](Ui& pane) { placeholder_meters(pane); });
    Ui area = upper.child(analysis.secondary, Layout::top_down(), "area");
    // The left column's width is fixed and the samples are tall, so without the clip they could
    // paint over the neighbouring panes when the window is small.
    area.set_clip_rect(analysis.secondary);
    analysis_area(area, t);
}

}  // namespace veltrane::tools
