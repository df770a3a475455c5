/*
 * Gives the analysis pages their colours and decides which spectrum they read. `shown_spectrum`
 * asks the view overload of `offline_analysis_used`, which reduces the view to four flags for the
 * plain overload; only when that says no does it turn to the live view.
 */
#include "app/views/common/analysis_palette.h"

#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "engine/assist/tonal_fit.h"
#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane {

AnalysisPalette analysis_palette(const StudioPalette& studio) {
    // Scoped here: a using-declaration at namespace scope would reach the files compiled after this one.
    using studio_kit::rgb;
    const bool dark = studio.dark;
    return AnalysisPalette{
        .background = studio.background,
        .grid = studio.border,
        .text = studio.text,
        .secondary_text = studio.text_muted,
        .muted_text = rgb(dark ? 0x85889B : 0x646573),
        .accent = studio.accent,
        .teal = studio.success,
        .blue = rgb(dark ? 0x4BADFF : 0x1772B6),
        .violet = rgb(dark ? 0xB78FFF : 0x673FB7),
        .gold = rgb(dark ? 0xFFC953 : 0x945E0F),
        .magenta = rgb(dark ? 0xFF67A2 : 0xA5276C),
    };
}

bool offline_analysis_used(bool offline_present, bool host_input, bool live_input, bool live_signal) {
    return offline_present && !host_input && !live_input && !live_signal;
}

bool offline_analysis_used(const StudioView& view) {
    // Without a live view there is no live signal, so a loaded analysis can still be shown.
    const bool live_signal = view.live_view != nullptr && has_live_signal(*view.live_view);
    return offline_analysis_used(view.analysis != nullptr, view.hosted, view.live, live_signal);
}

const SpectrumFrame* shown_spectrum(const StudioView& view) {
    // The rule holds only with an analysis present, which is what permits this dereference. The
    // pointer returned refers to data the view points to, not to a copy.
    if (offline_analysis_used(view)) return &view.analysis->average;
    if (view.live_view == nullptr) return nullptr;
    if (has_audible_tone(view.live_view->displayed_processed)) return &view.live_view->displayed_processed;
    // Also the result when neither live spectrum has a tone, so a non-null pointer does not
    // promise a signal.
    return &view.live_view->displayed_dry;
}

}  // namespace veltrane
