/*
 * Lays out the kit's buttons, icon buttons, toggles, chips and badges in two columns so that their
 * looks can be compared on one screen. The left column repeats one grid of styles for three
 * control sizes; the right one stacks the remaining groups, each under its own heading. The
 * helpers build their specs afresh each frame, draw into the Ui they are given and ignore what the
 * kit calls return. Nothing is kept between frames, so a click leaves no lasting change in this
 * page's own data.
 */
#include "tools/kit_gallery/buttons_page.h"

#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "ui_kit/button/button.h"
#include "ui_kit/chip.h"
#include "ui_kit/components/badge.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/toggle.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::ButtonDot;
using ui_kit::ButtonSpec;
using ui_kit::ControlSize;
using ui_kit::ControlStyle;
using ui_kit::IconId;

// Read in step with kStyleNames: the same index must give a style and its name, so a style is
// added or moved in both arrays at once.
constexpr ControlStyle kStyles[] = {ControlStyle::Primary, ControlStyle::Secondary, ControlStyle::Ghost,
                                    ControlStyle::DangerSoft, ControlStyle::Danger};
constexpr const char* kStyleNames[] = {"Primary", "Secondary", "Ghost", "DangerSoft", "Danger"};

// The gap comes before the text, so it separates a heading from the group above it; the first
// heading of a column is moved down by the same 8.
void heading(Ui& ui, const char* text) {
    ui.add_space(8.0f);
    Label{text}.sized(13.0f).made_strong().show(ui);
}

// Sets only the three fields every button here needs and leaves the rest at ButtonSpec's defaults;
// callers then change single fields on the returned copy.
ButtonSpec spec(std::string label, ControlStyle style, ControlSize size) {
    ButtonSpec s;
    s.label = std::move(label);
    s.style = style;
    s.size = size;
    return s;
}

// One row per style: label, dot, leading icon, trailing icon, shortcut, icon only.
void styles_by_size(Ui& ui, ControlSize size) {
    // The bound is written out and must equal the length of both kStyles and kStyleNames. A larger
    // one would read past their ends, and a sixth style would not appear until it is raised.
    for (int i = 0; i < 5; ++i) {
        ui.horizontal([&](Ui& row) {
            const ControlStyle style = kStyles[i];
            ui_kit::show_button(row, spec(kStyleNames[i], style, size));
            // Each variant starts from a new spec, so the dot set here does not carry over to the
            // icon and shortcut buttons that follow.
            ButtonSpec dot = spec("Live", style, size);
            dot.dot = ButtonDot::DotSuccess;
            ui_kit::show_button(row, dot);
            ButtonSpec lead = spec("Export", style, size);
            lead.leading_icon = IconId::Download;
            ui_kit::show_button(row, lead);
            ButtonSpec trail = spec("More", style, size);
            trail.trailing_icon = IconId::ChevronDown;
            ui_kit::show_button(row, trail);
            ButtonSpec hint = spec("Save", style, size);
            hint.shortcut = ui_kit::KeyShortcut{Modifiers::with_ctrl(), Key::S};
            ui_kit::show_button(row, hint);
            ButtonSpec icon = spec("", style, size);
            icon.leading_icon = IconId::Search;
            ui_kit::show_button(row, icon);
        });
    }
}

// Shows a first row of selected, tinted and disabled buttons, then one button that fills a given
// width.
void button_states(Ui& ui) {
    ui.horizontal([&](Ui& row) {
        ButtonSpec selected = spec("Selected", ControlStyle::Secondary, ControlSize::Medium);
        selected.selected = true;
        ui_kit::show_button(row, selected);
        // The same spec is drawn twice with only the style changed, so the Ghost button is
        // selected too and keeps the label.
        selected.style = ControlStyle::Ghost;
        ui_kit::show_button(row, selected);
        ButtonSpec tinted = spec("Tinted", ControlStyle::Secondary, ControlSize::Medium);
        // The tint comes from the theme of the row it is drawn in rather than from a fixed colour,
        // so it follows the gallery's theme.
        tinted.tint = ui_kit::theme_for_ui(row).success;
        tinted.leading_icon = IconId::Check;
        ui_kit::show_button(row, tinted);
        // The scope's own Ui is disabled, not the row, so the state covers just the two buttons
        // inside it.
        row.scope([&](Ui& off) {
            off.disable();
            ui_kit::show_button(off, spec("Disabled", ControlStyle::Primary, ControlSize::Medium));
            ui_kit::show_button(off, spec("Disabled", ControlStyle::Secondary, ControlSize::Medium));
        });
    });
    // A button that fills its width needs a bounded region, or it would stretch over the rest of
    // the column; this one gives it 360 to fill.
    ui.allocate_ui_with_layout({360.0f, 28.0f}, Layout::top_down(), [&](Ui& column) {
        ButtonSpec full = spec("Open recent", ControlStyle::Ghost, ControlSize::Medium);
        full.fill_width = true;
        full.shortcut = ui_kit::KeyShortcut{Modifiers::with_ctrl(), Key::ArrowDown};
        ui_kit::show_button(column, full);
    });
}

// Goes through the sizes with one icon, then a tinted and a selected button, then one bell for
// each dot mark.
void icon_buttons(Ui& ui) {
    using ui_kit::IconButtonSize;
    ui.horizontal([&](Ui& row) {
        for (const IconButtonSize size : {IconButtonSize::Auto, IconButtonSize::Small, IconButtonSize::Medium,
                                          IconButtonSize::Wide, IconButtonSize::Large}) {
            ui_kit::icon_button(row, {.label = "Settings", .glyph = IconId::Settings, .size = size});
        }
        // Designated initialisers must follow the order in which the fields are declared, which is
        // why the tint stands before the label here and the mark comes last below.
        ui_kit::icon_button(row, {.tint = ui_kit::theme_for_ui(row).accent, .label = "Play", .glyph = IconId::Play,
                                  .style = ControlStyle::Secondary, .size = IconButtonSize::Medium});
        ui_kit::icon_button(row, {.label = "Selected", .glyph = IconId::Bell, .selected = true,
                                  .style = ControlStyle::Secondary, .size = IconButtonSize::Medium});
        // Only the mark differs from button to button, so the dots can be compared on the same
        // icon, style and size.
        for (const ButtonDot mark : {ButtonDot::DotMuted, ButtonDot::DotAccent, ButtonDot::DotSuccess,
                                     ButtonDot::DotWarning, ButtonDot::DotDanger}) {
            ui_kit::icon_button(row, {.label = "Notifications", .glyph = IconId::Bell, .style = ControlStyle::Secondary,
                                      .size = IconButtonSize::Medium, .mark = mark});
        }
    });
}

void toggles_chips_badges(Ui& ui) {
    ui.horizontal([&](Ui& row) {
        // Two states times two values of the last argument give four toggles: off with true, off
        // with false, on with true, on with false. The loop variable is a fresh copy each time, so
        // no state outlives the frame.
        for (bool on : {false, true}) {
            ui_kit::show_toggle(row, {"Check for updates", on, ControlSize::Medium, true});
            ui_kit::show_toggle(row, {"Check for updates", on, ControlSize::Medium, false});
        }
    });
    ui.horizontal([&](Ui& row) {
        const ui_kit::KitTheme theme = ui_kit::theme_for_ui(row);
        ui_kit::show_chip(row, {.label = "All"});
        ui_kit::show_chip(row, {.label = "Transport", .icon = IconId::Play});
        // A chip takes its dot as a colour, unlike a button, which takes a ButtonDot; hence the
        // theme is fetched for this row.
        ui_kit::show_chip(row, {.dot = theme.success, .label = "Ready"});
        ui_kit::show_chip(row, {.label = "Editing", .selected = true});
        ui_kit::show_chip(row, {.label = "Vocals", .remove_label = "Remove", .removable = true});
        ui_kit::show_chip(row, {.label = "Read only", .is_static = true});
    });
    ui.horizontal([&](Ui& row) {
        using ui_kit::BadgeKind;
        ui_kit::show_badge(row, {"v2.4.1", BadgeKind::Neutral});
        ui_kit::show_badge(row, {"New", BadgeKind::Accent});
        ui_kit::show_badge(row, {"Ready", BadgeKind::Success});
        ui_kit::show_badge(row, {"Clipping", BadgeKind::Warning});
        ui_kit::show_badge(row, {"Failed", BadgeKind::Danger});
    });
}

// The labels are literals and not looked up by language, so this row stays German whatever
// language the gallery runs in. It puts umlauts and longer words through the same controls as
// above.
void german_row(Ui& ui) {
    // Set to true again on each frame, so the toggle below is drawn as on every time.
    bool on = true;
    ui.horizontal([&](Ui& row) {
        ui_kit::show_button(row, spec("Übernehmen", ControlStyle::Primary, ControlSize::Medium));
        ui_kit::show_button(row, spec("Abbrechen", ControlStyle::Secondary, ControlSize::Medium));
        ButtonSpec save = spec("Speichern unter …", ControlStyle::Ghost, ControlSize::Medium);
        save.shortcut = ui_kit::KeyShortcut{Modifiers::with_ctrl(), Key::S};
        ui_kit::show_button(row, save);
        ui_kit::show_button(row, spec("Löschen", ControlStyle::Danger, ControlSize::Medium));
    });
    ui.horizontal([&](Ui& row) {
        ui_kit::show_toggle(row, {"Automatisch prüfen", on, ControlSize::Medium, true});
        ui_kit::show_chip(row, {.label = "Übersteuerung"});
        ui_kit::show_badge(row, {"Aktualisierung verfügbar", ui_kit::BadgeKind::Accent});
    });
}

}  // namespace

// The painter and the resources are unnamed because everything here is drawn through Ui regions;
// the parameters remain for the signature the gallery's pages share.
void draw_buttons_page(Context& ctx, const Painter&, const GalleryResources&) {
    CentralPanel{}.show(ctx, [&](Ui& ui) {
        ui.horizontal([&](Ui& columns) {
            // The left column has a fixed width of 580 and takes the full height available at this
            // point.
            columns.allocate_ui_with_layout({580.0f, columns.available_size().y}, Layout::top_down(), [&](Ui& left) {
                // std::pair deduces const char* for each name, whatever the literal's length, so
                // the three entries have one type and can form the list the loop runs over.
                for (const auto& [name, size] : {std::pair{"Small", ControlSize::Small}, std::pair{"Medium", ControlSize::Medium},
                                                 std::pair{"Large", ControlSize::Large}}) {
                    heading(left, name);
                    styles_by_size(left, size);
                }
            });
            // The available size is read again after the left column has been allocated, so this
            // column gets the width that remains.
            columns.allocate_ui_with_layout(columns.available_size(), Layout::top_down(), [&](Ui& right) {
                heading(right, "States");
                button_states(right);
                heading(right, "Icon buttons");
                icon_buttons(right);
                heading(right, "Toggles, chips and badges");
                toggles_chips_badges(right);
                heading(right, "German");
                german_row(right);
            });
        });
    });
}

}  // namespace veltrane::tools
