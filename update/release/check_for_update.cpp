/*
 * Asks the update service for the latest release and turns the outcome into a CheckResult.
 * check_for_update creates a client, builds the address with latest_release_url, gathers the reply
 * through a size-limited sink and passes the whole body to validate_release. A client or request
 * that fails ends the check early as a CheckError with its text. The same platform row goes into
 * the request and the validation, so both concern one platform.
 */
#include "update/release/check_for_update.h"

#include "base/check.h"
#include "update/release/release_platform.h"
#include "update/release/validate_release.h"

namespace veltrane::update {
namespace {

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a space becomes "+", every other byte
// becomes "%XX".
std::string form_urlencode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F is negative, and shifting it unconverted would
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                           c == '-' || c == '.' || c == '_';
        if (plain) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // High half first: "+" is 0x2B and becomes "%2B", so "1.0.0+5" is sent as "1.0.0%2B5"
            // and its plus is not read as a space.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string latest_release_url(std::string_view service_origin, std::string_view product_id,
                               std::string_view running_version, std::uint8_t platform_row) {
    VELTRANE_CHECK(platform_row < kReleasePlatforms.size());
    const ReleasePlatform& row = kReleasePlatforms[platform_row];
    return std::string(service_origin) + "/api/products/" + std::string(product_id) + "/updates/latest" +
           "?currentVersion=" + form_urlencode(running_version) + "&platform=" + form_urlencode(row.platform) +
           "&arch=" + form_urlencode(row.arch) + "&channel=stable";
}

CheckResult check_for_update(std::string_view product_id, std::string_view running_version,
                             std::uint8_t platform_row, const UpdateServiceSettings& service) {
    Result<UpdateClient, std::string> client = create_update_client(service.client);
    if (!client.ok()) return CheckError{client.error()};
    std::string body;
    const BodySink collect = [&body](std::string_view chunk) -> std::optional<std::string> {
        // Tested before appending, so `body` never grows past the limit; a reply of exactly 131072
        // bytes still fits.
        if (body.size() + chunk.size() > kMaxReplyBytes) return std::string(kReplyTooLargeText);
        body.append(chunk);
        return std::nullopt;
    };
    const std::string url = latest_release_url(service.service_origin, product_id, running_version, platform_row);
    const Result<long, std::string> status = client->get(url, service.check_limit, collect);
    if (!status.ok()) return CheckError{status.error()};
    return validate_release(product_id, running_version, platform_row, body, service.download_origin);
}

}  // namespace veltrane::update
