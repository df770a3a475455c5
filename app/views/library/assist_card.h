#pragma once
// The Mix Assist card under the library pane's header: the material's spectrum behind the title, the
// analysis progress while a run is armed, and one click that starts, cancels or ends Mix Assist (the
// `ToggleMixAssist` action decides which). Keeps nothing. UI thread.

#include <optional>
#include <string_view>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

struct SpectrumFrame;

// The card's title and hover text keys for the armed flag and the view (both untranslated).
struct AssistCardTexts {
    std::string_view title;
    std::string_view hover;
};
AssistCardTexts assist_card_texts(const StudioView& view);

// clamp(0.38 × width, 67, 110).
float assist_card_height(float width);

// The progress bar's value: none unless armed or when not finite; else the live coverage with live or
// hosted input, the job's progress while a job runs, or 0; clamped to 0..1.
std::optional<float> assist_card_progress(const StudioView& view);

// The frame whose spectrum the card shows: the track's analysis without live or hosted input and without a
// live signal, else the live view's.
const SpectrumFrame* assist_card_spectrum(const StudioView& view);

void assist_card(toolkit::Ui& ui, const StudioView& view, UiActions& actions);

}  // namespace veltrane
