#pragma once
// The maker's web site, named in one place so every link and text that mentions it agrees.

#include <string_view>

namespace veltrane {

inline constexpr std::string_view kVendorSiteHost = "ostrelsoftware.com";
// The site's start page; every link into the site begins with it.
inline constexpr std::string_view kVendorSiteUrl = "https://ostrelsoftware.com/";
// The maker's privacy policy, linked from the about sheet.
inline constexpr std::string_view kVendorPrivacyUrl = "https://ostrelsoftware.com/privacy";
// The update service the program asks for newer releases, and the host its release files lie on. Both are
// HTTPS origins without a trailing "/"; release records must name files under the download origin exactly.
inline constexpr std::string_view kUpdateServiceOrigin = "https://updates.ostrelsoftware.com";
inline constexpr std::string_view kDownloadOrigin = "https://downloads.ostrelsoftware.com";

}  // namespace veltrane
