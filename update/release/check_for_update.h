#pragma once
// One release check: a GET of the update service's latest-release endpoint for this product, platform row,
// running version and the stable channel, its body read whole (at most 128 KiB) and handed to the release
// checks. Blocking; runs on the check's own worker thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/vendor_site.h"
#include "update/release/check_result.h"
#include "update/release/update_client.h"

namespace veltrane::update {

inline constexpr std::size_t kMaxReplyBytes = 131072;
inline constexpr std::string_view kReplyTooLargeText = "Update information exceeds the size limit.";

struct UpdateServiceSettings {
    std::string service_origin{kUpdateServiceOrigin};
    std::string download_origin{kDownloadOrigin};
    // From connecting to the last byte of the reply.
    std::chrono::milliseconds check_limit{std::chrono::seconds(20)};
    UpdateClientSettings client;
};

// "<service origin>/api/products/<product id>/updates/latest?currentVersion=…&platform=…&arch=…&channel=stable",
// each query value form-urlencoded.
std::string latest_release_url(std::string_view service_origin, std::string_view product_id,
                               std::string_view running_version, std::uint8_t platform_row);

CheckResult check_for_update(std::string_view product_id, std::string_view running_version,
                             std::uint8_t platform_row, const UpdateServiceSettings& service = {});

}  // namespace veltrane::update
