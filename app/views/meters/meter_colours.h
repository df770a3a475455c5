#pragma once
// The meter column's palette: the same in both themes, the column being a hardware unit.

#include "toolkit/color.h"

namespace veltrane::meter_colour {

using toolkit::Color32;

inline constexpr Color32 kDark = Color32::from_rgb(0x09, 0x0B, 0x12);
inline constexpr Color32 kGroove = Color32::from_rgb(0x20, 0x2C, 0x30);
inline constexpr Color32 kLine = Color32::from_rgb(0x27, 0x37, 0x3D);
inline constexpr Color32 kBrightText = Color32::from_rgb(0xF3, 0xF2, 0xEE);
inline constexpr Color32 kLight = Color32::from_rgb(0xC3, 0xCF, 0xCD);
inline constexpr Color32 kMuted = Color32::from_rgb(0x91, 0xA3, 0xA6);
inline constexpr Color32 kHot = Color32::from_rgb(0xFF, 0x74, 0x45);
inline constexpr Color32 kTeal = Color32::from_rgb(0x39, 0xF0, 0xD6);
inline constexpr Color32 kBlue = Color32::from_rgb(0x4B, 0xAD, 0xFF);
inline constexpr Color32 kViolet = Color32::from_rgb(0xB7, 0x8F, 0xFF);
inline constexpr Color32 kAmber = Color32::from_rgb(0xFF, 0xC9, 0x53);
inline constexpr Color32 kFrameTint = Color32::from_rgb(0x89, 0xDB, 0xDC);
inline constexpr Color32 kPlateInk = Color32::from_rgb(0x24, 0x18, 0x0F);  // texts and ticks on the brass bridge

}  // namespace veltrane::meter_colour
