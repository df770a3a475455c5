#pragma once
// One control of a stage page: a compact label, a hardware face (knob, fader or response graph) with the
// value strip, the value text and the value field or fields under it. It edits one chain parameter and
// reports each gesture as bracketed edit requests, so the engine makes one undo step of one gesture.

#include <cstdint>
#include <limits>

#include "app/state/ui_action.h"
#include "app/text/app_catalog.h"
#include "app/views/common/controls/dial_item.h"
#include "app/views/common/controls/value_strip_painting.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StudioView;

// Draws the dial in its item rect on the page of `page_tab` (0 Tone … 6 Overview) whose stage is switched
// on or off, and pushes its edit requests. The value shown is the view's effective Patch. The label takes
// at most `label_size_cap` points: the page's row_label_size_cap over its dials' labels.
void parameter_dial(toolkit::Ui& ui, const StudioView& view, UiActions& actions, const DialItem& item,
                    uint8_t page_tab, bool power, float label_size_cap = std::numeric_limits<float>::infinity());

// The dial's label as its strip fits it: the compact label for the item's width, the text width and the band.
StripLabel dial_strip_label(const toolkit::Painter& painter, LanguageCode language, const DialItem& item,
                            uint8_t page_tab);

}  // namespace veltrane
