#pragma once
// What a release check ends with: no update, an update with its checked release file record, or one
// English text for the update dialog.

#include <string>
#include <variant>

#include "update/release/release_record.h"

namespace veltrane::update {

struct NoUpdate {
    friend bool operator==(const NoUpdate&, const NoUpdate&) = default;
};

struct UpdateAvailable {
    Download download;
    friend bool operator==(const UpdateAvailable&, const UpdateAvailable&) = default;
};

struct CheckError {
    std::string text;
    friend bool operator==(const CheckError&, const CheckError&) = default;
};

using CheckResult = std::variant<NoUpdate, UpdateAvailable, CheckError>;

inline constexpr std::string_view kInconsistentReleaseText =
    "The update service returned inconsistent release information.";

}  // namespace veltrane::update
