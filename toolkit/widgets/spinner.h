#pragma once
// The stock spinner: an arc turning once a second inside a square, for work whose end is unknown. While
// it is shown it asks for the next frame, so it keeps turning without input.

#include <optional>
#include <vector>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

inline constexpr float kSpinnerSize = 14.0f;

struct Spinner {
    float size = kSpinnerSize;
    std::optional<Color32> colour;  // absent: the widget's text colour

    Response show(Ui& ui) const;
};

// The arc of a spinner in `square` at `time` seconds: its points from the leading to the trailing end.
std::vector<Vec2> spinner_arc(const Rect& square, double time);

}  // namespace veltrane::toolkit
