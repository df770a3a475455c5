#pragma once
// The sheet presenter: puts a dialog's sheet on screen for one frame. The card is centred over the
// window on the toolkit's modal layer (nothing beneath gets pointer or keyboard input), offset by the
// shake and the entrance's slide; its sizes come from the window. The presenter never closes anything:
// it reports a request to close (Escape, a click on the backdrop, a close button) and the dialog stops
// presenting. Memory: the remembered footer height under (sheet id, "dk-footer-h"), the area's state
// under (sheet id, "dialog"), the entrance and the shake (sheet_motion.h). UI thread.
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "toolkit/context.h"
#include "toolkit/ui/response.h"
#include "ui_kit/dialogs/surface/sheet_input.h"

namespace veltrane::ui_kit {

struct SheetSizes {
    float width = 0.0f;       // between min(available, 200) and the available width
    float max_height = 0.0f;  // between min(available, 140) and the available height
};

// The sheet's sizes in a screen: margins of 4 % up to 24 points on each side; a NaN request counts as
// the available size.
SheetSizes sheet_sizes(const toolkit::Rect& screen, float width, std::optional<float> max_height);

// Whether the backdrop was clicked (by the pointer, the keyboard or accessibility) outside the card this
// frame; a click with no known pointer position counts as outside, a point on the card's edge as inside.
bool backdrop_clicked_outside(toolkit::Context& ctx, const toolkit::Response& backdrop, const toolkit::Rect& card);

struct SheetFrameResult {
    toolkit::Rect card;
    bool close_requested = false;
};

// The presenter for contents already borrowed; `present_dialog_sheet` is the form dialogs call.
SheetFrameResult present_sheet_frame(toolkit::Context& ctx, const SheetSpec& spec, SheetBodyContent body,
                                     std::optional<SheetFooterContent> footer);

// The same with the entrance given rather than read from the clock (a still of the entrance).
SheetFrameResult present_sheet_frame_with_entrance(toolkit::Context& ctx, const SheetSpec& spec,
                                                   const SheetEntrance& entrance, SheetBodyContent body,
                                                   std::optional<SheetFooterContent> footer);

template <typename Value>
struct SheetOutcome {
    Value value;         // what the body returned this frame (the dialog's decision, if any)
    toolkit::Rect card;  // screen coordinates
    bool close_requested = false;
};

// Passed as the footer of a sheet without one.
struct NoSheetFooter {};

// Shows the sheet for this frame. `body(Ui&, const SheetEntrance&)` returns the dialog's value (a body
// returning nothing gives std::monostate); `footer(Ui&)` lays out the footer row.
template <typename Body, typename Footer = NoSheetFooter>
auto present_dialog_sheet(toolkit::Context& ctx, const SheetSpec& spec, Body&& body, Footer&& footer = {}) {
    using Returned = std::invoke_result_t<Body&, toolkit::Ui&, const SheetEntrance&>;
    using Value = std::conditional_t<std::is_void_v<Returned>, std::monostate, Returned>;
    Value value{};
    auto run_body = [&](toolkit::Ui& region, const SheetEntrance& entrance) {
        if constexpr (std::is_void_v<Returned>) body(region, entrance);
        else value = body(region, entrance);
    };
    std::optional<SheetFooterContent> footer_ref;
    if constexpr (!std::is_same_v<std::remove_cvref_t<Footer>, NoSheetFooter>) footer_ref.emplace(footer);
    const SheetFrameResult frame = present_sheet_frame(ctx, spec, run_body, footer_ref);
    return SheetOutcome<Value>{std::move(value), frame.card, frame.close_requested};
}

}  // namespace veltrane::ui_kit
