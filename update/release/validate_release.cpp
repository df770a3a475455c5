/*
 * Turns the body of an update reply into a result by parsing it and comparing it with the request.
 * Both version texts are parsed first; then product, channel and the echoed version are compared,
 * and after that the order of the two versions decides whether the download is examined. The
 * helpers hold no state. A failed comparison gives the same error value as an unreadable body, so
 * the order of the checks does not show in the answer.
 */
#include "update/release/validate_release.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/check.h"
#include "update/release/release_platform.h"
#include "update/release/semantic_version.h"

namespace veltrane::update {
namespace {

// Release files are at most 4 GiB.
constexpr std::uint64_t kMaxReleaseFileBytes = std::uint64_t{1} << 32;

// The id becomes part of a file name and of a URL path, so slashes, dots and capitals are refused.
// The empty text needs its own test, since all_of holds for an empty range.
bool is_plain_product_id(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

bool is_lower_hex_digest(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Leaves out pre-release and build; validate_release has refused a latest version with either
// before this runs.
std::string core_version(const SemanticVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

bool url_allowed(const Download& d, std::string_view product_id, std::string_view latest_text, std::uint8_t row,
                 std::string_view download_origin) {
    const std::string origin(download_origin);
    const std::string id(product_id);
    // Whole texts are compared, so an added query or another host fails without any URL parsing.
    if (d.url == origin + "/downloads/" + id + "/" + d.file_name) return true;
    return row == kLinuxReleaseRow &&
           d.url == origin + "/repairs/" + id + "/" + std::string(latest_text) + "/" + d.sha256 + "/" + d.file_name;
}

// Needs a reply whose download is present and a row within the table; validate_release has checked
// both by then.
bool download_holds(const Reply& reply, const SemanticVersion& latest, std::string_view product_id,
                    std::uint8_t row, std::string_view download_origin) {
    const Download& d = *reply.download;
    const ReleasePlatform& platform = kReleasePlatforms[row];
    const std::string expected_name =
        std::string(product_id) + "-" + core_version(latest) + "-" + std::string(platform.file_suffix);
    return reply.update_available && d.version == reply.latest_version && d.file_name == expected_name &&
           url_allowed(d, product_id, reply.latest_version, row, download_origin) && d.platform == platform.platform &&
           d.kind == platform.kind && d.arch == platform.arch && d.size >= 1 && d.size <= kMaxReleaseFileBytes &&
           is_lower_hex_digest(d.sha256);
}

}  // namespace

CheckResult validate_release(std::string_view product_id, std::string_view running_version,
                             std::uint8_t platform_row, std::string_view body, std::string_view download_origin) {
    VELTRANE_CHECK(platform_row < kReleasePlatforms.size());
    const CheckError inconsistent{std::string(kInconsistentReleaseText)};
    const std::optional<Reply> reply = read_reply(body);
    if (!reply) return inconsistent;
    const std::optional<SemanticVersion> latest = parse_semantic_version(reply->latest_version);
    if (!latest) return inconsistent;
    const std::optional<SemanticVersion> running = parse_semantic_version(running_version);
    if (!running) return inconsistent;
    if (!is_plain_product_id(product_id)) return inconsistent;
    if (reply->product != product_id) return inconsistent;
    if (reply->channel != "stable") return inconsistent;
    if (reply->current_version != running_version) return inconsistent;
    if (!latest->pre_release.empty() || !latest->build.empty()) return inconsistent;
    const bool withheld = !reply->update_available && !reply->download;
    // With 1.2.0 running and 1.2.0 as latest, a withheld reply means no update, while an offered
    // download contradicts itself.
    if (*latest <= *running) return withheld ? CheckResult{NoUpdate{}} : inconsistent;
    // A newer version may exist and still be held back.
    if (withheld) return NoUpdate{};
    if (!reply->download) return inconsistent;
    if (!download_holds(*reply, *latest, product_id, platform_row, download_origin)) return inconsistent;
    return UpdateAvailable{*reply->download};
}

}  // namespace veltrane::update
