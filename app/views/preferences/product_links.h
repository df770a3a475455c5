#pragma once
// What the program knows about itself by its product slug: whether the maker's web site has a page for it
// and whether the update checker runs for it; the notices sheet's link row to that page; and the frame
// slot that runs the update dialog after the studio frame. UI thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"

namespace veltrane {

inline constexpr std::string_view kProductSlug = "veltrane";
inline constexpr uint32_t kProductHasPage = 1u << 0;
inline constexpr uint32_t kProductUpdates = 1u << 16;

// Both bits for this product's slug (exact bytes and length), 0 for any other.
uint32_t product_flags(std::string_view slug);

// The product's page on the maker's site (an https address) when its flags have the page bit, else none.
std::optional<std::string> product_page_link(std::string_view slug);

struct ProductLinkTexts {
    std::string_view first;
    std::string_view second;
    std::optional<std::string_view> third;
    std::optional<std::string_view> note;          // 12 points
    std::optional<std::string_view> button_label;  // the default button's label
    std::string_view link;                         // the link's text
};

// Whether the row stacks its elements: only with a note or a button, when `available` is below the
// texts' width (11 points, 18 between them), the note's (12 points + 40), the button's and 16.
bool product_link_row_stacked(const toolkit::Ui& region, const ProductLinkTexts& texts,
                              const std::optional<ui_kit::ButtonSpec>& button, float available);

// One row of the notices sheet: the texts, the optional note and button, and a link to the product's page
// (the maker's home page when it has none). `button` absent with a button label: a small text button with
// the label and the notes icon. True in the frame the button was clicked.
bool draw_product_link_row(toolkit::Ui& region, toolkit::WidgetId row_id, std::string_view product,
                           const ProductLinkTexts& texts, std::optional<ui_kit::ButtonSpec> button);

// The update checker's per-frame window for a product and its version; the program's entry fills it.
using UpdateDialogSlot = std::function<void(toolkit::Context&, std::string_view product, std::string_view version)>;

// Runs `slot` (when set) with the product and version only when the product's flags have the update bit.
void run_update_slot(toolkit::Context& ctx, std::string_view product, std::string_view version,
                     const UpdateDialogSlot& slot);

}  // namespace veltrane
