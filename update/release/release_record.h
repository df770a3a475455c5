#pragma once
// The update service's reply and the release file record it may carry, read by the feed's strict rules:
// exact keys, unknown keys skipped with their value, no key twice, the object or the array form, one value
// nested at most 128 levels deep.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::update {

struct Download {
    std::string version;
    std::string file_name;
    std::uint64_t size = 0;
    std::string sha256;
    std::string url;
    std::string platform;
    std::string arch;
    std::string kind;

    friend bool operator==(const Download&, const Download&) = default;
};

struct Reply {
    std::string product;
    std::string current_version;
    std::string latest_version;
    std::string channel;
    bool update_available = false;
    std::optional<Download> download;  // an absent key reads as null
};

inline constexpr int kReplyMaxDepth = 128;

// The reply, or none when the body is not one.
std::optional<Reply> read_reply(std::string_view body);

}  // namespace veltrane::update
