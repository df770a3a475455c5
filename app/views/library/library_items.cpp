/*
 * Turns the library view and the page's filters into one flat list of headers and rows, and picks
 * three factory presets from the sound's band levels. The search text is normalised once per
 * build, and the section builders then test each name against that query. Library rows point into
 * `view.library`, so a list must not outlive the view or a change to that vector.
 */
#include "app/views/library/library_items.h"

#include <algorithm>

#include "app/text/studio_names.h"
#include "app/views/library/preset_menu.h"
#include "app/views/library/preset_rows.h"
#include "base/unicode_text.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

constexpr size_t kReservedItems = kFactoryPresetCount + kFactoryStyleCount;
// Factory presets lie genre by genre in blocks of this size, so an index divided by it gives its
// genre.
constexpr int kPresetsPerGenre = kFactoryPresetCount / kFactoryStyleCount;
constexpr float kSuggestionsMinHeight = 235.0f;

template <typename T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::ranges::find(list, value) != list.end();
}

// The header goes in first with a count of 0, is then filled in, or is taken out again when no row
// passed. It is reached by index, because adding rows may move the vector's storage.
void append_library_section(std::vector<LibraryItem>& items, const StudioView& view, const PageState& page,
                            std::string_view query) {
    const size_t header = items.size();
    items.push_back({LibraryItem::Kind::Header, LibraryItem::kMyPresetsSection, 0, nullptr});
    for (const LibraryEntry& entry : view.library) {
        if (!library_name_matches(query, entry.name)) continue;
        if (page.favourites_only && !contains(page.starred_library_entries, library_star_key(library_entry_key(entry)))) continue;
        items.push_back({LibraryItem::Kind::LibraryRow, 0, 0, &entry});
    }
    // With the header at index 4 and three rows after it, the size is 8 and the count 8 - 4 - 1 =
    // 3.
    if (items.size() == header + 1) items.pop_back();
    else items[header].value = items.size() - header - 1;
}

void append_genre_section(std::vector<LibraryItem>& items, const StudioView& view, const PageState& page,
                          std::string_view query, uint8_t genre) {
    // A query that matches the genre's name lets all its presets through, whatever their own
    // names; the Favorites filter still applies to them.
    const bool genre_matches = library_name_matches(query, genre_name(view.language, static_cast<Genre>(genre)));
    const size_t header = items.size();
    items.push_back({LibraryItem::Kind::Header, genre, 0, nullptr});
    for (uint64_t k = 0; k < kFactoryPresetCount; ++k) {
        if (static_cast<int>(k) / kPresetsPerGenre != genre) continue;
        if (page.favourites_only && !contains(page.starred_presets, k)) continue;
        if (!genre_matches && !library_name_matches(query, factory_preset_name(static_cast<int>(k)))) continue;
        items.push_back({LibraryItem::Kind::FactoryRow, 0, k, nullptr});
    }
    if (items.size() == header + 1) items.pop_back();
    else items[header].value = items.size() - header - 1;
}

}  // namespace

std::string library_query(std::string_view search_text) { return to_lower_case(trim_white_space(search_text)); }

bool library_name_matches(std::string_view query, std::string_view name) {
    if (query.empty()) return true;
    // Most names are ASCII, whose full lower-casing is the ASCII one: compare in place, without a copy.
    if (std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Only the name is lowered here, so the query must already be lower case, as
        // `library_query` returns it.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        const auto same = [&](char n, char q) { return lower(n) == q; };
        return std::search(name.begin(), name.end(), query.begin(), query.end(), same) != name.end();
    }
    return to_lower_case(name).find(query) != std::string::npos;
}

std::vector<LibraryItem> build_library_items(const StudioView& view, const PageState& page) {
    std::vector<LibraryItem> items;
    items.reserve(kReservedItems + view.library.size());
    const std::string query = library_query(page.search_text);
    if (page.section <= PageState::kMyPresetsSection) append_library_section(items, view, page, query);
    for (uint8_t g = 0; g < kFactoryStyleCount; ++g) {
        // Section 2 is genre 0, section 3 is genre 1 and so on, the order of the select's options.
        if (page.section == 0 || page.section == 2u + g) append_genre_section(items, view, page, query, g);
    }
    return items;
}

SuggestionTriple suggestion_triple(const SpectrumFrame& frame) {
    const float a = frame.tone_levels[0];
    const float b = frame.tone_levels[1];
    const float c = frame.tone_levels[2];
    const float d = frame.tone_levels[3];
    const float s = frame.correlation;
    const bool heard = std::ranges::any_of(frame.tone_levels, [](float v) { return v > kSilentBandDb; });
    uint8_t first = 0;
    if (!heard) first = 0;
    else if (s < 0.05f) first = 24;
    else if (c > b - 5.0f && d > c - 2.0f) first = 43;
    else if (a > b + 12.0f || b > c + 10.0f) first = 67;
    else if (d < c - 15.0f) first = 25;
    const uint8_t second = a > b + 5.0f ? 13 : b > c + 6.0f ? 60 : 6;
    const uint8_t third = c > b - 3.0f ? 19 : a > b + 4.0f ? 30 : 48;
    return {first, second, third};
}

bool shows_suggestions(const PageState& page, float height_left) {
    return !page.favourites_only && page.section == 0 && trim_white_space(page.search_text).empty() &&
           height_left >= kSuggestionsMinHeight;
}

}  // namespace veltrane
