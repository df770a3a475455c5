/*
 * Turns factory presets and library entries into cards, and turns the answers of those cards into
 * queued actions, star changes or an open menu. Both row functions first fetch a thumbnail curve,
 * which is kept in the context's memory, then fill a LibraryCard, paint it and read the clicks it
 * returns. A click on the row appends a load request to the caller's action list, whereas a click
 * on a star changes the page at once. A user row drives two popups with the same menu body, one at
 * its options button and one where the pointer was.
 */
#include "app/views/library/preset_rows.h"

#include <algorithm>
#include <cmath>

#include "app/text/app_catalog.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/anchored_popup.h"
#include "app/views/library/library_card.h"
#include "app/views/library/preset_menu.h"
#include "base/check.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/tone_stage.h"
#include "engine/documents/preset_library.h"
#include "ui_kit/menu/context_menu.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using ColourPair = std::pair<Color32, Color32>;

constexpr ui_kit::IconId kStarIcon = ui_kit::IconId::Star;
constexpr ui_kit::IconId kPresetOptionsIcon = ui_kit::IconId::MoreHorizontal;

// The studio palette's colours, by the theme's dark flag: rows keep the studio's own hues even where the
// installed kit theme differs.
AnalysisPalette row_palette(bool dark) { return analysis_palette(build_studio_palette(dark)); }

// The genre number is the preset index divided by the presets per genre. Genres 2, 3 and 9 have no
// case of their own and take the blue and violet default.
ColourPair genre_thumbnail_colours(const AnalysisPalette& p, uint64_t genre) {
    switch (genre) {
        case 0: case 4: case 6: return {p.violet, p.accent};
        case 1: case 7: case 10: return {p.accent, p.gold};
        case 5: case 8: case 11: return {p.teal, p.blue};
        default: return {p.blue, p.violet};
    }
}

// The rate is the one input stored beside the values. A changed patch is therefore not noticed
// under the same id, and a caller must put whatever identifies the patch into the thumbnail id.
struct CachedThumbnail {
    uint32_t rate = 0;
    ResponseThumbnail values{};
};

// The key's bytes as an id salt.
std::string_view key_text(const LibraryKey& key) { return {reinterpret_cast<const char*>(key.data()), key.size()}; }

}  // namespace

// Two revisions of one entry share the first 16 bytes and differ in the rest, so whole keys tell
// revisions apart while the star key, taken from the first half, does not.
LibraryKey library_entry_key(const LibraryEntry& entry) {
    LibraryKey key{};
    std::ranges::copy(entry.id.bytes, key.begin());
    std::ranges::copy(entry.revision.bytes, key.begin() + 16);
    return key;
}

const ResponseThumbnail& preset_response_curve(toolkit::Ui& ui, uint32_t sample_rate, toolkit::WidgetId thumbnail_id,
                                               const Patch& patch) {
    toolkit::Memory& memory = ui.ctx().memory();
    const toolkit::WidgetId id = thumbnail_id.child("vlt.response");
    // The patch is not compared on a hit: the values stored for this id are returned even if
    // another patch is passed.
    if (const CachedThumbnail* cached = memory.find<CachedThumbnail>(id); cached && cached->rate == sample_rate) {
        return cached->values;
    }
    CachedThumbnail fresh{sample_rate, {}};
    for (size_t i = 0; i < kThumbnailPoints; ++i) {
        // The array first holds frequencies, which tone_response_curve replaces in place with the
        // response at each. Point 0 is 48 Hz, point 11 about 859 Hz and point 22 is 15360 Hz.
        fresh.values[i] = 48.0f * std::pow(320.0f, static_cast<float>(i) / 22.0f);
    }
    tone_response_curve(patch, sample_rate, fresh.values);
    for (float& v : fresh.values) v *= 0.25f;
    memory.write(id, fresh);
    // Read back from memory because fresh is a local, and a reference to it would dangle after the
    // return.
    return memory.find<CachedThumbnail>(id)->values;
}

// The result points at an element of view.library, so it must not be kept beyond the storage
// behind that list.
const LibraryEntry* current_library_entry(const StudioView& view, const Scene& scene) {
    if (scene.preset) return nullptr;
    if (view.library_preset) {
        for (const LibraryEntry& entry : view.library) {
            // The identifier alone is compared with the remembered one, not the revision. If the
            // sound no longer matches, the search over the whole list below takes over.
            if (entry.id.bytes == *view.library_preset && patch_matches_current(entry, scene.patch)) return &entry;
        }
    }
    // Comes after the remembered entry on purpose of order: an entry that holds the default sound
    // can still be current when it is the remembered one, but is never picked by the plain search.
    if (scene.patch == default_program().scene(SceneSlot::A).patch) return nullptr;
    for (const LibraryEntry& entry : view.library) {
        if (patch_matches_current(entry, scene.patch)) return &entry;
    }
    return nullptr;
}

void show_factory_preset_row(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions, uint64_t index,
                             bool suggested) {
    // Must precede the patch table, which is indexed a few lines below.
    VELTRANE_CHECK(index < kFactoryPresetCount);
    const AnalysisPalette palette = row_palette(ui_kit::theme_for_ui(ui).dark);
    const bool starred = std::ranges::find(page.starred_presets, index) != page.starred_presets.end();
    // This id leaves out the suggested flag, so the two rows of a preset share one cached curve.
    const ResponseThumbnail& curve = preset_response_curve(ui, view.device_rate, toolkit::WidgetId::from_text("preset").child_number(index),
                                                           factory_preset_patches()[index]);
    LibraryCard card;
    card.accent = suggested ? palette.teal : palette.accent;
    card.action_label = std::string(translate_app_text(view.language, "Favorites"));
    card.action_icon = kStarIcon;
    card.action_state = starred ? kCardActionOn : kCardActionOff;
    // A preset can be drawn twice in one frame, as a suggestion and in its genre. The last child
    // number, 1 or 0, keeps the ids of the two rows apart.
    card.id = toolkit::WidgetId::from_text("row").child_number(index).child_number(suggested ? 1 : 0);
    card.name = std::string(factory_preset_name(static_cast<int>(index)));
    card.curve = curve;
    // With 72 presets in 12 genres the divisor is 6, so preset 13 belongs to genre 2.
    card.curve_colours = suggested ? ColourPair{palette.blue, palette.teal}
                                   : genre_thumbnail_colours(palette, index / (kFactoryPresetCount / kFactoryStyleCount));
    card.current = view.factory_match && *view.factory_match == index;
    const LibraryCardResponse response = paint_library_card(card, ui);
    if (response.row.clicked) {
        actions.push_back(ui_action::Audition{audition::LoadFactoryPreset{index}});
    }
    if (response.action && response.action->clicked) toggle_factory_star(ui.ctx(), page, index);
}

void show_library_preset_row(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions,
                             const LibraryEntry& entry, const LibraryEntry* current) {
    const LibraryKey key = library_entry_key(entry);
    // The key includes the revision, so a new revision gets a new id and its curve is computed
    // afresh instead of being taken from the old sound.
    const ResponseThumbnail& curve = preset_response_curve(ui, view.device_rate, toolkit::WidgetId::from_text("custom").child(key_text(key)),
                                                           entry.patch);
    LibraryCard card;
    card.accent = row_palette(ui_kit::theme_for_ui(ui).dark).violet;
    card.action_label = std::string(translate_app_text(view.language, "Preset options"));
    card.action_icon = kPresetOptionsIcon;
    card.action_state = kCardActionOff;
    card.id = toolkit::WidgetId::from_text(key_text(key));
    card.name = entry.name;
    card.curve = curve;
    // Compared by key rather than by address, so current may point to another copy of the same
    // entry.
    card.current = current && library_entry_key(*current) == key;
    const LibraryCardResponse response = paint_library_card(card, ui);
    if (response.row.clicked) actions.push_back(ui_action::ApplyLibraryPreset{key});

    toolkit::Context& ctx = ui.ctx();
    uint8_t request = 0;
    const toolkit::Response& button = *response.action;
    const toolkit::WidgetId popup_id = button.id.child("popup");
    show_preset_menu_popup(ctx, popup_for_response(ctx, button, popup_id, request), button.id, view, page, actions, key);
    const toolkit::WidgetId context_id = ui_kit::context_menu_popup_id(response.row);
    // The click position is stored under the popup's own id when the menu opens. Later frames read
    // it back, so the menu stays in place while the pointer moves.
    if (response.row.secondary_clicked && response.row.interact_pointer_pos) {
        toolkit::open_popup(ctx, context_id);
        ctx.memory().write(context_id, *response.row.interact_pointer_pos);
    }
    toolkit::Popup context;
    context.id = context_id;
    const toolkit::Vec2 at = ctx.memory().read_or_default<toolkit::Vec2>(context_id);
    // An anchor rectangle of no size makes the menu hang from a point instead of from a widget.
    context.anchor = {at, at};
    show_preset_menu_popup(ctx, context, response.row.id, view, page, actions, key);
}

}  // namespace veltrane
