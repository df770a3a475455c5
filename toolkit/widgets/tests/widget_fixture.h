#pragma once
// What the widget tests read back from a frame: the texts drawn and the focus it left.

#include <string>
#include <vector>

#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {

// Texts of every text shape of the frame, in drawing order.
inline std::vector<std::string> shown_texts(const FrameResult& frame) {
    std::vector<std::string> texts;
    for (const ClippedShape& shape : all_shapes(frame)) {
        if (const auto* text = std::get_if<TextShape>(&shape.shape)) texts.push_back(text->galley->job.text);
    }
    return texts;
}

// Whether the widget held the focus when the last frame ended.
inline bool focused_after_frame(Harness& harness, WidgetId id) {
    const UiState* state = last_ui_state(harness.context());
    return state != nullptr && state->focus.focused == id;
}

}  // namespace veltrane::toolkit::testing
