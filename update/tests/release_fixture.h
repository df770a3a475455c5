#pragma once
// Replies of the update service as JSON text, built from members that single tests change: a reply that
// passes every check on a platform row (latest 1.2.3 for the running 1.2.0) and its release file record.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/vendor_site.h"
#include "update/release/release_platform.h"
#include "update/release/check_result.h"
#include "update/release/release_record.h"

namespace veltrane::update::testing {

// Keys and raw JSON values in order; a key may appear twice.
using Members = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kRunningVersion = "1.2.0";
inline constexpr const char* kDigest = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

inline std::string json_text(const std::string& text) { return "\"" + text + "\""; }

inline std::string object_json(const Members& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ',';
        out.append(json_text(key)).append(":").append(value);
    }
    return out + "}";
}

// Replaces the first member named `key`, or appends it.
inline void set_member(Members& members, const std::string& key, const std::string& raw) {
    for (auto& [name, value] : members)
        if (name == key) {
            value = raw;
            return;
        }
    members.emplace_back(key, raw);
}

inline std::string release_file_name(std::uint8_t row) {
    return "veltrane-1.2.3-" + std::string(kReleasePlatforms[row].file_suffix);
}

inline std::string downloads_url(std::uint8_t row) {
    return std::string(kDownloadOrigin) + "/downloads/veltrane/" + release_file_name(row);
}

inline std::string repairs_url(std::uint8_t row) {
    return std::string(kDownloadOrigin) + "/repairs/veltrane/1.2.3/" + kDigest + "/" + release_file_name(row);
}

inline Download good_download(std::uint8_t row) {
    const ReleasePlatform& p = kReleasePlatforms[row];
    return {"1.2.3", release_file_name(row), 48'000'000, kDigest, downloads_url(row),
            std::string(p.platform), std::string(p.arch), std::string(p.kind)};
}

inline Members download_members(const Download& d) {
    return {{"version", json_text(d.version)}, {"fileName", json_text(d.file_name)}, {"size", std::to_string(d.size)},
            {"sha256", json_text(d.sha256)},   {"url", json_text(d.url)},            {"platform", json_text(d.platform)},
            {"arch", json_text(d.arch)},       {"kind", json_text(d.kind)}};
}

inline Members reply_members(const std::string& download_json) {
    return {{"product", json_text("veltrane")},     {"currentVersion", json_text(kRunningVersion)},
            {"latestVersion", json_text("1.2.3")}, {"channel", json_text("stable")},
            {"updateAvailable", "true"},        {"download", download_json}};
}

inline std::string good_reply(std::uint8_t row) {
    return object_json(reply_members(object_json(download_members(good_download(row)))));
}

}  // namespace veltrane::update::testing

namespace veltrane::update {

// Readable failures of tests that compare check results.
inline void PrintTo(const NoUpdate&, std::ostream* out) { *out << "no update"; }
inline void PrintTo(const UpdateAvailable& update, std::ostream* out) {
    *out << "update " << update.download.version << " " << update.download.file_name << " (" << update.download.size
         << " bytes) from " << update.download.url;
}
inline void PrintTo(const CheckError& error, std::ostream* out) { *out << "error \"" << error.text << "\""; }

}  // namespace veltrane::update
