/*
 * Builds the timeline's hover strings from the view and the passages, with times, numbers and
 * words all in the view's language. Fractions become seconds through the track's duration, and
 * both texts write loudness through the same helper.
 */
#include "app/views/timeline/timeline_texts.h"

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/timeline/play_time.h"

namespace veltrane::app {

namespace {

constexpr const char* kGap = "    ";

std::string loudness_text(const StudioView& view, float lufs) {
    return format_decimal(view.language, lufs, 1) + " " + std::string(translate_app_text(view.language, "LUFS"));
}

}  // namespace

std::string strip_hover_text(const StudioView& view, float fraction) {
    std::string text = format_play_time(static_cast<double>(view.duration) * fraction, view.language);
    for (const PassageRow& row : kPassageRows) {
        const std::optional<Passage> passage = row_passage(row, view.analysis);
        // The end is exclusive, so where one passage ends and the other begins only the beginning
        // one is listed; overlapping ones are both listed. The test for a missing passage must
        // come first, as the rest reads it.
        if (!passage || !(passage->start <= fraction && fraction < passage->end)) continue;
        text += kGap + std::string(translate_app_text(view.language, row.label)) + kGap + loudness_text(view, passage->loudness);
    }
    return text;
}

std::string passage_chip_tooltip(const StudioView& view, const PassageRow& row, const Passage& passage, bool active) {
    if (active) return std::string(translate_app_text(view.language, "Leave the loop and keep playing"));
    const double duration = view.duration;
    return std::string(translate_app_text(view.language, row.hint)) + "\n" +
           format_play_time(duration * passage.start, view.language) + " \u2013 " +
           format_play_time(duration * passage.end, view.language) + kGap + loudness_text(view, passage.loudness);
}

}  // namespace veltrane::app
