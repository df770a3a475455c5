/*
 * Turns the current StudioView into one clickable card. Small read-only helpers choose the texts,
 * the progress and the spectrum; assist_card packs them into a kit view, paints it and, on a
 * click, queues an action instead of changing any state itself. Armed takes precedence over
 * finished proposals in the texts.
 */
#include "app/views/library/assist_card.h"

#include <algorithm>
#include <cmath>

#include "app/text/app_catalog.h"
#include "app/views/common/assist_progress.h"
#include "app/views/common/styled_label_font.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "studio_kit/components/assist/assist_action.h"
#include "toolkit/ui/tooltip.h"

namespace veltrane {
namespace {

bool input_is_live(const StudioView& view) { return view.hosted || view.live; }

}  // namespace

AssistCardTexts assist_card_texts(const StudioView& view) {
    if (view.mix_assist_armed) {
        // Only live or hosted input can be waiting for sound; a track analysis at 0 already reads
        // as analyzing.
        const bool waiting = input_is_live(view) && assist_progress_fraction(view) == 0.0f;
        return {waiting ? "Play audio" : "Analyzing", "Cancel"};
    }
    if (view.proposals) return {"Mix Assist", "End preview"};
    return {"Mix Assist", "Analyze the input and compare three editable mixes"};
}

float assist_card_height(float width) { return std::clamp(0.38f * width, 67.0f, 110.0f); }

std::optional<float> assist_card_progress(const StudioView& view) {
    if (!view.mix_assist_armed) return std::nullopt;
    const float value = assist_progress_fraction(view);
    // Must precede the clamp, which would let a NaN through.
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.0f, 1.0f);
}

const SpectrumFrame* assist_card_spectrum(const StudioView& view) {
    const bool live_signal = view.live_view && has_live_signal(*view.live_view);
    // The result points into data reached through the view, so use it only while that data lives.
    if (view.analysis && !input_is_live(view) && !live_signal) return &view.analysis->average;
    return view.live_view ? &view.live_view->displayed_dry : nullptr;
}

void assist_card(toolkit::Ui& ui, const StudioView& view, UiActions& actions) {
    const AssistCardTexts texts = assist_card_texts(view);
    const std::string title(translate_app_text(view.language, texts.title));
    const float width = ui.available_size().x;
    const toolkit::Rect where{ui.available_rect().min, ui.available_rect().min + toolkit::Vec2{width, assist_card_height(width)}};

    studio_kit::AssistActionView action;
    action.label = title;
    action.progress = assist_card_progress(view);
    // With no frame the levels keep their default.
    if (const SpectrumFrame* frame = assist_card_spectrum(view)) action.levels = frame->spectrum;
    action.running = view.proposals.has_value();
    // The artwork coordinates depend on the same rectangle the card is sized to.
    action = studio_kit::with_artwork(std::move(action), ui_kit::card_sprite_uv(ui.ctx(), ui.painter(), where));

    const toolkit::FontId font = styled_label_font(ui.ctx(), "barlow", title, 23.0f, false);
    const toolkit::Response response = studio_kit::paint_assist_action(action, ui, assist_card_height(width), font);
    toolkit::show_hover_text(ui, response, std::string(translate_app_text(view.language, texts.hover)));
    if (response.clicked) actions.push_back(ui_action::ToggleMixAssist{});
}

}  // namespace veltrane
