/*
 * Vets a link's scheme and characters, then passes it to a detached child process; a refused link
 * starts nothing.
 */
#include "toolkit/shell/open_url.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "platform/desktop/xdg_open.h"

namespace veltrane::toolkit::shell {

bool is_openable_url(std::string_view url) {
    const std::string head = to_ascii_lower_case(url.substr(0, std::string_view("https://").size()));
    const bool scheme = head.starts_with("https://") || head.starts_with("http://");
    // No control characters or spaces: a link is one token.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // refused.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    return scheme && clean && url.size() > std::string_view("http://").size();
}

bool open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    Result<ChildProcess, ProcessStartError> child = start_xdg_open(url);
    if (!child) return false;
    child->detach();
    return true;
}

}  // namespace veltrane::toolkit::shell
