#pragma once
// Whether a focused widget draws its focus ring. A modal opened with the pointer takes the focus to its
// first widget quietly: no ring shows for it until a key is pressed or the focus moves on.

#include "toolkit/context.h"

namespace veltrane::toolkit {

bool focus_ring_visible(Context& ctx);

}  // namespace veltrane::toolkit
