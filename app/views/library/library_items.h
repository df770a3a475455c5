#pragma once
// What the preset library pane lists, rebuilt every frame: the filter's query, the list of section headers
// and rows that pass the search, the section and the Favorites filter, and the three suggested factory
// presets picked from the material's four band levels. Plain functions of the view and the page state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

struct LibraryItem {
    enum class Kind : uint8_t { Header, FactoryRow, LibraryRow };
    static constexpr uint8_t kMyPresetsSection = 0xff;  // a header's section: a genre, or the user's presets

    Kind kind = Kind::Header;
    uint8_t section = kMyPresetsSection;  // of a header
    uint64_t value = 0;                   // a header's count, a factory row's preset index
    const LibraryEntry* entry = nullptr;  // of a library row

    friend bool operator==(const LibraryItem&, const LibraryItem&) = default;
};

// The search text trimmed of Unicode white space and lower-cased (full lower-casing, no locale).
std::string library_query(std::string_view search_text);
// Whether the lower-cased name contains the query; an empty query matches every name.
bool library_name_matches(std::string_view query, std::string_view name);

// The user's presets first (sections 0 and 1), then each genre in order (section 0 or 2 + g): a header with
// its count before the rows that pass, no header for a section without rows.
std::vector<LibraryItem> build_library_items(const StudioView& view, const PageState& page);

using SuggestionTriple = std::array<uint8_t, 3>;
inline constexpr float kSilentBandDb = -75.0f;

// The three factory presets for the frame's band levels (bass, body, presence, air) and correlation.
SuggestionTriple suggestion_triple(const SpectrumFrame& frame);

// Whether the pane shows suggestions: All sounds, no Favorites filter, no search text but white space, and
// at least 235 points of height left.
bool shows_suggestions(const PageState& page, float height_left);

}  // namespace veltrane
