#pragma once
// The maker's web site. Its host name is one build setting, VELTRANE_VENDOR_SITE_HOST, so every place that
// names or opens the site agrees.

#include <string_view>

#ifndef VELTRANE_VENDOR_SITE_HOST
#error "VELTRANE_VENDOR_SITE_HOST is set by the build"
#endif

namespace veltrane {

inline constexpr std::string_view kVendorSiteHost = VELTRANE_VENDOR_SITE_HOST;
// The site's start page; every link into the site begins with it.
inline constexpr std::string_view kVendorSiteUrl = "https://" VELTRANE_VENDOR_SITE_HOST "/";

}  // namespace veltrane
