#pragma once
// Where downloaded installers wait for the hand-off: $XDG_CACHE_HOME (else $HOME/.cache) / "ostrel-software" /
// product id / "updates", beside "download.lock".

#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane::update {

inline constexpr std::string_view kNoCacheDirText = "No user cache directory";

// The folder (not created here), or "No user cache directory" when neither XDG_CACHE_HOME nor HOME names an
// absolute folder. `product` is a plain folder name ("veltrane").
Result<std::string, std::string> update_cache_dir(std::string_view product);

}  // namespace veltrane::update
