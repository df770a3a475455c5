/*
 * Draws the preset library pane from top to bottom and gathers what the user asks for as actions.
 * `draw_library_pane` paints the backdrop and sets the theme, then `draw_pane_body` runs the
 * header, the assist card, the suggestions and the list. The header comes first because it edits
 * the page state that the later parts read, so a new query or section filters the list in the same
 * frame. The scroll position's filter hash and the held suggestions live in the context's memory
 * under ids derived from the pane's id, which must therefore stay the same between frames.
 */
#include "app/views/library/library_pane.h"

#include <array>
#include <functional>

#include "app/state/studio_palette.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/views/library/assist_card.h"
#include "app/views/library/library_card.h"
#include "app/views/library/library_header.h"
#include "app/views/library/preset_rows.h"
#include "app/views/library/section_tile.h"
#include "base/unicode_text.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/dialogs/list_header_row.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane {
namespace {

using studio_kit::rgb;
using toolkit::Rect;

// Shared by the painted band and the header's layout, which have to agree for the controls to sit
// on their panel.
constexpr float kHeaderBand = 70.0f;
// Below this pane width the header's side margins shrink from 8 to 4 points.
constexpr float kNarrowHeaderBelow = 203.0f;
constexpr double kLiveHoldSeconds = 6.0;
// Indexed by genre number, so the order must follow `Genre`. The length also sets how many genre
// options the select gets, and must match the number of genres that `build_library_items` goes
// through.
constexpr std::array<ui_kit::IconId, 12> kGenreIcons = {
    ui_kit::IconId::Music,
    ui_kit::IconId::Bolt,
    ui_kit::IconId::Speaker,
    ui_kit::IconId::Metronome,
    ui_kit::IconId::Heart,
    ui_kit::IconId::Microphone,
    ui_kit::IconId::Video,
    ui_kit::IconId::Flame,
    ui_kit::IconId::Piano,
    ui_kit::IconId::Waveform,
    ui_kit::IconId::Activity,
    ui_kit::IconId::SlidersHorizontal,
};

// The last triple worked out from audible input, with the input time at which that happened.
struct StoredSuggestions {
    SuggestionTriple triple{};
    double time = 0.0;
};

// Without a live view this is the silent frame, so callers always have levels to work with.
SpectrumFrame live_frame(const StudioView& view) {
    return view.live_view ? view.live_view->displayed_dry : silent_spectrum_frame();
}

// The track analysis's frame when there is one, else the live view's.
SpectrumFrame suggestion_record(const StudioView& view) { return view.analysis ? view.analysis->average : live_frame(view); }

// The header band: title row with its buttons, then the search field or the section select. True when
// "Save preset" was clicked; `section_changed` tells whether the select picked another section.
bool show_pane_header(toolkit::Ui& ui, const StudioView& view, PageState& page, bool& section_changed) {
    const std::vector<ui_kit::SelectOption> sections = library_section_options(view.language);
    const ui_kit::TitleRowSpec title{app_text(view.language, "Presets"), app_text(view.language, "Search"),        app_text(view.language, "Favorites"),
                                     app_text(view.language, "Save preset"), &page.search_open, &page.search_text,
                                     &page.favourites_only};
    bool save = false;
    // An unknown section is passed on as the list's size, which the header row takes back to the
    // first option when it shows the select.
    size_t section = page.section < sections.size() ? page.section : sections.size();
    // The header keeps a span of `sections` and pointers to `section` and the page's fields; all
    // of them outlive the call below. The button lambda runs inside that call, so `save` is final
    // once it returns.
    const LibraryHeader header{app_text(view.language, "Search"), app_text(view.language, "Clear search"), &page.search_text, &page.search_open,
                               sections, &section, true,
                               [&](toolkit::Ui& row) { save = ui_kit::show_title_row(row, title).clicked; }};
    section_changed = library_header_row(ui, header).group_changed;
    // Written back on every frame, whether or not the select was shown.
    page.section = section;
    return save;
}

void show_item(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions, const LibraryItem& item,
               const LibraryEntry* current) {
    switch (item.kind) {
        case LibraryItem::Kind::Header: {
            const std::string title = item.section == LibraryItem::kMyPresetsSection
                                          ? app_text(view.language, "My presets")
                                          : std::string(genre_name(view.language, static_cast<Genre>(item.section)));
            show_section_header(ui, view, title, item.value);
            break;
        }
        case LibraryItem::Kind::FactoryRow: show_factory_preset_row(ui, view, page, actions, item.value, false); break;
        // `entry` is set for library rows alone, so it may be dereferenced only in this case.
        case LibraryItem::Kind::LibraryRow: show_library_preset_row(ui, view, page, actions, *item.entry, current); break;
    }
}

// A fingerprint of the three filters, good only for noticing a change. The multiplier spreads the
// small section numbers over all 64 bits; section 0 without the Favorites filter leaves the text's
// hash as it is.
uint64_t filter_hash(const PageState& page) {
    const uint64_t text = std::hash<std::string>{}(page.search_text);
    return text ^ (page.section * 0x9E3779B97F4A7C15ull) ^ (page.favourites_only ? 0xC2B2AE3D27D4EB4Full : 0u);
}

void show_item_list(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions,
                    const std::vector<LibraryItem>& items, toolkit::WidgetId pane_id) {
    toolkit::ScrollArea area;
    area.id_salt = pane_id.child("filter");
    area.max_height = ui.available_size().y;
    const toolkit::WidgetId hash_id = area.id_salt->child("hash");
    const uint64_t hash = filter_hash(page);
    // When the filter changes, the list goes back to the top, as an old offset means nothing in a
    // different set of rows. A first read finds no stored value and counts as a change. On other
    // frames the offset is left unset, so the user's scrolling stands.
    if (ui.ctx().memory().read<uint64_t>(hash_id) != hash) {
        area.vertical_offset = 0.0f;
        ui.ctx().memory().write(hash_id, hash);
    }
    // Rows are placed by a fixed height, so any vertical spacing would put them out of step with
    // the scroll range.
    ui.set_item_spacing({ui.item_spacing().x, 0.0f});
    // Looked up once for the whole list instead of once per row.
    const LibraryEntry* current = current_library_entry(view, view.program.program.selected_scene());
    // Headers and rows count alike as `kLibraryRowHeight` tall, and only the items from `first` up
    // to `end` are drawn.
    area.show_rows(ui, kLibraryRowHeight, items.size(), [&](toolkit::Ui& rows, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) show_item(rows, view, page, actions, items[i], current);
    });
}

// A search that found nothing in one section (the field hides the section select) names that section
// and offers to search all sounds, keeping what was typed.
void show_searched_section(toolkit::Ui& area, const StudioView& view, PageState& page) {
    const std::vector<ui_kit::SelectOption> sections = library_section_options(view.language);
    // Section 0 cannot be widened, and the bounds check guards the index into `sections` below. A
    // search of nothing but white space filters nothing, so it gets no offer either.
    if (page.section == 0 || page.section >= sections.size() || trim_white_space(page.search_text).empty()) return;
    area.add_space(2.0f);
    toolkit::label(area, sections[page.section].label);
    area.add_space(8.0f);
    ui_kit::IconButtonOptions widen;
    widen.label = app_text(view.language, "Search all sounds");
    widen.glyph = ui_kit::IconId::Search;
    widen.style = ui_kit::ControlStyle::Secondary;
    widen.size = ui_kit::IconButtonSize::Medium;
    // The list was built before this click, so the wider search shows from the next frame.
    if (ui_kit::icon_button(area, widen).clicked) page.section = 0;
}

void show_empty_state(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    // With no filter active, an empty My presets section means that nothing has been saved yet, so
    // the button offers to save instead of to clear.
    const bool library_empty = page.section == PageState::kMyPresetsSection && page.search_text.empty() && !page.favourites_only;
    ui.add_space(16.0f);
    ui.with_layout(toolkit::Layout::top_down(toolkit::Align::Center), [&](toolkit::Ui& area) {
        // False means either no click or a save click that is already queued; in both cases the
        // filters stay as they are.
        if (!library_empty_state(area, library_empty, view.language, actions)) {
            if (!library_empty) show_searched_section(area, view, page);
            return;
        }
        // All four are reset together, since any filter left over could keep the list empty.
        page.search_text.clear();
        page.section = 0;
        page.favourites_only = false;
        page.search_open = false;
    });
}

// Holds references for the length of one `draw_library_pane` call and must not be stored. The
// rectangle and the id are those of the outer region, taken before the themed scope opens.
struct PaneFrame {
    const StudioView& view;
    PageState& page;
    UiActions& actions;
    Rect pane;
    toolkit::WidgetId id;
};

void draw_pane_body(toolkit::Ui& ui, const PaneFrame& f) {
    const float side = f.pane.width() < kNarrowHeaderBelow ? 4.0f : 8.0f;
    bool save = false;
    bool section_changed = false;
    const Rect band{f.pane.min, {f.pane.max.x, f.pane.min.y + kHeaderBand}};
    ui.scope_with_id(f.id.child("sounds"), [&](toolkit::Ui& region) {
        // Insets the header by 5 points above and below, leaving 60 of the band's 70.
        toolkit::Ui header = region.child({{band.min.x + side, band.min.y + 5.0f}, {band.max.x - side, band.max.y - 5.0f}},
                                          toolkit::Layout::top_down());
        save = show_pane_header(header, f.view, f.page, section_changed);
        // Moves the layout below the whole band, however tall the header's content turned out to
        // be.
        region.advance_cursor_after_rect(band);
    });
    if (save) f.actions.push_back(ui_action::OpenPresetSheet{});
    // Queued on the frame of the pick only, not on each frame that My presets is shown.
    if (section_changed && f.page.section == PageState::kMyPresetsSection) f.actions.push_back(ui_action::ReloadLibrary{});

    ui.set_item_spacing({ui.item_spacing().x, 0.0f});
    assist_card(ui, f.view, f.actions);

    // Measured after the assist card, so the height is what remains for the suggestions and the
    // list.
    if (shows_suggestions(f.page, ui.available_size().y)) {
        const std::optional<toolkit::Vec2> pointer = ui.ctx().input().pointer().latest_pos;
        // Without a known pointer position the pointer counts as being outside the pane.
        const SuggestionTriple triple = pane_suggestions(ui, f.view, f.id, pointer && f.pane.contains(*pointer));
        show_section_header(ui, f.view, app_text(f.view.language, "Suggested"), triple.size());
        for (const uint8_t index : triple) show_factory_preset_row(ui, f.view, f.page, f.actions, index, true);
    }

    // Built after the header has run and used up within this frame, while the view its rows point
    // into is still there.
    const std::vector<LibraryItem> items = build_library_items(f.view, f.page);
    if (items.empty()) show_empty_state(ui, f.view, f.page, f.actions);
    else show_item_list(ui, f.view, f.page, f.actions, items, f.id);
}

}  // namespace

// An option's position is the value kept in `page.section`: 0 for all sounds, 1 for My presets, 2
// + g for genre g. `build_library_items` relies on the same numbering, so the two must change
// together.
std::vector<ui_kit::SelectOption> library_section_options(ui_kit::LanguageCode language) {
    std::vector<ui_kit::SelectOption> options;
    options.reserve(2 + kGenreIcons.size());
    options.push_back({std::nullopt, std::string(translate_app_text(language, "All sounds")), ui_kit::IconId::Layers});
    options.push_back({std::nullopt, std::string(translate_app_text(language, "My presets")), ui_kit::IconId::Folder});
    for (uint8_t g = 0; g < kGenreIcons.size(); ++g) {
        options.push_back({std::nullopt, std::string(genre_name(language, static_cast<Genre>(g))),
                           kGenreIcons[g], true, g == 0});
    }
    return options;
}

SuggestionTriple pane_suggestions(toolkit::Ui& ui, const StudioView& view, toolkit::WidgetId pane_id, bool pointer_over) {
    // Without live or hosted input the triple is worked out afresh each frame and nothing is
    // stored.
    if (!view.live && !view.hosted) return suggestion_triple(suggestion_record(view));
    toolkit::Memory& memory = ui.ctx().memory();
    const toolkit::WidgetId id = pane_id.child("live.suggestions");
    const std::optional<StoredSuggestions> stored = memory.read<StoredSuggestions>(id);
    const double now = ui.ctx().input().time();
    // A triple stored at 100 s is still returned at 104 s. At 107 s it may be replaced, unless the
    // pointer is over the pane, where a row could otherwise change just before a click.
    if (stored && (now - stored->time < kLiveHoldSeconds || pointer_over)) return stored->triple;
    const SpectrumFrame live = live_frame(view);
    // Only audible input replaces the stored triple, so a pause in playback does not disturb it.
    if (std::ranges::any_of(live.tone_levels, [](float v) { return v > kSilentBandDb; })) {
        // Live input uses the current frame; hosted input prefers the track's average when an
        // analysis exists.
        const SuggestionTriple triple = suggestion_triple(view.live || !view.analysis ? live : view.analysis->average);
        memory.write(id, StoredSuggestions{triple, now});
        return triple;
    }
    // In silence the old triple is returned without renewing its time, so the first audible frame
    // can replace it once the pointer is away.
    return stored ? stored->triple : suggestion_triple(suggestion_record(view));
}

UiActions draw_library_pane(toolkit::Ui& ui, const StudioView& view, PageState& page) {
    UiActions actions;
    // The pane's backdrop is a dark panel in either theme, so everything on it draws in the studio's dark
    // palette; only the pane accent follows the window's theme.
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    ui_kit::KitTheme theme = build_studio_palette(true);
    theme.accent = dark ? rgb(0x39F0D6) : rgb(0x00776B);
    theme.accent_strong = theme.accent;
    theme.accent_tint = ui_kit::lerp_colour(theme.raised, theme.accent, 0.1f);
    const Rect pane = ui.available_rect();
    const toolkit::WidgetId pane_id = ui.id();
    // Only the painting is skipped for a hidden region; the body below still runs.
    if (ui.is_visible()) {
        const toolkit::Painter painter = ui.painter();
        studio_kit::paint_inset_panel(ui.ctx(), painter, pane, rgb(0x1A232C), 0);
        // Painted after the full panel, because the band lies on top of it.
        studio_kit::paint_inset_panel(ui.ctx(), painter, {pane.min, {pane.max.x, pane.min.y + kHeaderBand}}, rgb(0x24323B), 1);
    }
    // A copy, so that the theme's visuals change this pane and leave the surrounding region's
    // style alone.
    auto style = std::make_shared<toolkit::Style>(ui.style());
    ui_kit::apply_theme_visuals(theme, *style);
    ui_kit::with_scoped_theme(ui, theme, style, [&](toolkit::Ui& themed) {
        themed.set_style(style);
        draw_pane_body(themed, {view, page, actions, pane, pane_id});
    });
    return actions;
}

}  // namespace veltrane
