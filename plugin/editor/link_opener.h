#pragma once
// Opening web links from the plug-in editor. Only plain links into the maker's web site are opened: the text,
// trimmed of Unicode white space, must start with "https://" + the site host + "/" and hold no control or white
// space character, backslash or "@", and its path must not smuggle a dot, slash, backslash or zero byte in
// through percent escapes or walk up with "." and ".." pieces. An accepted link goes to the desktop's browser
// through xdg-open, started from an absolute PATH entry with the link as its only argument, never a shell.
// Runs on the editor surface's thread; keeps no state.

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane::plugin {

struct LinkError {
    enum class Kind { refused, start_failed };
    Kind kind = Kind::refused;
    std::string message;
};

// Starts the program that shows `link`, without waiting for it.
using LinkLauncher = std::function<Result<void, LinkError>(const std::string& link)>;

// "https://" + kVendorSiteHost + "/".
std::string_view site_prefix();

// Whether `rest`, the link after the site prefix, has an encoded dot, slash, backslash or zero byte in its
// path (any letter case), or a path piece that is exactly "." or "..". The query and fragment are not examined.
bool has_unsafe_path(std::string_view rest);

// Whether `link` (already trimmed) is valid UTF-8 and a plain link into the site, as described above.
bool is_allowed_link(std::string_view link);

// xdg-open with `link` as its only argument, detached; start_failed when it cannot be found or started.
Result<void, LinkError> launch_in_browser(const std::string& link);

// Trims `text`, checks it with is_allowed_link (refused) and hands it to `launch`.
Result<void, LinkError> open_web_link(std::string_view text, const LinkLauncher& launch = launch_in_browser);

}  // namespace veltrane::plugin
