#pragma once
// The notices text and its entries. The text is paragraphs separated by blank lines; each paragraph's
// first line is its heading, the rest its body. A heading may end in a licence tag after a spaced em
// dash (or, when it has none, a spaced hyphen-minus): "Inter — SIL Open Font License 1.1". Entries are
// slices of the text; nothing is copied. Pure; any thread.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrane::ui_kit {

struct NoticeEntry {
    std::string_view title;
    std::string_view body;  // may be empty
    std::optional<std::string_view> licence;
};

// A tag is a licence tag only when it holds one of these (its ASCII letters lower-cased).
inline constexpr std::array<std::string_view, 29> LICENCE_WORDS = {
    "mit", "apache", "bsd", "isc", "mpl", "zlib", "sil", "ofl", "open font", "gpl", "lgpl", "agpl", "bsl", "boost",
    "cc0", "cc-by", "unlicense", "wtfpl", "unicode", "public domain", "0bsd", "artistic", "epl", "cddl",
    "postgresql", "freetype", "ftl", "license", "licence",
};

// The longest tag, in bytes, that can still be a licence tag.
inline constexpr size_t kMaxLicenceTagBytes = 56;

// The entries of the text in order; paragraphs blank after trimming give none.
std::vector<NoticeEntry> parse_notices(std::string_view text);

// One trimmed, non-empty paragraph as an entry. The tag is split off only when the name before the
// separator is not empty, the tag is 1 to 56 bytes long and holds a licence word; otherwise the heading
// stays whole.
NoticeEntry parse_notice_entry(std::string_view paragraph);

// Whether the entry is shown for the prepared query (trimmed and lower-cased): its title, its licence or
// its body contains it, lower-cased. An empty query shows every entry.
bool notice_matches(const NoticeEntry& entry, std::string_view prepared_query);

}  // namespace veltrane::ui_kit
