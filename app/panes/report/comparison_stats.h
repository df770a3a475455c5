#pragma once
// The measured half of the Mix Assist comparison: the two version rows and the tone band.

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/report_colours.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct ReportPair;

struct ComparisonLayout {
    bool compact = false;
    float inner_left = 0.0f;
    float inner_right = 0.0f;
    float legend_width = 0.0f;
    float label_size = 0.0f;
};

struct ComparisonFrame {
    const StudioView& view;
    const ReportPair& reports;
    const ReportColours& colours;
    ComparisonLayout layout;
};

// The rows of the user's version (top) and the proposal (bottom) in `area`: legends and paired envelopes.
void draw_version_rows(toolkit::Ui& ui, const ComparisonFrame& frame, const toolkit::Rect& area, UiActions& actions);

// The four tone columns in `band`, the regular layout with its title.
void draw_tone_band(toolkit::Ui& ui, const ComparisonFrame& frame, const toolkit::Rect& band);

// "+1.2 dB", "0.0 dB" for |d| < 0.05, "—" for an absent band.
std::string tone_value_text(ui_kit::LanguageCode language, std::optional<float> difference);

}  // namespace veltrane
