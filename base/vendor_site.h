#pragma once
// The maker's web site, named in one place so every link and text that mentions it agrees.

#include <string_view>

namespace veltrane {

inline constexpr std::string_view kVendorSiteHost = "ostrelsoftware.com";
// The site's start page; every link into the site begins with it.
inline constexpr std::string_view kVendorSiteUrl = "https://ostrelsoftware.com/";

}  // namespace veltrane
