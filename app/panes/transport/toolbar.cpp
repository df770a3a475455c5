/*
 * Draws the toolbar row from left to right and turns clicks into requests. draw_toolbar sets the
 * row's spacing, then draws the leading buttons, because the width they leave free is what the
 * later elements are fitted to. Measured widths and resulting flags share one index order, so
 * toolbar_optional_widths and the reads of `wide` in draw_toolbar must change together. The listen
 * chips are built once per call and serve both measuring and drawing. Clicks either append an
 * action directly or go through queue_command, while the library switch flips its page flag on the
 * spot.
 */
#include "app/panes/transport/toolbar.h"

#include <string_view>

#include "app/panes/transport/transport_bar.h"
#include "app/views/common/button_measure.h"
#include "app/views/common/studio_commands.h"
#include "app/views/common/toolbar_buttons.h"
#include "app/views/listen/listen_chips.h"
#include "app/views/listen/listen_controls.h"
#include "ui_kit/button/button.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

namespace {

constexpr float kToolbarSpacing = 5.0f;
constexpr float kIconChipWidth = 28.0f;
constexpr float kFittingMargin = 12.0f;

struct HistoryRow {
    std::string_view label;
    StudioCommand command;
    ui_kit::IconId icon;
    bool enabled;
};

// Off only when proposals exist and my_version is set; either one alone leaves the button usable.
bool match_tone_enabled(const StudioView& view) { return !(view.proposals.has_value() && view.my_version); }

// Runs `show` in a scope of its own, so a disabled element greys only itself and reports no clicks.
template <typename Show>
bool clicked_in_scope(toolkit::Ui& row, Show&& show) {
    // scope hands back a pair; its second member is what the callable returned, here the clicked
    // flag.
    return row.scope([&](toolkit::Ui& scope) { return show(scope).clicked; }).second;
}

void draw_leading_elements(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions) {
    if (view.hosted) paint_bar_separator(row);
    if (view.live && ui_kit::show_button(row, toolbar_spec(view.language, "Stop", ui_kit::IconId::Stop, false)).clicked)
        actions.push_back(ui_action::Stop{});

    if (toolbar_icon(row, view.language, "Presets", ui_kit::IconId::PanelLeft, !page.library_hidden).clicked)
        page.library_hidden = !page.library_hidden;

    const HistoryRow history[] = {
        {"Undo", StudioCommand::Undo, ui_kit::IconId::Undo, view.program.can_undo},
        {"Redo", StudioCommand::Redo, ui_kit::IconId::Redo, view.program.can_redo},
    };
    for (const HistoryRow& step : history) {
        if (clicked_in_scope(row, [&](toolkit::Ui& scope) {
                return toolbar_history_button(scope, step.enabled, step.icon, view.language, step.label);
            }))
            queue_command(step.command, view, page, actions);
    }

    // Tested after the Presets switch has taken effect: a click that hides the library makes this
    // button appear in the same frame, and the width left for the later elements already allows
    // for it.
    if (page.library_hidden && toolbar_icon(row, view.language, "Save preset", ui_kit::IconId::Save, false).clicked)
        queue_command(StudioCommand::SavePreset, view, page, actions);
    paint_bar_separator(row);
}

}  // namespace

std::array<OptionalWidth, 6> toolbar_optional_widths(const toolkit::Ui& row, const StudioView& view,
                                                     const ListenChips& chips) {
    const bool reference = view.reference != nullptr;
    // Positions are fixed: without a reference, slot 4 holds a default OptionalWidth instead of
    // being dropped, so the gain badge stays at index 5.
    return {{
        {kIconChipWidth, app::text_width(chips.match_level, row)},
        {kIconChipWidth, app::text_width(chips.bypass, row)},
        {kIconChipWidth, app::text_width(chips.listen_mode, row)},
        {kIconChipWidth, app::text_width(reference_button_spec(view.language, reference), row)},
        reference ? OptionalWidth{kIconChipWidth, app::text_width(match_tone_button_spec(view.language), row)}
                  : OptionalWidth{},
        {0.0f, gain_badge_room(chips, row.item_spacing().x)},
    }};
}

void draw_toolbar(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions) {
    // Must come before the measuring: the widths and gaps below read the spacing back from the
    // row.
    row.set_item_spacing({kToolbarSpacing, row.item_spacing().y});
    draw_leading_elements(row, view, page, actions);

    const bool reference = view.reference != nullptr;
    const float spacing = row.item_spacing().x;
    // Holds back the gaps between the elements still to come, one more when Match tone is drawn,
    // plus the fitting margin. At a spacing of 5 that is 4 * 5 + 12 = 32 with a reference and 3 *
    // 5 + 12 = 27 without.
    const float available = row.available_size().x - (reference ? 4.0f : 3.0f) * spacing - kFittingMargin;
    const ListenChips chips = listen_chips(row, view);
    const std::array<bool, 6> wide = fit_optional_widths(available, toolbar_optional_widths(row, view, chips));

    if (clicked_in_scope(row, [&](toolkit::Ui& scope) {
            return toolbar_reference_button(scope, reference_button_spec(view.language, reference), wide[3],
                                            view.language, reference, !view.job_active);
        }))
        queue_command(StudioCommand::OpenReference, view, page, actions);
    if (reference && clicked_in_scope(row, [&](toolkit::Ui& scope) {
            return toolbar_match_tone_button(scope, match_tone_button_spec(view.language), wide[4], view.language,
                                             match_tone_enabled(view));
        }))
        actions.push_back(ui_action::MatchTone{});

    toolbar_listen_group(row, view, chips, page, actions,
                         ListenLayout{.compact_match_level = wide[0],
                                      .compact_bypass = wide[1],
                                      .compact_listen_mode = wide[2],
                                      .gain_badge = wide[5]});
}

}  // namespace veltrane
