// Menu rows through the harness: their shapes and colours in every state, their accessibility records,
// and the kit's own contents (Help rows, Recent projects) in the fake title bar.
#include <gtest/gtest.h>

#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/menu/tests/menu_fixture.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit::testing {
namespace {

using toolkit::Color32;
using toolkit::RectShape;
using toolkit::TextShape;
using toolkit::testing::move_to;

// Fades c by interpolating from transparent, so t = 0 gives transparent, 0.5 the halfway mix and 1
// the colour itself.
Color32 times(Color32 c, float t) { return lerp_colour(Color32::transparent(), c, t); }

// The pointer, focus and timing conditions set up before the painted frame is inspected.
// KeyboardFocusNoWindowFocus is expected to look exactly like Rest.
enum class Setup { Rest, Hover, HoverHalfway, KeyboardFocus, KeyboardFocusNoWindowFocus };

// A row can be disabled in two places, by the argument of show_menu_row or by its own flag, and
// either one is enough. The table tries both.
struct RowCase {
    const char* name;
    Setup setup;
    MenuRow row;
    bool enabled_arg = true;
    bool reduce_motion = false;
};

// An empty hover_fill means that no rectangle with the fill's geometry may be painted, which is
// stricter than accepting a transparent one.
struct Expected {
    std::optional<Color32> hover_fill;
    bool ring = false;
    Color32 label;
    Color32 icon;
};

// Keeps the label, icon and shortcut fixed and varies the flags alone, because the test later
// finds the label shape by the text "Copy settings".
MenuRow make_row(bool checked = false, bool danger = false, bool enabled = true) {
    MenuRow row = menu_row_label("Copy settings");
    row.icon = IconId::Copy;
    row.shortcut = KeyShortcut{toolkit::Modifiers::with_ctrl(), Key::C};
    row.checked = checked;
    row.danger = danger;
    row.enabled = enabled;
    return row;
}

// Works out the expected colours from the theme and the case without calling the row code, so a
// wrong colour in the row cannot slip into the expectation.
Expected expected_for(const RowCase& c, const KitTheme& theme) {
    const bool disabled = !c.enabled_arg || !c.row.enabled;
    // Disabled takes precedence over danger: a disabled danger row would show the muted text at
    // half strength, not the danger colour.
    const Color32 label = disabled ? times(theme.text_muted, 0.5f) : c.row.danger ? theme.danger : theme.text;
    float t = 0.0f;
    // t is the strength of the highlight. Keyboard focus counts as much as hover, while Rest, a
    // disabled row and focus in an unfocused window keep it at 0.
    if (!disabled && (c.setup == Setup::Hover || c.setup == Setup::KeyboardFocus)) t = 1.0f;
    // 0.875 is 1 - (1 - 0.5)^3, a cubic ease-out at its midpoint. Reduced motion skips the fade,
    // so the same moment already shows full strength.
    if (!disabled && c.setup == Setup::HoverHalfway) t = c.reduce_motion ? 1.0f : 0.875f;  // ease-out at half time
    Color32 icon = label;
    // The checked accent wins over the hover blend and over danger. An unchecked danger row keeps
    // its icon in the label colour, and other enabled rows blend from muted to normal text with t.
    if (c.row.checked && !disabled) icon = theme.accent_strong;
    else if (!disabled && !c.row.danger) icon = lerp_colour(theme.text_muted, theme.text, t);
    // The toolkit dims the shapes of a disabled region (texts keep their colour and carry the opacity).
    if (disabled) icon = toolkit::scale_colour(icon, toolkit::kDisabledOpacity);
    // The ring needs real keyboard focus on an enabled row; hover alone fills the row but draws no
    // ring.
    Expected e{std::nullopt, !disabled && c.setup == Setup::KeyboardFocus, label, icon};
    if (t > 0.0f) e.hover_fill = times(theme.accent_tint, t);
    return e;
}

// Each case draws the row once to learn its id and rectangle, applies the pointer or focus state,
// lets time pass, and then compares one more painted frame with expected_for.
TEST(MenuRowLooks, ShapesAndColoursInEveryState) {
    const RowCase cases[] = {
        {"rest", Setup::Rest, make_row()},
        {"hovered", Setup::Hover, make_row()},
        {"hovered for 0.05 s", Setup::HoverHalfway, make_row()},
        {"hovered for 0.05 s with reduced motion", Setup::HoverHalfway, make_row(), true, true},
        {"keyboard focus", Setup::KeyboardFocus, make_row()},
        {"keyboard focus without window focus", Setup::KeyboardFocusNoWindowFocus, make_row()},
        {"disabled by the argument", Setup::Hover, make_row(), false},
        {"disabled by its flag", Setup::Hover, make_row(false, false, false)},
        {"checked", Setup::Rest, make_row(true)},
        {"danger", Setup::Hover, make_row(false, true)},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case keeps the hover animation, focus and clock of one case out of
        // the next.
        toolkit::testing::Harness harness;
        KitTheme theme = dark_theme();
        theme.reduce_motion = c.reduce_motion;
        toolkit::Response response;
        // Reinstalls the theme and draws the row again, overwriting response through the captured
        // reference, so later steps use the id and rectangle of the latest frame.
        const auto frame = [&](std::vector<toolkit::Event> events) {
            return toolkit::testing::run_in_root(harness, std::move(events), [&](toolkit::Ui& ui) {
                install_theme(theme, ui.ctx(), false);
                response = show_menu_row(ui, c.enabled_arg, c.row);
            });
        };
        // The pointer is parked away from the row, so this first frame yields the geometry without
        // starting a hover.
        frame({move_to({700, 500})});
        const Vec2 on_row = (response.rect.min + response.rect.max) * 0.5f;
        // Must come before the frames that show the focused row, since those frames read the
        // viewport state from this base input.
        if (c.setup == Setup::KeyboardFocusNoWindowFocus) harness.base_input().viewport.focused = false;
        if (c.setup == Setup::KeyboardFocus || c.setup == Setup::KeyboardFocusNoWindowFocus) {
            // The request needs the id from the first frame. The next frame draws the row with the
            // focus, and the second that follows lets any fade finish.
            harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, response.id); });
            frame({});
            harness.advance(1.0);
        }
        if (c.setup == Setup::Hover || c.setup == Setup::HoverHalfway) frame({move_to(on_row)});
        if (c.setup == Setup::Hover) harness.advance(1.0);
        // The frame painted below moves the clock by one step itself, so one step is taken off
        // here for the total to land on 0.05 s.
        if (c.setup == Setup::HoverHalfway) harness.advance(0.05 - toolkit::testing::Harness::kFrameStep);
        const auto shapes = frame_shapes(frame({}));
        // The expectation reads the theme back from the context, which is the one the row was
        // painted with.
        const Expected want = expected_for(c, theme_for_ctx(harness.context()));

        const auto rects = only<RectShape>(shapes);
        const Rect& r = response.rect;
        EXPECT_FLOAT_EQ(r.height(), kMenuRowHeight);
        // The highlight spans the full row width but is inset half a point at the top and bottom,
        // so it is one point lower than the row.
        const Rect fill_rect{{r.min.x, r.min.y + 0.5f}, {r.max.x, r.max.y - 0.5f}};
        const auto fill = std::find_if(rects.begin(), rects.end(), [&](const RectShape& s) { return s.rect == fill_rect; });
        if (want.hover_fill) {
            // Stops the test before the iterator is dereferenced when no fill was painted.
            ASSERT_NE(fill, rects.end());
            EXPECT_EQ(fill->fill, *want.hover_fill);
            EXPECT_EQ(fill->radius, toolkit::CornerRadius::same(3));
        } else {
            EXPECT_EQ(fill, rects.end());
        }
        // The ring is inset half a point on all four sides. Its left and right edges differ from
        // those of the fill, so the two exact searches cannot pick the same rectangle.
        const Rect ring_rect{r.min + Vec2{0.5f, 0.5f}, r.max - Vec2{0.5f, 0.5f}};
        const auto ring = std::find_if(rects.begin(), rects.end(), [&](const RectShape& s) { return s.rect == ring_rect; });
        EXPECT_EQ(ring != rects.end(), want.ring);
        if (ring != rects.end()) {
            EXPECT_EQ(ring->stroke.color, theme_for_ctx(harness.context()).accent);
        }

        const auto texts = only<TextShape>(shapes);
        // The shortcut is text as well, so the label is picked out by its content and not by its
        // position in the list.
        const auto label = std::find_if(texts.begin(), texts.end(), [](const TextShape& s) { return s.galley->job.text == "Copy settings"; });
        ASSERT_NE(label, texts.end());
        EXPECT_EQ(label->override_color, want.label);
        // The icon square reaches from 7 to 23 points in, so a label starting at 30 leaves a gap
        // of 7 points after it.
        EXPECT_FLOAT_EQ(label->pos.x, r.min.x + 30.0f);
        // The icon's strokes sit in the 16-point square centred 15 points in.
        bool icon_coloured = false;
        // An icon may be drawn with paths or segments, stroked or filled, so one shape in the
        // expected colour is enough.
        for (const auto& clipped : shapes) {
            if (const auto* path = std::get_if<toolkit::PathShape>(&clipped.shape)) {
                icon_coloured = icon_coloured || path->stroke.color == want.icon || path->fill == want.icon;
            }
            if (const auto* seg = std::get_if<toolkit::SegmentShape>(&clipped.shape)) {
                icon_coloured = icon_coloured || seg->stroke.color == want.icon;
            }
        }
        EXPECT_TRUE(icon_coloured);
    }
}

// Covers what the look table leaves out: the minimum width, the shortcut as displayed text, and a
// row that is checked and disabled at once.
TEST(MenuRowLooks, WidthsShortcutTextAndAccessibility) {
    toolkit::testing::Harness harness;
    // Filled in drawing order: 0 is the plain row, 1 the one with a shortcut, 2 the checked and
    // disabled one.
    std::vector<toolkit::Response> rows;
    MenuRow up = menu_row_label("Raise ceiling");
    up.shortcut = KeyShortcut{toolkit::Modifiers::with_ctrl(), Key::ArrowUp};
    MenuRow chosen = menu_row_label("Mono");
    chosen.checked = true;
    const auto frame = toolkit::testing::run_in_root(harness, {}, [&](toolkit::Ui& ui) {
        // At 120 points the region is narrower than the row minimum, so the width check below
        // shows that the minimum wins over the available space.
        toolkit::Ui narrow = ui.child({{0, 0}, {120, 400}}, toolkit::Layout::top_down());
        rows.push_back(show_menu_row(narrow, true, menu_row_label("A")));
        rows.push_back(show_menu_row(narrow, true, up));
        rows.push_back(show_menu_row(narrow, false, chosen));
    });
    EXPECT_FLOAT_EQ(rows[0].rect.width(), kMenuRowMinWidth);  // at least 200 in any region
    const auto texts = toolkit::testing::shown_texts(frame);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ctrl+↑"), texts.end());
    // The record is looked up by the id of the response, which ties it to this row and not merely
    // to some node with the same label.
    const toolkit::AccessNode* node = frame.access.node(rows[2].id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role, toolkit::AccessRole::Button);
    EXPECT_EQ(node->label, "Mono");
    EXPECT_FALSE(node->enabled);
    // Being disabled does not hide the checked state from accessibility: the node reports both.
    EXPECT_EQ(node->selected, true);
    // A disabled row takes no click.
    toolkit::testing::run_in_root(harness, toolkit::testing::click((rows[2].rect.min + rows[2].rect.max) * 0.5f),
                                  [&](toolkit::Ui& ui) {
                                      // The same three rows are laid out in the same region again,
                                      // so the checked row sits where the click computed from the
                                      // earlier frame lands.
                                      toolkit::Ui narrow = ui.child({{0, 0}, {120, 400}}, toolkit::Layout::top_down());
                                      show_menu_row(narrow, true, menu_row_label("A"));
                                      show_menu_row(narrow, true, up);
                                      EXPECT_FALSE(show_menu_row(narrow, false, chosen).clicked);
                                  });
}

// Opens the Help menu with a click in both languages, checks the row labels through the
// accessibility records, and chooses the second row.
TEST(KitMenuContents, HelpRowsInEnglishAndGerman) {
    for (const auto& [code, shortcuts, about] :
         {std::tuple{language::English, "Keyboard shortcuts", "About Veltrane"},
          std::tuple{language::German, "Tastenkürzel", "Über Veltrane"}}) {
        MenuFixture f;
        // Set before the first frame, so the heading is already laid out in this language when its
        // centre is used for the click.
        f.bar.language = code;
        f.frame();
        f.frame(toolkit::testing::click(f.centre_of(f.heading(kHelp))));
        const auto frame = f.frame();
        const auto rows = f.rows(f.popup(kHelp));
        // Guards the two index accesses that follow.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(frame.access.node(rows[0].id)->label, shortcuts);
        EXPECT_EQ(frame.access.node(rows[1].id)->label, about);
        // Choosing the row must raise its own flag, leave the other one alone and close the menu.
        f.frame(toolkit::testing::click(f.centre_of(rows[1].id)));
        EXPECT_TRUE(f.bar.help.show_about);
        EXPECT_FALSE(f.bar.help.show_shortcuts);
        EXPECT_EQ(f.open_popup(), std::nullopt);
    }
}

// Goes through File and its submenu by pointer. An entry is reported by its index as text, the
// clearing with an empty argument, and both close the whole menu.
TEST(KitMenuContents, RecentProjectsReportTheEntryOrTheClearingAndClose) {
    struct Case {
        size_t row;  // of the submenu: entries, then the separator is no row, then Clear list
        RecordedAction action;
    };
    const Case cases[] = {{0, {"OpenRecent", "0"}}, {1, {"OpenRecent", "1"}}, {3, {"ClearRecent", ""}}};
    for (const Case& c : cases) {
        MenuFixture f;
        f.bar.recent.push_back("/m/bad\xFFname.vlt");  // persisted input that is not UTF-8 still opens
        f.frame(toolkit::testing::click(f.centre_of(f.heading(kFile))));
        f.frame();
        const WidgetId recent_row = f.row(f.popup(kFile), 2);
        // Resting the pointer on the row opens the submenu without a click. The frames after it
        // let the submenu appear and its rows be recorded before they are read.
        f.frame({move_to(f.centre_of(recent_row))});
        f.frame();
        f.frame();
        const auto entries = f.rows(submenu_id(recent_row));
        ASSERT_EQ(entries.size(), 5u);
        // The five rows include the entry pushed above, and Clear list is the last of them, at
        // index 4.
        const size_t index = c.action.name == "ClearRecent" ? 4 : c.row;
        f.frame(toolkit::testing::click(f.centre_of(entries[index].id)));
        // Comparing the whole list also proves that one click records exactly one action.
        EXPECT_EQ(f.bar.actions, std::vector<RecordedAction>{c.action});
        EXPECT_EQ(f.open_popup(), std::nullopt);
    }
    // With the malformed path as the sole entry, its label can be checked at index 0 and the entry
    // then chosen.
    MenuFixture bad;
    bad.bar.recent = {"/m/bad\xFFname.vlt"};
    bad.frame(toolkit::testing::click(bad.centre_of(bad.heading(kFile))));
    bad.frame();
    const WidgetId recent_row = bad.row(bad.popup(kFile), 2);
    bad.frame({move_to(bad.centre_of(recent_row))});
    bad.frame();
    const auto frame = bad.frame();
    const auto entries = bad.rows(submenu_id(recent_row));
    // The bytes EF BF BD are the replacement character U+FFFD in UTF-8, standing in for the single
    // invalid byte FF.
    EXPECT_EQ(frame.access.node(entries[0].id)->label, "/m/bad\xEF\xBF\xBDname.vlt");
    bad.frame(toolkit::testing::click(bad.centre_of(entries[0].id)));
    // The action carries the index and not the repaired text, so the entry can still be matched to
    // the original path.
    EXPECT_EQ(bad.bar.actions, (std::vector<RecordedAction>{{"OpenRecent", "0"}}));
}

}  // namespace
}  // namespace veltrane::ui_kit::testing
