#pragma once
// The about sheet: the product's mark, name and version, an information text to copy, a facts card, an
// optional section of the caller's and a footer of legal text, links ("Website", "Privacy Policy") and
// up to two buttons the caller enables. The caller presents it every frame while it is open. Memory under
// the sheet's id: a decision taken in a discarded pass ("decision"), the copy feedback ("copy-info"), the
// links' hover fades ("link-web", "link-priv"). Links leave as the frame's open-URL output. UI thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/vendor_site.h"
#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/facts_card.h"
#include "ui_kit/dialogs/icon_tile.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// The address of the maker's privacy page, opened by the "Privacy Policy" link.
inline constexpr std::string_view kPrivacyPolicyAddress = kVendorPrivacyUrl;

struct AboutRow {
    std::string_view label;
    std::string_view value;
};

// Built by the caller each frame; everything is borrowed.
struct AboutSheet {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("lumbra-kit-dialogs-about");
    std::string_view product;
    std::string_view version;
    std::string_view variant;                   // "Standalone" or "Plug-in"
    std::optional<std::string_view> build;      // none: "Official Direct Release"
    std::optional<std::string_view> description;
    std::span<const AboutRow> extra_rows;
    std::optional<AboutRow> final_row;
    std::optional<std::string_view> website;    // none: only the privacy link
    std::span<const Fact> facts;
    std::optional<FactLocation> location;
    std::optional<TileGlyphPainter> mark;       // the product mark in the tile
    std::optional<ContentRef<void(toolkit::Ui&)>> section;  // drawn under a rule below the facts card
    bool show_shortcuts = false;                // a quiet button with `shortcuts_label` giving 3
    std::string_view shortcuts_label;
    bool show_caller_button = false;            // `caller_button` giving 2
    ButtonSpec caller_button;
    float width = 520.0f;                       // at least 240; not finite: 520
};

inline constexpr uint8_t kAboutOpen = 0;
inline constexpr uint8_t kAboutClosed = 1;
inline constexpr uint8_t kAboutCallerButton = 2;
inline constexpr uint8_t kAboutShortcuts = 3;
inline constexpr uint8_t kAboutOpenFolder = 4;
inline constexpr uint8_t kAboutCopied = 5;

// Shows the sheet for this frame; returns, first that applies: 5 "Copy Info" copied, 4 "Open Folder",
// 3 or 2 the footer buttons, 1 closed (Escape, a click beside the card, the close button), else 0.
uint8_t present_about_sheet(toolkit::Context& ctx, const AboutSheet& sheet);

// The text "Copy Info" copies, a line each and no final line break: "<product> v<version>", "Build: …",
// "Platform: <system> · <machine>", each extra row and the final row as "<label>: <value>".
std::string build_about_info_text(const AboutSheet& sheet, const DialogTexts& texts);

// An 11-point text link in the muted colour, turning toward the strong accent and underlined while
// hovered or focused, with the pointing hand; a click (or Enter on it) opens the address in a new tab.
// Returns whether it was clicked.
bool link_button(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view label,
                 std::string_view address);

}  // namespace veltrane::ui_kit
