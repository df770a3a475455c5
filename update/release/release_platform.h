#pragma once
// The release platform rows: what a build asks the update service for and what the release files it may
// accept are called. A build uses the row of the system it runs on.

#include <array>
#include <cstdint>
#include <string_view>

namespace veltrane::update {

struct ReleasePlatform {
    std::string_view platform;
    std::string_view arch;
    std::string_view kind;
    // The last part of installer file names: "<product>-<version>-<suffix>".
    std::string_view file_suffix;
};

inline constexpr std::array<ReleasePlatform, 3> kReleasePlatforms{{
    {"linux-x64", "x86_64", "appimage", "linux-x64.AppImage"},
    {"windows-x64", "x86_64", "nsis", "windows-x64-setup.exe"},
    {"macos-universal", "universal", "dmg", "macos-universal.dmg"},
}};

// Only the Linux row may also name a file under the repairs prefix.
inline constexpr std::uint8_t kLinuxReleaseRow = 0;
// This program's row.
inline constexpr std::uint8_t kThisReleaseRow = kLinuxReleaseRow;

}  // namespace veltrane::update
