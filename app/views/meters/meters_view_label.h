#pragma once
// A label in one of the meter column's framed areas: in the body text (the area's text style override
// cleared), wrapped at the style's text field width. Nothing is kept between frames. UI thread.
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

toolkit::Response meters_view_label(toolkit::Ui& region, std::string text);

}  // namespace veltrane
