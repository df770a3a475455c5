/*
 * Draws the preset library pane five times side by side, each copy with its own width, view and
 * page state. A fixture library and a list of samples are built on first use and kept in statics.
 * On every frame the page function copies the offline fixture's view for each sample, overrides
 * the fields that the sample varies, and passes it to the pane with the sample's lasting page
 * state.
 */
#include "tools/kit_gallery/library_pane_page.h"

#include <array>
#include <string>
#include <vector>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/library/library_pane.h"
#include "app/views/library/preset_menu.h"
#include "app/views/library/preset_rows.h"
#include "core/mixbus/factory_presets.h"
#include "engine/documents/preset_library.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

// Makes a library entry from a factory patch, picked by id_byte with a modulo that keeps the index
// in range. The patch is a copy, so shifting values[5] by body leaves the factory presets alone.
// id_byte also marks the id and the revision, so each entry needs a different one.
LibraryEntry fixture_entry(std::string name, uint8_t id_byte, float body) {
    Patch patch = factory_preset_patches()[id_byte % kFactoryPresetCount];
    patch.values[5] += body;
    LibraryEntry entry{std::move(name), library_patch(patch), {}, {}};
    entry.id.bytes[0] = id_byte;
    entry.revision.bytes[0] = id_byte;
    return entry;
}

const std::vector<LibraryEntry>& fixture_library() {
    static const std::vector<LibraryEntry> library = {
        fixture_entry("Bus Glue", 3, 0.05f),
        fixture_entry("Rockabilly Drum Room With A Very Long Name", 9, 0.1f),
        fixture_entry("Vocal Air", 22, -0.05f),
        fixture_entry("Late Night Master", 51, 0.02f),
    };
    return library;
}

struct PaneSample {
    const char* caption;
    float width;
    PageState page;
    bool armed = false;
    bool session = false;
    bool empty_library = false;
    std::optional<uint8_t> factory_match;
};

// Returned by non-const reference because the pane is given each sample's page state directly;
// what changes there carries over to the next frame.
std::array<PaneSample, 5>& samples() {
    static std::array<PaneSample, 5> all = [] {
        std::array<PaneSample, 5> s{};
        s[0] = {"178: all sounds, \"Live Wire\" loaded", 178, {}, false, false, false, 6};
        s[1] = {"210: search \"  ROCK \"", 210, {}, true, false, false, std::nullopt};
        // The spaces and capitals are deliberate test input: the fixture name "Rockabilly Drum
        // Room…" contains the word only once the spaces are trimmed and case is ignored.
        s[1].page.search_text = "  ROCK ";
        s[1].page.search_open = true;
        s[1].page.starred_presets = {8};
        s[2] = {"211: Favorites", 211, {}, false, true, false, std::nullopt};
        s[2].page.favourites_only = true;
        s[2].page.starred_presets = {0, 13, 40, 66};
        // The star key is computed from the same entry that the view shows, so the two stay in
        // step if the fixture's id changes.
        s[2].page.starred_library_entries = {library_star_key(library_entry_key(fixture_library()[1]))};
        s[3] = {"218: Favorites, nothing starred", 218, {}, false, false, false, std::nullopt};
        s[3].page.favourites_only = true;
        s[4] = {"218: My presets, empty library", 218, {}, false, false, true, std::nullopt};
        s[4].page.section = PageState::kMyPresetsSection;
        return s;
    }();
    return all;
}

}  // namespace

void draw_library_pane_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static app_testing::StudioViewFixture fixture = app_testing::offline_only();
    float left = 20.0f;
    int index = 0;
    for (PaneSample& sample : samples()) {
        // A fresh copy for each sample, so that one sample's overrides do not reach the next.
        StudioView view = fixture.view;
        view.language = ui_kit::active_language(ctx);
        // The view gets a span, which does not own the entries; the static fixture library keeps
        // them alive.
        view.library = sample.empty_library ? std::span<const LibraryEntry>{} : std::span<const LibraryEntry>(fixture_library());
        view.factory_match = sample.factory_match;
        view.mix_assist_armed = sample.armed;
        view.job_active = sample.armed;
        view.progress = 0.62f;
        if (sample.session) view.proposals = ProposalsView{};
        // The running index gives every pane and caption an id of its own, stable between frames
        // as long as the samples keep their order.
        const std::string name = "gallery.library." + std::to_string(index++);
        {
            toolkit::Ui caption = page_column(ctx, (name + ".caption").c_str(), left, sample.width, 8.0f, 30.0f);
            page_caption(caption, sample.caption);
        }
        toolkit::Ui pane = page_column(ctx, name.c_str(), left, sample.width, 34.0f, 1010.0f);
        draw_library_pane(pane, view, sample.page);
        // With a gap of 22 the panes start at 20, 220, 452, 685 and 925, and the last one ends at
        // 1143.
        left += sample.width + 22.0f;
    }
}

}  // namespace veltrane::tools
