#pragma once
// The update preferences, "updates.json": whether the program may look for updates on its own, when it last
// looked and which version it handed to an installer without yet seeing it installed. This header holds the
// record and its JSON form; prefs/prefs_store.h reads and changes the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane::update {

struct Prefs {
    bool automatic = true;                // automatic checks allowed
    std::uint64_t last_check = 0;         // whole seconds since 1970-01-01 00:00:00 UTC
    std::optional<std::string> pending;   // a version handed to the installer, not yet seen installed

    friend bool operator==(const Prefs&, const Prefs&) = default;
};

// A file larger than this is refused unread, with the lead below and the file's path; the real one holds some
// 60 bytes.
inline constexpr std::size_t kMaxPrefsFileBytes = 64 * 1024;
inline constexpr std::string_view kPrefsTooLargeLead = "The update settings file is too large: ";

// Compact JSON, keys in field order: {"automatic":true,"last_check":0,"pending":null} for the defaults.
std::string write_prefs_json(const Prefs& prefs);

// The object form (keys in any order, "pending" optional, other keys skipped with their values) or the array of
// the three values. The error is the reader's message with its line and column.
Result<Prefs, std::string> parse_prefs_json(std::string_view text);

// The file read whole: the defaults when it does not exist; "Not a regular file: " and the path for a folder,
// FIFO, device or link under the name (never opened in a way that could block); the system's text for another read error; the
// reader's text when it does not parse.
Result<Prefs, std::string> read_update_prefs(const std::string& path);

}  // namespace veltrane::update
