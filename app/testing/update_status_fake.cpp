#include "app/testing/update_status_fake.h"

#include <algorithm>
#include <cstdio>

#include "ui_kit/components/callout/callout.h"
#include "update/ui/update_content.h"

namespace veltrane::testing {

using toolkit::Ui;

namespace {

// Decimal megabytes with one decimal.
std::string megabytes(uint64_t bytes) {
    // Large enough for any 64-bit byte count: the greatest one prints as 16 characters. The
    // default total of 18,400,000 bytes reads "18.4".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
    return text;
}

// An empty message leaves the option unset, so the callout is given a title alone. The id is
// derived from the text, so each callout needs a distinct one.
void callout(Ui& region, const char* id, ui_kit::CalloutKind kind, std::string title, std::string message = {}) {
    ui_kit::CalloutOptions options;
    options.id = toolkit::WidgetId::from_text(id);
    options.kind = kind;
    options.title = std::move(title);
    if (!message.empty()) options.message = std::move(message);
    options.dismiss_label = "Dismiss";
    ui_kit::show_callout(region, options);
}

// The row list and the variables its lambdas capture by reference last only for the calling
// statement, so rows have to be drawn during this call and not kept for later.
void boxed(Ui& region, float spacing, std::initializer_list<update::ContentRow> rows) {
    region.scope([&](Ui& child) { update::with_full_width(child, spacing, rows); });
}

}  // namespace

std::string draw_update_status(Ui& region, const FakeUpdateStatus& status, const FakeUpdateColours& colours,
                               update::UpdateDialogEvents&) {
    // Worked out before the switch because the available, downloading and ready contents all show
    // it.
    const std::string size = megabytes(status.total) + " MB";
    switch (status.state) {
        case FakeUpdateState::Checking:
            boxed(region, 0, {[](Ui& r) { update::update_activity_bar(r, "uk-checking-bar", "Checking…"); }});
            return "activity bar";
        case FakeUpdateState::Installing:
            boxed(region, 0, {[](Ui& r) { update::update_activity_bar(r, "uk-installing-bar", "Preparing installation…"); }});
            return "activity bar";
        case FakeUpdateState::UpToDate:
            boxed(region, 0, {[&](Ui& r) {
                      update::update_item_row(r, {"You are up to date", "v" + status.running, colours.success});
                  }});
            return "item row";
        case FakeUpdateState::Available:
            boxed(region, 10, {[&](Ui& r) { update::update_detail_row(r, {"New version", size, colours.text}); },
                               [&](Ui& r) {
                                   update::update_version_row(r, {"v" + status.running, "v" + status.offered, colours.muted});
                               }});
            return "available rows";
        case FakeUpdateState::Downloading: {
            // A total of 0 gives an empty bar instead of a division by zero, and receiving more
            // than the total stops at a full one. 9,200,000 of 18,400,000 bytes gives 0.5.
            const float ratio = status.total == 0 ? 0.0f
                                                  : std::min(1.0f, static_cast<float>(status.received) /
                                                                       static_cast<float>(status.total));
            // Only the bar is capped; this text shows the received count as it is, here "9.2 /
            // 18.4 MB".
            const std::string progress = megabytes(status.received) + " / " + size;
            boxed(region, 0, {[&](Ui& r) { update::update_download_bar(r, {ratio, "Downloading", progress}); }});
            return "download bar";
        }
        case FakeUpdateState::Ready:
            // An error adds a callout above the row but does not replace it, so the returned name
            // stays "ready row" either way.
            if (!status.error.empty())
                callout(region, "uk-ready-err", ui_kit::CalloutKind::Danger, "Update did not complete", status.error);
            boxed(region, 0, {[&](Ui& r) {
                      update::update_available_row(r, {"New version", "v" + status.offered, size, colours.success});
                  }});
            return "ready row";
        case FakeUpdateState::Done:
            callout(region, "uk-done-callout", ui_kit::CalloutKind::Success,
                    "Update ready. Save your work, quit the app normally, then reopen it.");
            return "callout";
        case FakeUpdateState::Failed:
            callout(region, "uk-error-callout", ui_kit::CalloutKind::Danger, "Update did not complete", status.error);
            return "callout";
        case FakeUpdateState::Incomplete:
            callout(region, "uk-incomplete-callout", ui_kit::CalloutKind::Warning, "Update did not complete");
            return "callout";
    }
    // Reached only by a value outside the enum, as every named state returns above. The empty name
    // then matches none of the contents.
    return {};
}

}  // namespace veltrane::testing
