#pragma once
// The product's name and version, named in one place: the program, the plug-in and every report it writes agree.

#include <string_view>

namespace veltrane {

inline constexpr std::string_view kProductName = "Veltrane";
inline constexpr std::string_view kProductVersion = "0.1.1";

}  // namespace veltrane
