#pragma once
// The checks that turn a reply of the update service into a result. A release is acted on only when the
// reply agrees in every point with what was asked and with the rules for release files; then its file name
// is safe in the update cache, its URL lies under the download host and its size and digest are well formed.
// Any disagreement, and any body that is not a reply, gives kInconsistentReleaseText and nothing else.

#include <cstdint>
#include <string_view>

#include "base/vendor_site.h"
#include "update/release/check_result.h"

namespace veltrane::update {

// `platform_row` indexes kReleasePlatforms; `running_version` is the text that was sent. Release files lie
// under "<download origin>/downloads" or, on the Linux row only, "<download origin>/repairs"; URLs are
// compared with those exactly.
CheckResult validate_release(std::string_view product_id, std::string_view running_version,
                             std::uint8_t platform_row, std::string_view body,
                             std::string_view download_origin = kDownloadOrigin);

}  // namespace veltrane::update
