/*
 * Shows the building blocks of dialog sheets in three fixed-width columns, one small function per
 * block, called from the page function at the end. The kit supplies the structure of most blocks
 * and calls back into lambdas here for the text, passing the widths and colours to use. Translated
 * strings come from one SheetsTexts object made at the start of each draw, while headings, paths,
 * key names and the trace are literals. Clicks lead to no action. Two things outlive a draw: the
 * chosen shortcut category and the sample trace.
 */
#include "tools/kit_gallery/sheets_page.h"

#include <string>

#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/dialogs/dialog_rows.h"
#include "ui_kit/dialogs/error_trace.h"
#include "ui_kit/dialogs/icon_tile.h"
#include "ui_kit/dialogs/progress_display.h"
#include "ui_kit/dialogs/sheet_content_rows.h"
#include "ui_kit/dialogs/sheet_surfaces.h"
#include "ui_kit/dialogs/startup/action_card.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/dialogs/shortcut_keys.h"
#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::IconId;
using ui_kit::KitTheme;

constexpr float kNarrowColumn = 380.0f;  // the first column's
// The second column's width. With the gaps of 28 that the page sets, the three columns need 380 +
// 392 + 440 + 2 * 28 = 1268 across.
constexpr float kSheetsColumn = 392.0f;
constexpr float kWideColumn = 440.0f;  // the tiles' and the trace's

// The sample contents speak the page's language through the kit catalogue.
struct SheetsTexts {
    ui_kit::LanguageCode code;
    // Every lookup passes the product argument, whether or not the text has a place for it. The
    // result is a new string, so callers that need the text for longer than one expression keep it
    // in a local.
    std::string operator()(std::string_view key) const {
        const ui_kit::CatalogArg product[] = {{"product", "Veltrane"}};
        return ui_kit::format_catalog_text(ui_kit::translate_kit_key(code, key), product);
    }
};

void sheets_heading(Ui& ui, const char* text) {
    ui.add_space(10.0f);
    Label{text}.sized(11.0f).coloured(ui_kit::theme_for_ui(ui).text_muted).show(ui);
    ui.add_space(2.0f);
}

// The width limit is set before either label is added, so that the wrapped message breaks at it.
// The caller's region keeps that limit afterwards, which is why callers pass a column of their
// own.
void title_and_message(Ui& ui, const KitTheme& t, float width, const std::string& title, const std::string& message) {
    ui.set_max_width(width);
    Label{title}.sized(14.0f).made_strong().coloured(t.text).show(ui);
    Label{message}.sized(12.5f).coloured(t.text_muted).wrapped(true).show(ui);
}

void sheet_message(Ui& ui, const KitTheme& t, const SheetsTexts& tr) {
    // Kept in named locals so that the text outlives the whole call below, including the callbacks
    // that read it back.
    const std::string detail = tr("settings.save_failed");
    const std::string title = tr("edit.finishing"), message = tr("edit.wait_save");
    ui_kit::show_sheet_message(
        ui, t, {title, message, detail, "~/Music/Master bus — final mix.vtproject"}, ui_kit::kToneDanger, true,
        {[&](Ui& row, const ui_kit::SheetMessageHeading& h) {
             row.set_item_spacing({14.0f, 4.0f});
             ui_kit::show_icon_tile(row, h.theme, h.icon, {.side = 42.0f, .tone = h.tone});
             row.with_layout(Layout::top_down(), [&](Ui& column) {
                 title_and_message(column, h.theme, h.text_width, std::string(h.title), std::string(h.message));
             });
         },
         [&](Ui& panel, const ui_kit::SheetMessageDetail& d) {
             // 380 - 28 = 352, narrower than the column so that the wrapped detail text leaves
             // room for the panel around it.
             panel.set_max_width(kNarrowColumn - 28.0f);
             // Both parts of the detail are optional, and an absent one adds no label and so takes
             // no row.
             if (d.first) Label{std::string(*d.first)}.sized(12.0f).coloured(d.text).wrapped(true).show(panel);
             if (d.second) {
                 Label{std::string(*d.second)}.sized(11.5f).coloured(d.text_muted).wrapped(true).show(panel);
             }
         },
         [&](Ui& row, const ui_kit::SheetMessageFooter& f) {
             // The footer is a plain label in the accent colour handed over by the kit, not a
             // button, so there is no result to read.
             Label{tr("edit.keep")}.sized(12.0f).coloured(f.accent_strong).show(row);
         }});
}

void location_row(Ui& ui, const SheetsTexts& tr) {
    // The call requires this flag, but the page does not read it afterwards: opening the location
    // does nothing here.
    bool clicked = false;
    ui_kit::show_location_row(ui, tr("action.open"), clicked, [&](Ui& column, float width) {
        // The theme is looked up from the column the kit hands over, not from the outer region, so
        // the labels follow whatever theme is in force inside the row.
        const KitTheme t = ui_kit::theme_for_ui(column);
        column.set_max_width(width);
        Label{"~/Music/Projects"}.sized(12.5f).coloured(t.text).show(column);
        Label{tr("file.all")}.sized(11.0f).coloured(t.text_muted).show(column);
    });
}

void header_panel(Ui& ui, const KitTheme& t, const SheetsTexts& tr) {
    ui.allocate_ui_with_layout({kSheetsColumn, 150.0f}, Layout::top_down(), [&](Ui& body) {
        // Filled in at the end of the panel's content callback and read by the close button
        // afterwards. The panel must therefore be drawn first; in the other order the button would
        // be placed against an empty default rectangle.
        Rect panel;
        ui_kit::sheet_panel_content(body, 1.0f, t.raised, [&](Ui& inside) {
            inside.set_min_width(kSheetsColumn);
            Frame band;
            band.inner_margin = {22.0f, 16.0f, 16.0f, 14.0f};
            band.show(inside, [&](Ui& row_region) {
                // 38 is the sum of the band's first two margins, 22 and 16, so the row gets 392 -
                // 38 = 354 and the band with its margins fills the column. Setting minimum and
                // maximum alike holds the row at that width whatever the length of the translated
                // title. A change to those margins has to be repeated here.
                row_region.set_min_width(kSheetsColumn - 38.0f);
                row_region.set_max_width(kSheetsColumn - 38.0f);
                row_region.horizontal([&](Ui& row) {
                    // The last callback is empty on purpose: the header row takes a second slot
                    // for content, and this sample puts nothing in it.
                    ui_kit::sheet_header_row(
                        row, t, {IconId::Settings, ui_kit::kToneAccent, false, kSheetsColumn},
                        [&](Ui& column, float width) {
                            title_and_message(column, t, width, tr("settings.title"), tr("appearance.label"));
                        },
                        [](Ui&) {});
                });
            });
            Frame content;
            content.inner_margin = {22.0f, 22.0f, 4.0f, 22.0f};
            content.show(inside, [&](Ui& body_text) {
                Label{tr("appearance.system_hint")}.sized(12.5f).coloured(t.text_muted).show(body_text);
                Label{tr("settings.remembered")}
                    .sized(12.5f)
                    .coloured(t.text_muted)
                    .wrapped(true)
                    .show(body_text);
            });
            // Taken after both frames have been added, so that it covers the band and the text
            // below it.
            panel = inside.min_rect();
        });
        ui_kit::close_button_content(body, 1.0f, panel, [&](Ui& corner) {
            ui_kit::icon_button(corner, {.label = tr("window.close"), .glyph = IconId::Close,
                                         .size = ui_kit::IconButtonSize::Small});
        });
    });
}

// A button per action; the grid lays them out in columns of the width it is handed.
bool action_button(Ui& region, const std::string& label, size_t index, float width) {
    ui_kit::ButtonSpec spec;
    spec.label = label;
    // The first action is the primary one and the rest are secondary, so the order of the labels
    // decides which button stands out.
    spec.style = index == 0 ? ui_kit::ControlStyle::Primary : ui_kit::ControlStyle::Secondary;
    spec.size = ui_kit::ControlSize::Small;
    // A minimum and not a fixed width, so that buttons with short labels still fill their grid
    // column.
    spec.min_width = width;
    return ui_kit::show_button(region, spec).clicked;
}

void action_rows(Ui& ui, const KitTheme& t, const SheetsTexts& tr) {
    // Builds the heading callback for a row. The two key pointers are captured by value because
    // they are parameters of this lambda and are gone by the time the kit runs the callback; theme
    // and texts are captured by reference, as they outlive both calls below.
    const auto head = [&](const char* title, const char* message) {
        return [&t, &tr, title, message](Ui& row, const ui_kit::ActionRowHead& h) {
            row.set_item_spacing({14.0f, 4.0f});
            ui_kit::show_icon_tile(row, t, IconId::FileAudio, {.side = 38.0f, .tone = ui_kit::kToneNeutral});
            row.with_layout(Layout::top_down(), [&](Ui& column) {
                title_and_message(column, t, h.text_width, tr(title), tr(message));
            });
        };
    };
    const std::string labels[] = {tr("action.save"), tr("edit.discard"), tr("edit.keep")};
    // The single action is the start screen's card.
    const std::string choose = tr("action.choose_file");
    // The action's index is left unnamed because this builder serves a row with one action. The id
    // comes from the kit and is passed on to the card.
    const auto single = [&](Ui& region, const KitTheme& theme, WidgetId id, size_t, float width) {
        return ui_kit::action_card(region, theme, id, {std::nullopt, "choose", choose, IconId::FileAudio, true},
                                   width);
    };
    const auto grid = [&](Ui& column, const ui_kit::ActionGrid& g) {
        // Stays empty when no button was clicked in this draw. Should two report a click in the
        // same pass, the later one wins.
        std::optional<size_t> clicked;
        column.allocate_ui_with_layout({g.width, 0.0f}, Layout::wrapping_rows(), [&](Ui& rows) {
            rows.set_item_spacing({10.0f, 8.0f});
            // Loops over the labels themselves and not over a count from the kit, so the count
            // given to the row below must be the size of this same array.
            for (size_t i = 0; i < std::size(labels); ++i) {
                if (action_button(rows, labels[i], i, g.column_width)) clicked = i;
            }
        });
        return clicked;
    };
    // Both rows receive both builders, single and grid, and differ in the action count, 1 here and
    // 3 below, and in the optional text, which this one leaves out. Their ids must differ so that
    // the two rows are not taken for the same widget.
    ui_kit::show_action_row(ui, t, {WidgetId::from_text("gallery-single"), 1, std::nullopt},
                            {head("action.start_empty", "file.all"), single, grid});
    ui.add_space(14.0f);
    ui_kit::show_action_row(ui, t, {WidgetId::from_text("gallery-grid"), std::size(labels), tr("edit.wait_save")},
                            {head("edit.finishing", "edit.save_continue"), single, grid});
}

void shortcuts(Ui& ui, const KitTheme& t, const SheetsTexts& tr) {
    // Starts at index 1, the Edit chip. Being static, it is shared by every call of this function,
    // and an empty value means that no category is chosen.
    static std::optional<size_t> filter = 1;  // the page keeps the sheet's filter while it runs
    bool changed = false;
    // Declared before the chips, which are built from these strings, so that the names are still
    // there whenever the chips are read.
    const std::string names[] = {tr("menu.file"), tr("menu.edit"), tr("menu.play"), tr("menu.help")};
    const ui_kit::ShortcutCategoryChip chips[] = {
        {names[0], IconId::Folder}, {names[1], IconId::Pencil}, {names[2], IconId::Play}, {names[3], std::nullopt}};
    ui.allocate_ui_with_layout({kSheetsColumn, 0.0f}, Layout::wrapping_rows(), [&](Ui& row) {
        ui_kit::show_category_chips(row, chips, filter, changed);
    });
    ui.add_space(6.0f);
    // The samples cover two alternatives split by a slash, a chord whose key is itself the plus
    // sign, and an ordinary chord.
    const std::pair<std::string, const char*> rows[] = {
        {tr("action.redo"), "Ctrl+Shift+Z / Ctrl+Y"}, {tr("zoom.in"), "Ctrl++"}, {tr("action.undo"), "Ctrl+Z"}};
    // Goes through the same three shortcuts twice, first with highlight 0 and then with 1, which
    // gives six rows to compare.
    for (const float highlight : {0.0f, 1.0f}) {
        for (const auto& [row_label, row_keys] : rows) {
            const std::string& label = row_label;  // a lambda cannot capture a structured binding in clang 14
            const char* keys = row_keys;
            ui.allocate_ui_with_layout({kSheetsColumn, 30.0f}, Layout::left_to_right(), [&](Ui& row) {
                row.allocate_ui_with_layout({130.0f, 24.0f}, Layout::left_to_right(), [&](Ui& name) {
                    Label{label}.sized(12.5f).coloured(t.text).show(name);
                    // Widens the name cell to 130 even when the label is shorter, so that the key
                    // caps of all rows start at the same x.
                    name.set_min_width(130.0f);
                });
                ui_kit::shortcut_keys_row(row, keys, t.text_muted, t, highlight);
            });
        }
    }
}

void icon_tiles(Ui& ui, const KitTheme& t) {
    // Indexed by tone below, so it needs an entry for each of the five tones.
    const IconId icons[] = {IconId::Info, IconId::Keyboard, IconId::CheckCircle, IconId::Warning, IconId::Alert};
    for (const float side : {20.0f, 38.0f, 80.0f}) {
        ui.horizontal([&](Ui& row) {
            // The largest tiles sit closer together to fit: five of 80 with four gaps of 10 come
            // to 440, exactly the width of this column.
            row.set_item_spacing({side < 40.0f ? 14.0f : 10.0f, 8.0f});
            for (uint8_t tone = 0; tone < 5; ++tone) {
                // Comparing floats for equality works here because side is copied straight from
                // the literal 80.0f in the list. One of the 15 tiles gets the spinner, the large
                // one in the accent tone, and its phase is the same constant on every draw.
                const bool spinning = side == 80.0f && tone == ui_kit::kToneAccent;
                ui_kit::show_icon_tile(row, t, icons[tone],
                                       {.side = side, .tone = tone, .spinner = spinning, .phase = 0.12f});
            }
        });
        ui.add_space(side < 40.0f ? 2.0f : 6.0f);
    }
}

void progress(Ui& ui, const KitTheme& t, const SheetsTexts& tr) {
    ui.allocate_ui_with_layout({kWideColumn, 52.0f}, Layout::left_to_right(Align::Min), [&](Ui& row) {
        ui_kit::progress_summary_row(
            row, t, {IconId::Download, tr("edit.wait_save"), 0.3f}, std::string("62 %"),
            [&](Ui& column, std::optional<std::string_view> detail) {
                // Leaves 440 - 130 = 310 for the title and detail, keeping the remainder of the
                // row for the icon and the percentage.
                column.set_max_width(kWideColumn - 130.0f);
                Label{tr("edit.finishing")}.sized(14.0f).made_strong().coloured(t.text).show(column);
                if (detail) Label{std::string(*detail)}.sized(12.0f).coloured(t.text_muted).wrapped(true).show(column);
            },
            [&](Ui& end, std::string text) { Label{std::move(text)}.sized(13.0f).coloured(t.accent_strong).show(end); });
    });
}

std::string sample_trace() {
    std::string trace = "engine error: the output device stopped answering (code 19)";
    const char* const frames[] = {"veltrane::engine::render_block", "veltrane::core::MixbusProcessor::process",
                                  "veltrane::platform::AlsaHost::pump", "veltrane::engine::Playback::run"};
    // Adds 39 frames to the message line, 40 lines in all. For i = 1 the line reads "#1
    // veltrane::core::MixbusProcessor::process + 0x107", because 1 % 4 picks the second name and
    // 100 + 7 * 1 is 107.
    for (int i = 1; i < 40; ++i) {
        trace += "\n  #" + std::to_string(i) + "  " + frames[i % 4] + " + 0x" + std::to_string(100 + 7 * i);
    }
    return trace;
}

// One line of monospace text, shortened to the width.
void mono_text(Ui& ui, std::string_view text, Color32 colour, float max_width) {
    // The text is laid out before space is allocated because the row takes the width the shortened
    // text really has, not the full limit.
    const auto fitted = ui_kit::layout_text_elided(ui.painter(), std::string(text), {11.0f, monospace_family()}, max_width);
    const Rect rect = ui.allocate_exact_size({fitted->size().x, 15.0f}, Sense::hover()).rect;
    // Centres the text in the 15 high row: a layout 13 high is moved down by 1.
    ui.painter().galley({rect.min.x, rect.min.y + (15.0f - fitted->size().y) * 0.5f}, fitted, colour);
}

void error_trace(Ui& ui, const KitTheme& t) {
    // Built on the first draw and kept, so that the 40 lines are not put together again for every
    // frame.
    static const std::string trace = sample_trace();
    ui.allocate_ui_with_layout({kWideColumn, ui.available_size().y}, Layout::top_down(), [&](Ui& box) {
        ui_kit::show_detail_panel(box, t, [&](Ui& panel) {
            panel.set_min_width(kWideColumn - 28.0f);
            ui_kit::show_error_trace(panel, t, WidgetId::from_text("gallery-trace"), trace,
                                     [&](Ui& lines, const ui_kit::ErrorTraceLines& l) {
                // The vertical gap of 1 makes each line take 15 + 1 = 16. The rule drawn at the
                // end of the row relies on this gap.
                lines.set_item_spacing({0.0f, 1.0f});
                for (size_t i = 0; i < l.lines.size(); ++i) {
                    lines.allocate_ui_with_layout({kWideColumn - 28.0f, 15.0f}, Layout::left_to_right(Align::Min),
                                                  [&](Ui& row) {
                        // Draws the line number, counted from 1, and the text through the two
                        // callbacks, and returns the x from which the rule is placed. The 400
                        // passed as width is less than the row's 412.
                        const float edge = ui_kit::show_trace_line(
                            row, l.gutter_width, kWideColumn - 40.0f, std::to_string(i + 1), l.lines[i],
                            [&](Ui& gutter, std::string_view number) {
                                mono_text(gutter, number, l.gutter, l.gutter_width);
                            },
                            [&](Ui& column, float width, std::string_view text) {
                                mono_text(column, text, l.text, width);
                            });
                        const float x = edge + 5.5f;
                        // Each row draws its own piece of the vertical rule. The extra 1 at the
                        // bottom bridges the gap between rows, so that the pieces join into one
                        // unbroken line.
                        row.painter().line_segment({x, row.min_rect().min.y}, {x, row.min_rect().max.y + 1.0f},
                                                   {1.0f, l.rule});
                    });
                }
            });
        });
    });
}

}  // namespace

void draw_sheets_page(Context& ctx, const Painter&, const GalleryResources&) {
    // Read anew on every draw, so a change of language shows the next time the page is drawn.
    const SheetsTexts tr{ui_kit::language_or_english(ui_kit::active_language(ctx))};
    CentralPanel{}.show(ctx, [&](Ui& ui) {
        const KitTheme t = ui_kit::theme_for_ui(ui);
        ui.allocate_ui_with_layout(ui.available_size(), Layout::left_to_right(Align::Min), [&](Ui& columns) {
            columns.set_item_spacing({28.0f, 8.0f});
            // Opens a top-down region of the given width and the full height left, and runs body
            // inside it. The columns appear from left to right in the order of the calls.
            const auto column = [&](float width, auto&& body) {
                columns.allocate_ui_with_layout({width, columns.available_size().y}, Layout::top_down(),
                                                [&](Ui& c) { body(c); });
            };
            column(kNarrowColumn, [&](Ui& c) {
                sheets_heading(c, "Sheet message, detail panel and footer");
                sheet_message(c, t, tr);
                sheets_heading(c, "Location row");
                location_row(c, tr);
                sheets_heading(c, "Action rows: one action, and a grid of three");
                action_rows(c, t, tr);
            });
            column(kSheetsColumn, [&](Ui& c) {
                sheets_heading(c, "Sheet panel: header row and close corner");
                header_panel(c, t, tr);
                sheets_heading(c, "Category chips and key caps, plain then highlighted");
                shortcuts(c, t, tr);
            });
            column(kWideColumn, [&](Ui& c) {
                sheets_heading(c, "Icon tiles: five tones at 20, 38 and 80, one turning");
                icon_tiles(c, t);
                sheets_heading(c, "Progress summary");
                progress(c, t, tr);
                sheets_heading(c, "Error trace: 40 lines in a box 156 high");
                error_trace(c, t);
            });
        });
    });
}

}  // namespace veltrane::tools
