/*
 * Builds the project dialogs in two layers: `present_*` functions that make the sheet's frame and
 * handle its closing, and `show_*_body` functions that draw the content and handle the buttons. A
 * `present_*` call passes its body as a callback through `present_project_sheet` to the presenter,
 * which runs it in the sheet's region and reports whether closing was asked for. Button clicks are
 * therefore handled before the close answer is looked at. Requests leave as actions, and the
 * page's flags decide whether a sheet is presented again next frame.
 */
#include "app/dialogs/project_sheets.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/text/app_catalog.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/dialogs/surface/presenter.h"

namespace veltrane {

namespace {

using toolkit::Ui;
using ui_kit::ButtonSpec;
using ui_kit::ControlStyle;

constexpr float kSheetWidth = 454.0f;
constexpr float kSettingsWidth = 490.0f;
constexpr ui_kit::IconId kExportIcon = ui_kit::IconId::FileExport;
constexpr ui_kit::IconId kSaveIcon = ui_kit::IconId::Save;
constexpr ui_kit::IconId kSettingsIcon = ui_kit::IconId::Settings;
constexpr ui_kit::IconId kKeepIcon = ui_kit::IconId::Check;

// Returns an owned copy, because `project_sheet` needs real strings that its description can
// borrow.
std::string text(ui_kit::LanguageCode language, std::string_view key) { return std::string(translate_app_text(language, key)); }

// Sets the sheet's spacing and fixes the body to the width it is given.
void begin_body(Ui& region, toolkit::Vec2 spacing) {
    region.set_item_spacing(spacing);
    // Measured once before either limit is set, so that both get the same number.
    const float width = region.available_size().x;
    region.set_min_width(width);
    region.set_max_width(width);
}

// No icon is set; a caller that wants one adds it to the result, as the save choice does.
ButtonSpec sheet_button(std::string label, ControlStyle style) {
    ButtonSpec button;
    button.label = std::move(label);
    button.style = style;
    button.size = ui_kit::ControlSize::Medium;
    return button;
}

// The header sheet every project dialog uses: tone 1, a close button in the header, "Close". The
// description borrows `title` and `close`: keep them alive while it is used.
ui_kit::SheetSpec project_sheet(std::string_view id, const std::string& title, ui_kit::IconId icon, float width,
                                const std::string& close) {
    // The callers differ only in id, title, icon and width, so a change here reaches Export, both
    // choices and Settings alike.
    ui_kit::SheetSpec spec;
    spec.chrome = ui_kit::kSheetHeaderChrome;
    spec.icon = icon;
    spec.tone_or_corner_close = 1;
    spec.header_close = true;
    spec.title = title;
    spec.sheet_id = toolkit::WidgetId::from_text(id);
    spec.close_label = close;
    spec.width = width;
    return spec;
}

// Runs the body in the sheet's region with the region's own item spacing as the sheet's spacing.
template <typename Body>
bool present_project_sheet(toolkit::Context& ctx, const ProjectSheetPresenter& present, const ui_kit::SheetSpec& spec,
                           Body&& body) {
    // The body is captured by reference together with the caller's locals. A presenter has to run
    // it before returning and must not keep it; one that never runs it shows no buttons, but its
    // close answer still counts.
    return present(ctx, spec, [&](Ui& region) { body(region, region.item_spacing()); });
}

}  // namespace

bool present_kit_project_sheet(toolkit::Context& ctx, const ui_kit::SheetSpec& spec,
                               ui_kit::ContentRef<void(toolkit::Ui&)> body) {
    // Fits the one-argument body to the kit's callback by dropping the entrance, and reduces the
    // kit's result to its close request.
    return ui_kit::present_dialog_sheet(ctx, spec, [&](Ui& region, const ui_kit::SheetEntrance&) { body(region); })
        .close_requested;
}

void show_export_body(Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context) {
    begin_body(region, spacing);
    const ui_kit::LanguageCode language = context.view.language;
    toolkit::label(region, text(language, "Monitoring is excluded from the WAV."));
    region.horizontal([&](Ui& row) {
        // Each label is both the catalogue key and the link to its dialog kind, so a further depth
        // needs just one more pair here and a larger array size.
        constexpr std::array<std::pair<std::string_view, DialogKind>, 3> kDepths{{
            {"16-bit", DialogKind::ExportWav16},
            {"24-bit", DialogKind::ExportWav24},
            {"32-bit float", DialogKind::ExportWavFloat32},
        }};
        for (const auto& [label, kind] : kDepths) {
            // The loop goes on after a click, so that the buttons after the clicked one are still
            // drawn in this frame.
            if (!ui_kit::show_button(row, sheet_button(text(language, label), ControlStyle::Secondary)).clicked) {
                continue;
            }
            context.actions.push_back(ui_action::OpenDialog{kind});
            // The sheet has been presented for this frame already; clearing the flag keeps it from
            // coming up in the next.
            context.page.export_open = false;
        }
    });
}

void show_export_choice_body(Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context, uint8_t& keep_source) {
    begin_body(region, spacing);
    const ui_kit::LanguageCode language = context.view.language;
    toolkit::label(region, text(language, "You’re previewing a mix."));
    region.add_space(8.0f);
    // `export_open` is left set by both buttons. Once the proposals are gone from the view,
    // `present_export_sheet` shows the bit depths in place of this choice.
    if (ui_kit::show_button(region, sheet_button(text(language, "Keep this sound"), ControlStyle::Primary)).clicked) {
        // Written only on this click; in any other frame the caller's value stays as it was.
        keep_source = context.view.my_version ? 1 : 0;
        context.actions.push_back(ui_action::KeepProposal{});
    }
    if (ui_kit::show_button(region, sheet_button(text(language, "Export my version"), ControlStyle::Ghost)).clicked) {
        context.actions.push_back(ui_action::CloseMixAssist{});
    }
}

void show_save_choice_body(Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context) {
    begin_body(region, spacing);
    const ui_kit::LanguageCode language = context.view.language;
    toolkit::label(region, text(language, "Which mix should the project keep?"));
    region.add_space(8.0f);
    ButtonSpec keep = sheet_button(text(language, "Keep this sound"), ControlStyle::Primary);
    keep.leading_icon = kKeepIcon;
    // The number is the choice itself: 1 keeps the previewed sound, 0 the own version. The page's
    // pending state is not changed by either button in this function.
    if (ui_kit::show_button(region, keep).clicked) context.actions.push_back(ui_action::ContinueSave{1});
    if (ui_kit::show_button(region, sheet_button(text(language, "Save my version"), ControlStyle::Ghost)).clicked) {
        context.actions.push_back(ui_action::ContinueSave{0});
    }
}

void show_settings_sheet(Ui& region, toolkit::Vec2 spacing, const StudioView& view, UiActions& actions,
                         const SettingsSheetRows& rows) {
    // The spacing and the width limits have to be in place before the shared settings body lays
    // out its rows.
    begin_body(region, spacing);
    show_settings_sheet_body(region, view, actions, rows);
}

void present_export_sheet(toolkit::Context& ctx, ProjectSheetContext& context, uint8_t& keep_source,
                          const ProjectSheetPresenter& present) {
    const ui_kit::LanguageCode language = context.view.language;
    // Title and close text are named locals because the spec refers to them until the presenter
    // has returned; temporaries would be gone before that.
    const std::string title = text(language, "Export");
    const std::string close = text(language, "Close");
    // Read once, so that the sheet's id and its body agree for the whole call. The choice has an
    // id of its own and is thus a different sheet to the kit than the plain export.
    const bool choice = context.view.proposals.has_value();
    const ui_kit::SheetSpec spec =
        project_sheet(choice ? "vlt.export.choice" : "vlt.export", title, kExportIcon, kSheetWidth, close);
    const bool closed = present_project_sheet(ctx, present, spec, [&](Ui& region, toolkit::Vec2 spacing) {
        if (choice) show_export_choice_body(region, spacing, context, keep_source);
        else show_export_body(region, spacing, context);
    });
    // Closing pushes no action, as nothing is waiting for an answer; a click on a depth has
    // already cleared the same flag in the body.
    if (closed) context.page.export_open = false;
}

void present_save_choice_sheet(toolkit::Context& ctx, ProjectSheetContext& context,
                               const ProjectSheetPresenter& present) {
    const ui_kit::LanguageCode language = context.view.language;
    const std::string title = text(language, "Save project");
    const std::string close = text(language, "Close");
    const ui_kit::SheetSpec spec = project_sheet("vlt.save.choice", title, kSaveIcon, kSheetWidth, close);
    const bool closed = present_project_sheet(
        ctx, present, spec, [&](Ui& region, toolkit::Vec2 spacing) { show_save_choice_body(region, spacing, context); });
    // Going on past this line means the sheet was closed, which counts as calling the save off.
    if (!closed) return;
    // The waiting request is dropped by the action and the sheet by the flag, so both are needed.
    // If a button was clicked in the same frame, its `ContinueSave` stands before this action in
    // the list.
    context.actions.push_back(ui_action::CancelPending{});
    context.page.pending_save_choice = kNoSaveChoice;
}

void present_settings_sheet(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions,
                            const SettingsSheetRows& rows, const ProjectSheetPresenter& present) {
    const std::string title = text(view.language, "Settings");
    const std::string close = text(view.language, "Close");
    const ui_kit::SheetSpec spec = project_sheet("vlt.preferences", title, kSettingsIcon, kSettingsWidth, close);
    const bool closed = present_project_sheet(ctx, present, spec, [&](Ui& region, toolkit::Vec2 spacing) {
        show_settings_sheet(region, spacing, view, actions, rows);
    });
    // The settings rows can clear this flag too, so it may already be false here.
    if (closed) page.settings_open = false;
}

}  // namespace veltrane
