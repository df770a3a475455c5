#pragma once
// The pieces kit pages are laid out with: columns that are root regions of their own, and the small muted
// captions above each sample.

#include <string>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"

namespace veltrane::tools {

// A column from `top` to `bottom` points: a root region with its own id.
toolkit::Ui page_column(toolkit::Context& ctx, const char* name, float left, float width, float top = 20.0f,
                        float bottom = 740.0f);

// An 11-point muted caption after 6 points of space.
void page_caption(toolkit::Ui& ui, const std::string& text);

}  // namespace veltrane::tools
