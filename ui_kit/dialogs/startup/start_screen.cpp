/*
 * Builds the start screen as a dialog sheet and reduces a frame's input to one StartOutcome.
 * present_start_screen hands a body and a footer closure to present_dialog_sheet: the body returns
 * the clicked card and the recent-list outcome, while the footer writes its button's code into a
 * shared local. resolve_start_outcome then ranks these with the sheet's own close request, and the
 * result passes through a latch before it is returned. The spec and the texts are used by
 * reference during the call.
 */
#include "ui_kit/dialogs/startup/start_screen.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/label.h"
#include "toolkit/widgets/checkbox.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

constexpr float kCardGap = 10.0f;
constexpr IconId kTrySampleIcon = IconId::Play;

// A NaN or infinite width falls back to 520, and a finite one is raised to at least 240, so 100
// becomes 240 and 600 stays.
float sheet_width(float requested) { return std::isfinite(requested) ? std::max(requested, 240.0f) : 520.0f; }

void show_start_header(Ui& region, const KitTheme& theme, const StartScreenSpec& spec) {
    const float width = region.available_size().x;
    top_aligned_row(region, [&](Ui& row) {
        set_horizontal_spacing(row, 14.0f);
        IconTileSpec tile;
        tile.side = 50.0f;
        tile.tone = kToneAccent;
        show_icon_tile(row, theme, spec.mark, tile);
        // Leaves out the tile, the gap beside it and 32 points at the right: 500 available gives a
        // column of 404. The floor of 160 keeps the text usable in a narrow region.
        const float column_width = std::max(width - 50.0f - 14.0f - 32.0f, 160.0f);
        row.allocate_ui_with_layout({column_width, 0.0f}, Layout::top_down(Align::Min), [&](Ui& column) {
            // Minimum and maximum are both set, so the column neither shrinks to a short title nor
            // grows with a long one, which wraps instead.
            column.set_min_width(column_width);
            column.set_max_width(column_width);
            column.set_item_spacing({column.item_spacing().x, 4.0f});
            column.allocate_ui_with_layout({column_width, 0.0f}, Layout::left_to_right(Align::Center), [&](Ui& name) {
                name.set_item_spacing({8.0f, 4.0f});
                toolkit::Label(std::string(spec.product)).sized(19.5f).coloured(theme.text).made_strong().show(name);
                if (spec.tag) show_tag_pill(name, theme, *spec.tag, {});
            });
            if (!spec.title.empty()) {
                toolkit::Label(std::string(spec.title)).sized(12.5f).coloured(theme.text_muted).wrapped(true).show(column);
            }
        });
    });
}

// Returns a copy of the clicked action's key, or nothing. One action fills the width; more are set
// in pairs.
std::optional<std::string> show_cards(Ui& region, const KitTheme& theme, const StartScreenSpec& spec) {
    std::optional<std::string> clicked;
    // The id uses the index into spec.actions in both arrangements, so actions with equal keys
    // still have separate hover fades.
    const auto card = [&](Ui& area, size_t i, float width) {
        if (action_card(area, theme, spec.id.child_indexed("action", i), spec.actions[i], width)) {
            clicked = std::string(spec.actions[i].key);
        }
    };
    const float full = std::max(region.available_size().x, 200.0f);
    if (spec.actions.size() == 1) {
        card(region, 0, full);
        return clicked;
    }
    // A width of 500 gives two columns of 245. Rounding down keeps the pair and its gap within the
    // full width, as long as the 120 minimum doesn't apply.
    const float column = std::max(std::floor((full - kCardGap) / 2.0f), 120.0f);
    region.with_layout(Layout::top_down(Align::Min), [&](Ui& rows) {
        rows.set_item_spacing({kCardGap, kCardGap});
        for (size_t i = 0; i < spec.actions.size(); i += 2) {
            // An odd last action has no partner and takes the full width: with three, indices 0
            // and 1 share a row and 2 stands alone.
            if (i + 1 == spec.actions.size()) {
                card(rows, i, full);
                break;
            }
            rows.allocate_ui_with_layout({full, 0.0f}, Layout::left_to_right(Align::Min), [&](Ui& pair) {
                set_horizontal_spacing(pair, kCardGap);
                card(pair, i, column);
                card(pair, i + 1, column);
            });
        }
    });
    return clicked;
}

}  // namespace

// With no actions the header and hint are still shown, and the 14-point gap before the cards is
// left out.
std::optional<std::string> show_start_stage(Ui& region, const KitTheme& theme, const StartScreenSpec& spec) {
    show_start_header(region, theme, spec);
    if (spec.hint) {
        region.add_space(10.0f);
        toolkit::Label(std::string(*spec.hint)).sized(12.0f).coloured(theme.text_muted).wrapped(true).show(region);
    }
    if (spec.actions.empty()) return std::nullopt;
    region.add_space(14.0f);
    return show_cards(region, theme, spec);
}

StartBodyResult start_screen_body(Ui& region, const KitTheme& theme, const StartScreenSpec& spec, const DialogTexts& texts) {
    const float width = region.available_size().x;
    // The width is read once and pinned, so wide content can't stretch the region and the cards
    // and recent rows are measured against the same width.
    region.set_min_width(width);
    region.set_max_width(width);
    StartBodyResult result;
    result.action = show_start_stage(region, theme, spec);
    // An empty list drops the whole section, including its heading and Clear button, and leaves
    // result.recent at None.
    if (!spec.recent.empty()) {
        region.add_space(16.0f);
        result.recent = show_recent_projects(region, theme, spec.id, spec.recent, spec.clearable, texts);
    }
    return result;
}

// One outcome per frame, in fixed order: card, recent path, Clear, footer button, then the close
// request. A chosen card therefore wins over a close arriving in the same frame, which would
// otherwise lose the choice.
StartOutcome resolve_start_outcome(const std::optional<std::string>& action, const RecentOutcome& recent,
                                   uint8_t footer_code, bool close_requested) {
    if (action) return {kStartAction, *action};
    if (recent.kind == RecentOutcome::Kind::Open) return {kStartRecent, recent.path};
    if (recent.kind == RecentOutcome::Kind::Clear) return {kStartClear, {}};
    if (footer_code != kStartNothing) return {footer_code, {}};
    if (close_requested) return {kStartDismissed, {}};
    return {};
}

// show_on_launch may be null, which leaves out the checkbox; otherwise the checkbox works directly
// on the caller's bool, independently of the returned outcome.
StartOutcome present_start_screen(toolkit::Context& ctx, const StartScreenSpec& spec, bool* show_on_launch) {
    const KitTheme theme = theme_for_ctx(ctx);
    const DialogTexts& texts = dialog_texts(ctx);
    SheetSpec sheet;
    sheet.tone_or_corner_close = 1;
    sheet.sheet_id = spec.id;
    sheet.close_label = texts[DialogText::Close];
    sheet.width = sheet_width(spec.width);
    sheet.immediate = true;

    // Written by the footer closure through its reference capture, so it has to be read after
    // present_dialog_sheet has returned.
    uint8_t footer_code = kStartNothing;
    const auto body = [&](Ui& region, const SheetEntrance&) {
        return start_screen_body(region, theme, spec, texts);
    };
    const auto footer = [&](Ui& region) {
        centred_row(region, [&](Ui& row) {
            if (show_on_launch) {
                toolkit::Checkbox(*show_on_launch, std::string(texts[DialogText::ShowOnLaunch]))
                    .font({12.0f, toolkit::proportional_family()})
                    .text_colour(theme.text_muted)
                    .show(row);
            }
            // Items are placed from the right, so the dismiss button, added first, is outermost
            // and the secondary one stands to its left.
            row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& end) {
                set_horizontal_spacing(end, 8.0f);
                ButtonSpec dismiss;
                dismiss.label = std::string(spec.dismiss.value_or(texts[DialogText::StartBlank]));
                dismiss.style = ControlStyle::Ghost;
                // Gives the same code as a close request, so the caller handles both alike.
                if (show_button(end, dismiss).clicked) footer_code = kStartDismissed;
                if (!spec.secondary) return;
                ButtonSpec secondary;
                // A secondary that is present but empty asks for the default label; an absent one
                // has already returned above without a button.
                secondary.label = std::string(spec.secondary->empty() ? texts[DialogText::TrySample] : *spec.secondary);
                secondary.leading_icon = kTrySampleIcon;
                if (show_button(end, secondary).clicked) footer_code = kStartSecondary;
            });
        });
    };
    const SheetOutcome<StartBodyResult> shown = present_dialog_sheet(ctx, sheet, body, footer);

    StartOutcome outcome = resolve_start_outcome(shown.value.action, shown.value.recent, footer_code, shown.close_requested);
    // The default StartOutcome stands for no decision. The latch has its own child id, which keeps
    // its state apart from the sheet's and the cards'.
    return latch_decision_value(ctx, spec.id.child("decision"), StartOutcome{}, std::move(outcome));
}

}  // namespace veltrane::ui_kit
