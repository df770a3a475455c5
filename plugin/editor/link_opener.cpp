/*
 * Checks a link as text, character by character, then by prefix and path, and starts the browser
 * only when it passes them all.
 */
#include "plugin/editor/link_opener.h"

#include <array>

#include "base/unicode_text.h"
#include "base/vendor_site.h"
#include "platform/desktop/xdg_open.h"
#include "toolkit/text/utf8.h"

namespace veltrane::plugin {
namespace {

constexpr std::array<std::string_view, 4> kEncodedUnsafeBytes = {"%2e", "%2f", "%5c", "%00"};

// Control characters, the blank, DEL and the C1 controls, every other white space, "\" and "@".
bool refused_character(char32_t c) {
    return is_control_character(c) || c == U' ' || has_white_space_property(c) || c == U'\\' || c == U'@';
}

LinkError start_error(std::string message) { return {LinkError::Kind::start_failed, std::move(message)}; }

}  // namespace

std::string_view site_prefix() { return kVendorSiteUrl; }

bool has_unsafe_path(std::string_view rest) {
    // Lower case lets one table entry match both "%2E" and "%2e". The cut at "?" or "#" means
    // "docs?next=.." is judged as "docs" alone.
    const std::string path = to_ascii_lower_case(rest.substr(0, rest.find_first_of("?#")));
    for (std::string_view encoded : kEncodedUnsafeBytes) {
        if (path.find(encoded) != std::string::npos) return true;
    }
    std::string_view pieces = path;
    // Compares whole pieces: "a/../b" is caught at its second piece, while "a..b" is one piece and
    // passes. The last piece has no slash after it, which ends the loop.
    while (true) {
        const size_t slash = pieces.find('/');
        const std::string_view piece = pieces.substr(0, slash);
        if (piece == "." || piece == "..") return true;
        if (slash == std::string_view::npos) return false;
        pieces.remove_prefix(slash + 1);
    }
}

bool is_allowed_link(std::string_view link) {
    // Validity comes first because the loop below steps by decoded lengths.
    if (link.empty() || !is_valid_utf8(link)) return false;
    for (size_t at = 0; at < link.size();) {
        const toolkit::DecodedChar decoded = toolkit::decode_utf8(link, at);
        if (refused_character(decoded.c)) return false;
        at += decoded.length;
    }
    // The prefix ends in a slash, so a longer host name that merely begins with the site's does
    // not match. An empty rest, the site's front page, is accepted.
    if (!link.starts_with(site_prefix())) return false;
    const std::string_view rest = link.substr(site_prefix().size());
    return !rest.starts_with('/') && !has_unsafe_path(rest);
}

Result<void, LinkError> launch_in_browser(const std::string& link) {
    Result<ChildProcess, ProcessStartError> child = start_xdg_open(link);
    if (!child) return fail(start_error(child.error().message));
    child->detach();  // collected by a later start, never waited for here
    return {};
}

Result<void, LinkError> open_web_link(std::string_view text, const LinkLauncher& launch) {
    // The trimmed text is both what is checked and what is launched.
    const std::string_view link = trim_white_space(text);
    if (!is_allowed_link(link)) return fail(LinkError{LinkError::Kind::refused, "refused link"});
    return launch(std::string(link));
}

}  // namespace veltrane::plugin
