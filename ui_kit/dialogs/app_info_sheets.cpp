/*
 * Translates the application's requests into the kit's error and about sheets and narrows their
 * decisions to the few codes the application handles. Nothing is stored here; each call fills a
 * fresh description and presents it for one frame.
 */
#include "ui_kit/dialogs/app_info_sheets.h"

#include <string>

#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

uint8_t present_failure_sheet(toolkit::Context& ctx, const FailureSheetSpec& spec) {
    ErrorEvent event;
    event.product = spec.product;
    event.version = spec.version;
    event.summary = spec.message;
    // Empty details are left unset, so the error sheet gets no details at all instead of an empty
    // text.
    if (!spec.details.empty()) event.details = spec.details;
    event.id = spec.id;
    event.width = spec.width;
    // Whatever is not a close counts as still open, so using another control on the sheet does not
    // dismiss it.
    return present_error_event_sheet(ctx, event) == kErrorClosed ? kErrorClosed : kErrorOpen;
}

void show_link_text(toolkit::Ui& region, std::string_view text, std::string_view address) {
    // The id comes from the address, so links shown in the same region need different addresses to
    // keep their hover states apart.
    link_button(region, theme_for_ui(region), region.id().child(address), text, address);
}

uint8_t present_decision_sheet(toolkit::Context& ctx, const AboutDecisionSheet& sheet) {
    const DialogTexts& texts = dialog_texts(ctx);
    AboutSheet about;
    about.id = sheet.id;
    about.product = sheet.product;
    about.version = sheet.version;
    // A missing caption is passed on as missing, which makes the about sheet show the release
    // channel.
    about.build = sheet.caption;
    about.variant = sheet.host_kind;
    about.description = sheet.description;
    about.extra_rows = sheet.rows;
    about.website = sheet.website;
    about.width = sheet.width;
    about.show_shortcuts = sheet.offer_shortcuts;
    about.shortcuts_label = texts[DialogText::Shortcuts];
    about.show_caller_button = sheet.offer_notices;
    about.caller_button.label = std::string(texts[DialogText::Notices]);
    about.caller_button.size = ControlSize::Small;
    about.caller_button.style = ControlStyle::Ghost;
    about.caller_button.leading_icon = IconId::FileText;
    const uint8_t decision = present_about_sheet(ctx, about);
    switch (decision) {
        case kAboutClosed: return kAboutClosed;
        case kAboutCallerButton: return kAboutDecisionNotices;
        case kAboutShortcuts: return kAboutDecisionShortcuts;
        // A copy (5) ends up here and is reported as 0, so the caller goes on presenting the
        // sheet.
        default: return kAboutOpen;
    }
}

}  // namespace veltrane::ui_kit
