/*
 * Turns one long notices text into searchable entries. The text is cut into paragraphs at blank
 * lines, each paragraph becomes an entry, and a filter then tests entries against a query. No
 * state is kept between calls, and the entries are views into the text, so it must outlive them.
 */
#include "ui_kit/dialogs/notices/notices_text.h"

#include <algorithm>
#include <string>

#include "base/unicode_text.h"
#include "ui_kit/i18n/search_text.h"

namespace veltrane::ui_kit {
namespace {

constexpr std::string_view kEmDashSeparator = " \u2014 ";
constexpr std::string_view kHyphenSeparator = " - ";

// Matches substrings, not whole words: "LGPL-2.1" is lowered to "lgpl-2.1" and already passes
// through "gpl".
bool names_a_licence(std::string_view tag) {
    const std::string lowered = to_ascii_lower_case(tag);
    return std::any_of(LICENCE_WORDS.begin(), LICENCE_WORDS.end(),
                       [&](std::string_view word) { return lowered.find(word) != std::string::npos; });
}

}  // namespace

NoticeEntry parse_notice_entry(std::string_view paragraph) {
    const size_t line_end = paragraph.find('\n');
    const std::string_view heading = trim_white_space(paragraph.substr(0, line_end));
    // The npos case needs its own branch, since npos + 1 wraps to 0 and would repeat the heading
    // as the body.
    const std::string_view body =
        line_end == std::string_view::npos ? std::string_view() : trim_white_space(paragraph.substr(line_end + 1));
    // The last separator counts, so "A — B — MIT" gives the name "A — B" and the tag "MIT". The
    // hyphen is tried only when there is no em dash, not when the em dash's tag is refused.
    size_t at = heading.rfind(kEmDashSeparator);
    size_t separator = kEmDashSeparator.size();
    if (at == std::string_view::npos) {
        at = heading.rfind(kHyphenSeparator);
        separator = kHyphenSeparator.size();
    }
    if (at == std::string_view::npos) return {heading, body, std::nullopt};
    const std::string_view name = trim_white_space(heading.substr(0, at));
    const std::string_view tag = trim_white_space(heading.substr(at + separator));
    if (name.empty() || tag.empty() || tag.size() > kMaxLicenceTagBytes || !names_a_licence(tag)) {
        return {heading, body, std::nullopt};
    }
    return {name, body, tag};
}

std::vector<NoticeEntry> parse_notices(std::string_view text) {
    std::vector<NoticeEntry> entries;
    bool open = false;
    size_t open_start = 0;
    size_t open_end = 0;
    // Ends the paragraph being gathered, if there is one; a run of blank lines therefore adds
    // nothing.
    const auto close = [&] {
        if (!open) return;
        const std::string_view paragraph = trim_white_space(text.substr(open_start, open_end - open_start));
        if (!paragraph.empty()) entries.push_back(parse_notice_entry(paragraph));
        open = false;
    };
    for (size_t start = 0; start < text.size();) {
        const size_t feed = text.find('\n', start);
        const size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        if (trim_white_space(text.substr(start, end - start)).empty()) {
            close();
        } else {
            if (!open) open_start = start;
            open = true;
            open_end = end;
        }
        start = end;
    }
    // The last paragraph may have no blank line after it. In "A\nb\n\nC" the blank line closes the
    // first entry and this call closes "C".
    close();
    return entries;
}

bool notice_matches(const NoticeEntry& entry, std::string_view prepared_query) {
    if (prepared_query.empty()) return true;
    if (contains_query(entry.title, prepared_query)) return true;
    if (entry.licence && contains_query(*entry.licence, prepared_query)) return true;
    return contains_query(entry.body, prepared_query);
}

}  // namespace veltrane::ui_kit
