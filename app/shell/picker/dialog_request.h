#pragma once
// What a file dialog is opened for and what the program hands to it: the nine dialog kinds with their
// titles, filters and default file names, and the validated request (title, one extension filter, open or
// save with a default name) that every dialog backend receives.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/dialog_kind.h"
#include "base/result.h"

namespace veltrane {

// The fixed parts of a kind: its English title (an application catalogue key), its extensions and whether
// it saves.
struct DialogKindSpec {
    std::string_view title;
    std::vector<std::string_view> extensions;
    bool save = false;
};
DialogKindSpec dialog_kind_spec(DialogKind kind);

// The export default: the source name up to its last ".", else "Veltrane" (a name without "." and the
// demo's empty name), then " - Veltrane.wav". "take.final.wav" gives "take.final - Veltrane.wav".
std::string export_default_name(std::string_view source_name);

// The Save project default: the stem of the project path when there is one and it is valid UTF-8, else the
// stem of the source name, else "Veltrane"; then ".vtproject".
std::string project_default_name(const std::optional<std::string>& project_path, std::string_view source_name);

// The default Save preset name.
inline constexpr std::string_view kPresetDefaultName = "Veltrane.veltrane";

// One filter of a dialog: a trimmed, non-empty label and sorted, duplicate-free, normalised extensions
// (lower case, no leading ".").
struct DialogFilter {
    std::string label;
    std::vector<std::string> extensions;
    bool operator==(const DialogFilter&) const = default;
};

struct DialogRequest {
    std::optional<std::string> title;  // none when the given title is blank
    std::vector<DialogFilter> filters;
    std::optional<std::string> save_name;  // a save dialog with this default file name; none: an open dialog
    bool operator==(const DialogRequest&) const = default;
};

struct FilterError {
    enum Kind : uint8_t { EmptyLabel = 0, EmptyExtensions = 1, InvalidExtension = 2 };
    Kind kind = EmptyLabel;
    std::string extension;  // InvalidExtension: the extension as given, untrimmed
    bool operator==(const FilterError&) const = default;
};

// "EmptyLabel", "EmptyExtensions" or "InvalidExtension".
std::string_view filter_error_name(FilterError::Kind kind);

// Trims white space and every leading "."; lower-cases ASCII letters. Invalid (the text as given) when
// nothing is left or a character other than an ASCII letter, digit, "_" or "-" remains.
Result<std::string, FilterError> normalize_extension(std::string_view text);

// The request with one filter labelled by the trimmed title; a save dialog when `save_name` is given. The
// first invalid extension, a blank title (EmptyLabel) or no extension (EmptyExtensions) is an error.
Result<DialogRequest, FilterError> build_dialog_request(std::string_view title,
                                                        const std::vector<std::string_view>& extensions,
                                                        std::optional<std::string> save_name);

// build_dialog_request for the program's own constant filters: an error there is a programming error, so it
// fails the always-on check "validated product extensions", naming the error.
DialogRequest validated_dialog_request(std::string_view title, const std::vector<std::string_view>& extensions,
                                       std::optional<std::string> save_name);

}  // namespace veltrane
