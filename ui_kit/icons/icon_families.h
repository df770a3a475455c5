#pragma once
// The ten family painters behind `paint_icon`. Each draws the icons of one contiguous id range and returns
// true, or returns false for an id outside its range. An id in range whose design is still to come draws
// nothing and still returns true.
//
// Designs are drawn at 32 points and checked at 16: strokes keep about 1.5 units of clear space between
// them, or the gap closes up at small sizes (every icon shares one pen, so details are redrawn, not thinned).

#include "ui_kit/icons/icon_id.h"
#include "ui_kit/icons/icon_pen.h"

namespace veltrane::ui_kit {

bool try_paint_icons_1(IconId icon, const IconPen& pen);   // 0–29: home, search, chevrons, arrows, handles
bool try_paint_icons_2(IconId icon, const IconPen& pen);   // 30–49: layout
bool try_paint_icons_3(IconId icon, const IconPen& pen);   // 50–73: files and storage
bool try_paint_icons_4(IconId icon, const IconPen& pen);   // 74–99: editing
bool try_paint_icons_5(IconId icon, const IconPen& pen);   // 100–130: audio and media
bool try_paint_icons_6(IconId icon, const IconPen& pen);   // 131–152: status and security
bool try_paint_icons_7(IconId icon, const IconPen& pen);   // 153–176: technical
bool try_paint_icons_8(IconId icon, const IconPen& pen);   // 177–194: charts and commerce
bool try_paint_icons_9(IconId icon, const IconPen& pen);   // 195–212: devices and environment
bool try_paint_icons_10(IconId icon, const IconPen& pen);  // 213–229: people and messages

constexpr bool icon_in_range(IconId icon, IconId first, IconId last) {
    return icon >= first && icon <= last;
}

}  // namespace veltrane::ui_kit
