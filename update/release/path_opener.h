#pragma once
// Showing a delivered file (the downloaded installer) on the desktop: checked, resolved to its canonical path,
// then handed to the desktop from a worker thread "desktop-path-opener". The caller waits only until the
// worker knows whether the desktop took the request, never for the file manager or xdg-open to end.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane::update {

enum class PathAction : std::uint8_t {
    open = 0,    // the file opened with its associated program (xdg-open)
    reveal = 1,  // the file's folder shown with the file selected
};

// How each kind of DeliveryError begins; the path (and for the last three ": " and the system's text) follows.
inline constexpr std::string_view kNotFoundLead = "desktop delivery path does not exist: ";
inline constexpr std::string_view kNotAFileLead = "desktop delivery path is not a file: ";
inline constexpr std::string_view kUnresolvedLead = "could not resolve desktop delivery path ";
inline constexpr std::string_view kOpenFailedLead = "could not open desktop delivery ";
inline constexpr std::string_view kRevealFailedLead = "could not reveal desktop delivery ";

// What path_opener answers when its worker ended without a word.
inline constexpr std::string_view kOpenerExitedText = "path opener worker exited";

struct DeliveryError {
    enum class Kind { not_found, not_a_file, unresolved, action_failed };
    Kind kind = Kind::not_found;
    PathAction action = PathAction::reveal;
    std::string path;          // as passed in; the resolved path for action_failed
    std::string system_error;  // the system's text, for unresolved and action_failed

    // "desktop delivery path does not exist: <path>", "desktop delivery path is not a file: <path>",
    // "could not resolve desktop delivery path <path>: <error>", "could not <word> desktop delivery <path>: <error>";
    // bytes of the path that are not UTF-8 shown as U+FFFD.
    std::string message() const;
};

// Checks that `path` leads (following links) to a regular file, resolves it and calls `path_opener`. UI thread.
Result<void, DeliveryError> reveal_downloaded_installer(PathAction action, const std::string& path);

// Reveal: ShowItems of the session bus's file manager when one owns its name, else xdg-open with the file's
// folder. Open: xdg-open with the file. xdg-open is looked up in the absolute entries of PATH only. The error
// is the system's (or the bus's) text, or kOpenerExitedText when the worker ended without a word.
Result<void, std::string> path_opener(PathAction action, const std::string& resolved_path);

}  // namespace veltrane::update
