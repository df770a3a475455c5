/*
 * Draws the part of the dialog that depends on the update status, and builds the version and size
 * texts shown there. draw_update_status picks a branch by the type held in the status variant:
 * progress, offers and an up-to-date result go into a framed box of rows, while a finished, failed
 * or incomplete update goes into a callout. The buttons do no work themselves; a click appends an
 * event to the caller's list. The text and fraction helpers depend on their arguments and the
 * language's catalogue, not on the dialog's state.
 */
#include "update/ui/update_status_box.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/ui/frame.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/callout.h"
#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/number_texts.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/update_content.h"
#include "update/ui/update_failure_text.h"

namespace veltrane::update {

using toolkit::Ui;

namespace {

// The id tells one callout from another, and each caller passes its own. Without a message the
// callout gets its title alone.
void callout(Ui& region, const char* id, ui_kit::CalloutKind kind, std::string_view title,
             std::optional<std::string> message = std::nullopt) {
    ui_kit::CalloutOptions options;
    options.id = toolkit::WidgetId::from_text(id);
    options.kind = kind;
    options.title = std::string(title);
    options.message = std::move(message);
    options.dismiss_label = "Dismiss";  // the same in every language
    ui_kit::show_callout(region, options);
}

// The status box: radius 10, margins 14 and 13, the background colour (the surface colour when dark), a
// 1-point border; its rows span the width, `spacing` apart.
void boxed(Ui& region, float spacing, std::initializer_list<ContentRow> rows) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    toolkit::Frame frame = toolkit::Frame::none();
    frame.fill = theme.dark ? theme.surface : theme.background;
    frame.stroke = {1.0f, theme.border};
    frame.corner_radius = toolkit::CornerRadius::same(10.0f);
    frame.inner_margin = {14.0f, 14.0f, 13.0f, 13.0f};
    // The row list and its callbacks are temporaries that live until the calling expression ends,
    // so they are drawn within this call and must not be stored for later.
    region.scope([&](Ui& scope) {
        frame.show(scope, [&](Ui& inner) { with_full_width(inner, spacing, rows); });
    });
}

// The event carries the installer's path, so the reveal itself does not depend on the status at
// the time the event is handled.
void reveal_button(Ui& region, const Ready& ready, const UpdateTexts& texts, UpdateDialogEvents& actions) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(texts[UpdateText::ShowInstaller]);
    spec.size = ui_kit::ControlSize::Small;
    spec.style = ui_kit::ControlStyle::Ghost;
    spec.leading_icon = ui_kit::IconId::Folder;
    if (ui_kit::show_button(region, spec).clicked) actions.push_back(RevealInstaller{ready.installer_path});
}

void cancel_button(Ui& region, const UpdateTexts& texts, UpdateDialogEvents& actions) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(texts[UpdateText::CancelDownload]);
    spec.size = ui_kit::ControlSize::Small;
    spec.style = ui_kit::ControlStyle::Ghost;
    spec.leading_icon = ui_kit::IconId::Close;
    if (ui_kit::show_button(region, spec).clicked) actions.push_back(CancelDownload{});
}

}  // namespace

// Puts "v" in front without looking at the version: "1.4.0" becomes "v1.4.0".
std::string version_tag(std::string_view version) {
    std::string tag(1, 'v');
    tag.append(version);
    return tag;
}

namespace {

// Megabytes with one decimal, in the language's decimal mark.
std::string megabytes_number(std::uint64_t bytes, ui_kit::LanguageCode language) {
    // Even the largest 64-bit count prints as "18446744073709.6", 16 characters, so 32 bytes hold
    // it and the terminator.
    char text[32];
    // A megabyte is 1,000,000 bytes here, not 1,048,576: 12,345,678 bytes give 12.3.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
    return ui_kit::localise_decimal_separator(language, text);
}

}  // namespace

std::string megabytes_text(std::uint64_t bytes, ui_kit::LanguageCode language) {
    const std::string size = megabytes_number(bytes, language);
    const ui_kit::CatalogArg arguments[] = {{"size", size}};
    return ui_kit::format_catalog_text(ui_kit::translate_text(update_catalog(language), "update.megabytes"), arguments);
}

std::string download_progress_text(std::uint64_t received, std::uint64_t total, ui_kit::LanguageCode language) {
    const std::string done = megabytes_number(received, language), whole = megabytes_number(total, language);
    const ui_kit::CatalogArg arguments[] = {{"received", done}, {"total", whole}};
    return ui_kit::format_catalog_text(ui_kit::translate_text(update_catalog(language), "update.progress"), arguments);
}

float download_fraction(std::uint64_t received, std::uint64_t total) {
    // With a total of 0 there is nothing to divide by, so the bar stays empty.
    if (total == 0) return 0.0f;
    // The quotient is capped at 1, so receiving more than the total cannot overfill the bar:
    // 3,500,000 of 14,000,000 gives 0.25, and 15,000,000 of 14,000,000 gives 1.
    return static_cast<float>(std::min(1.0, static_cast<double>(received) / static_cast<double>(total)));
}

// Idle has no branch and draws nothing. There is no final else either, so a status type added to
// the variant compiles and stays blank until it gets a branch here.
void draw_update_status(Ui& region, const UpdateStatus& status, std::string_view running_version,
                        const UpdateTexts& texts, UpdateDialogEvents& actions) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    // The two colour sets differ in the icon alone. The rows drawn with plain_row have no check
    // icon; their note and arrow take the muted detail colour.
    const RowColours success_row{theme.success, theme.text, theme.text_muted};
    const RowColours plain_row{theme.text_muted, theme.text, theme.text_muted};
    std::visit(
        [&](const auto& state) {
            using S = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<S, Checking>) {
                boxed(region, 0, {[&](Ui& r) { update_activity_bar(r, "uk-checking-bar", std::string(texts[UpdateText::Checking])); }});
            } else if constexpr (std::is_same_v<S, Installing>) {
                boxed(region, 0, {[&](Ui& r) {
                          update_activity_bar(r, "uk-installing-bar", std::string(texts[UpdateText::PreparingInstallation]));
                      }});
            } else if constexpr (std::is_same_v<S, UpToDate>) {
                boxed(region, 0, {[&](Ui& r) {
                          update_item_row(r, {std::string(texts[UpdateText::UpToDate]), version_tag(running_version), success_row});
                      }});
            } else if constexpr (std::is_same_v<S, Available>) {
                // Two rows, 10 apart: the update's size, then the step from the running version to
                // the offered one. This branch appends no events.
                boxed(region, 10,
                      {[&](Ui& r) {
                           update_detail_row(r, {std::string(texts[UpdateText::NewVersion]), megabytes_text(state.record.size, texts.language),
                                                 plain_row});
                       },
                       [&](Ui& r) {
                           update_version_row(r, {version_tag(running_version), version_tag(state.record.version), plain_row});
                       }});
            } else if constexpr (std::is_same_v<S, Downloading>) {
                boxed(region, 10,
                      {[&](Ui& r) {
                           update_download_bar(r, {download_fraction(state.received, state.total),
                                                   std::string(texts[UpdateText::Downloading]),
                                                   download_progress_text(state.received, state.total, texts.language)});
                       },
                       [&](Ui& r) { cancel_button(r, texts, actions); }});
            } else if constexpr (std::is_same_v<S, Ready>) {
                // An error here does not withdraw the installer: the callout comes first, and the
                // row and its reveal button are still drawn below it.
                if (state.error)
                    callout(region, "uk-ready-err", ui_kit::CalloutKind::Danger, texts[UpdateText::DidNotComplete],
                            localised_failure_text(*state.error, texts.language));
                boxed(region, 10,
                      {[&](Ui& r) {
                           update_available_row(r, {std::string(texts[UpdateText::NewVersion]), version_tag(state.record.version),
                                                    megabytes_text(state.record.size, texts.language), success_row});
                       },
                       [&](Ui& r) { reveal_button(r, state, texts, actions); }});
            } else if constexpr (std::is_same_v<S, Done>) {
                callout(region, "uk-done-callout", ui_kit::CalloutKind::Success, texts[UpdateText::DoneCallout]);
            } else if constexpr (std::is_same_v<S, Failed>) {
                // The stored failure text is translated at drawing time, with the same language as
                // the other texts, so the status itself can keep the text as it was reported.
                callout(region, "uk-error-callout", ui_kit::CalloutKind::Danger, texts[UpdateText::DidNotComplete],
                        localised_failure_text(state.text, texts.language));
            } else if constexpr (std::is_same_v<S, Incomplete>) {
                // Shares its title with a failure but is drawn as a warning and without a message.
                callout(region, "uk-incomplete-callout", ui_kit::CalloutKind::Warning, texts[UpdateText::DidNotComplete]);
            }
        },
        status);
}

}  // namespace veltrane::update
