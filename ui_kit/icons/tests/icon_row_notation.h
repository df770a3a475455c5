#pragma once
// Test support: reads an icon's geometry written in the design notation ("poly 3,9.2; 10,3; 17,9.2 · ring
// 8.6,8.6 r5.1 · arc 10,8.5 r4.5 π→2π (12) · …", computed point lists such as "21 points on the circle about
// 10,10 r7.2 at angles π/2 + j·(3π/2)/20 (j = 0..20)") and draws it through the shape primitives, so the
// tests can hold the designs apart from the code that draws them.

#include <string_view>

#include "ui_kit/icons/icon_pen.h"

namespace veltrane::ui_kit::testing {

// Draws every shape of the row in order. Text the reader does not know fails the calling test.
void draw_icon_row(std::string_view row, const IconPen& pen);

// The value of an arithmetic expression with numbers, π, + − · / and brackets, with `variable` set to
// `value` (an empty name for none). Implied products ("3π", "2(π/2)") are read as in the notation.
double evaluate_expression(std::string_view text, std::string_view variable = {}, double value = 0.0);

}  // namespace veltrane::ui_kit::testing
