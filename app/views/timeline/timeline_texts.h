#pragma once
// The timeline's hover texts: the time under the pointer with the passages it falls in, and a passage
// chip's tooltip. UI thread; keeps nothing.

#include <optional>
#include <string>

#include "app/state/studio_view.h"
#include "app/views/timeline/passage_chips.h"

namespace veltrane::app {

// The time at `fraction` of the track, then for each passage holding it (start ≤ f < end), softer first,
// four spaces, the chip's label, four spaces and the passage's loudness in LUFS.
std::string strip_hover_text(const StudioView& view, float fraction);

// While the chip loops its passage: "Leave the loop and keep playing"; else the row's hint and, on the next
// line, the passage's start and end times and its loudness.
std::string passage_chip_tooltip(const StudioView& view, const PassageRow& row, const Passage& passage, bool active);

}  // namespace veltrane::app
