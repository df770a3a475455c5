#pragma once
// The confirmation sheet: asks the user to confirm a consequential action, optionally only once a given
// word has been typed exactly. The caller presents it every frame while it is open and acts on the first
// decision other than 0. Memory under the sheet's id: the typed text ("dk-confirm-typed") and whether the
// field was focused ("dk-confirm-focused"), both removed with the decision, the match meter
// ("dk-confirm-match") and a decision taken in a discarded pass ("dk-confirm-decision"). UI thread.

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// What is being confirmed. 0 to 4 are custom confirmations in the tone of that number.
enum class ConfirmKind : uint8_t {
    Custom0 = 0, Custom1 = 1, Custom2 = 2, Custom3 = 3, Custom4 = 4,
    Delete = 5, Replace = 6, Reset = 7, Clear = 8,
};

// Built by the caller each frame; the texts are borrowed.
struct ConfirmSheet {
    std::optional<std::string_view> title;          // none: by kind
    std::optional<std::string_view> detail;         // shown framed under the title when not empty
    std::optional<std::string_view> confirm_label;  // none: by kind
    std::optional<std::string_view> cancel_label;   // none: "Cancel"
    std::optional<std::string_view> token;          // the word to type; none: nothing to type
    std::string_view message;
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-confirm");
    ConfirmKind kind = ConfirmKind::Custom1;
    bool enter_cancels = false;
};

// What a kind selects: its default texts, its tone (0 and 1 accent, 2 success, 3 warning, 4 danger) and
// its icons. Kinds above 8 look like custom kind 1.
struct ConfirmKindLook {
    std::string_view title;
    std::string_view confirm_label;
    uint8_t tone = 1;
    IconId title_icon{};
    IconId detail_icon{};
    bool destructive = false;  // the confirm button's style: only for tone 4
};
ConfirmKindLook confirm_kind_look(ConfirmKind kind, const DialogTexts& texts);

inline constexpr uint8_t kConfirmOpen = 0;
inline constexpr uint8_t kConfirmAccepted = 1;
inline constexpr uint8_t kConfirmCancelled = 2;

// Shows the confirmation for this frame; returns 0 while open, 1 when confirmed (only once the token
// matches), 2 when cancelled by the button, Escape, the close button, a click beside the card, or Enter
// when Enter cancels. With `remember`, the footer shows a "Don’t ask again" checkbox bound to it.
uint8_t present_confirm_sheet(toolkit::Context& ctx, const ConfirmSheet& sheet, bool* remember = nullptr);

}  // namespace veltrane::ui_kit

namespace veltrane::ui_kit {

struct KitTheme;

// The framed box of a detail: the icon drawn 14.5 points in a 17-point square in the colour, 9 points
// before the text, inside the kit's detail panel.
void show_tone_callout(toolkit::Ui& region, const KitTheme& theme, IconId icon, toolkit::Color32 icon_colour,
                       std::string_view text);

}  // namespace veltrane::ui_kit
