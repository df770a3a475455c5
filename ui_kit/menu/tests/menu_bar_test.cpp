// The fake title bar driven by the pointer through the harness: opening and closing by clicks, switching
// menus by hover (also when the target turns disabled, and without a pass to spare), one settled row width
// per menu, and the heading's looks.
#include <gtest/gtest.h>

#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/menu/menu_navigation.h"
#include "ui_kit/menu/tests/menu_fixture.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit::testing {
namespace {

using toolkit::RectShape;
using toolkit::testing::button_down;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;

// Moves onto a heading and then within it: a hover switch needs the heading's hover of the pass before.
std::vector<std::string> hover_onto(MenuFixture& f, size_t index, std::vector<toolkit::Event> extra = {}) {
    const Vec2 at = f.centre_of(f.heading(index));
    f.frame({move_to(at)});
    std::vector<toolkit::Event> events{move_to(at + Vec2{2, 0})};
    events.insert(events.end(), extra.begin(), extra.end());
    return f.frame(std::move(events)).discard_reasons();
}

TEST(MenuBarPointer, AClickOpensAHeadingAndTheNextClickClosesIt) {
    MenuFixture f;
    f.frame(click(f.centre_of(f.heading(kFile))));
    EXPECT_TRUE(f.is_open(kFile));  // the opening click does not close it again
    f.frame();
    EXPECT_TRUE(f.is_open(kFile));
    f.frame(click(f.centre_of(f.heading(kFile))));
    EXPECT_EQ(f.open_popup(), std::nullopt);
    // The click that closed the menu took the focus from the heading: no ring is left.
    f.frame({move_to({600, 500})});
    EXPECT_NE(f.focused(), f.heading(kFile));
}

TEST(MenuBarPointer, HoverSwitching) {
    struct Case {
        const char* name;
        bool file_open;
        std::vector<toolkit::Event> extra;  // with the second move
        std::optional<size_t> open;
        std::vector<std::string> discards;
    };
    const Case cases[] = {
        {"File open: Edit opens in the same frame", true, {}, kEdit, {"measure the newly hovered menu"}},
        {"no menu open: nothing opens", false, {}, std::nullopt, {}},
        {"a key in the same frame: no switch", true, {press(Key::A)}, kFile, {}},
        {"a press in the same frame: no switch", true, {button_down({900, 700})}, kFile, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuFixture f;
        if (c.file_open) {
            f.frame(click(f.centre_of(f.heading(kFile))));
            f.frame();
            // The Recent projects submenu opens under the resting pointer.
            f.frame({move_to(f.centre_of(f.row(f.popup(kFile), 2)))});
            f.frame();
            ASSERT_TRUE(f.open_item(f.popup(kFile)).has_value());
        }
        EXPECT_EQ(hover_onto(f, kEdit, c.extra), c.discards);
        EXPECT_EQ(f.open_popup(), c.open ? std::optional<WidgetId>(f.popup(*c.open)) : std::nullopt);
        if (c.open == kEdit) {
            EXPECT_EQ(f.open_item(f.popup(kFile)), std::nullopt);  // File's submenu closed with it
            EXPECT_EQ(f.focused(), f.heading(kEdit));
        }
    }
}

TEST(MenuBarPointer, ASwitchOntoAHeadingDrawnDisabledIsUndoneInTheSameFrame) {
    MenuFixture f;
    f.open_by_keys(kFile);
    const WidgetId first_row = f.row(f.popup(kFile), 0);
    ASSERT_EQ(f.focused(), first_row);
    f.frame({move_to(f.centre_of(f.row(f.popup(kFile), 2)))});
    f.frame();
    const std::optional<WidgetId> recent = f.open_item(f.popup(kFile));
    ASSERT_TRUE(recent.has_value());
    f.frame({move_to(f.centre_of(f.heading(kEdit)))});
    f.bar.edit_enabled = false;  // drawn disabled in the very pass that switches onto it
    const auto frame = f.frame({move_to(f.centre_of(f.heading(kEdit)) + Vec2{2, 0})});
    EXPECT_EQ(frame.discard_reasons(), std::vector<std::string>{"menu hover target became disabled this pass"});
    EXPECT_TRUE(f.is_open(kFile));
    EXPECT_EQ(f.open_item(f.popup(kFile)), recent);
    f.frame();
    EXPECT_EQ(f.focused(), first_row);
}

TEST(MenuBarPointer, WithoutAPassToSpareTheSwitchShowsInTheNextFrame) {
    toolkit::ContextOptions options;
    options.max_passes = 1;
    MenuFixture f(options);
    f.frame(click(f.centre_of(f.heading(kFile))));
    f.frame();
    f.frame({move_to(f.centre_of(f.heading(kEdit)))});
    const auto switched = f.frame({move_to(f.centre_of(f.heading(kEdit)) + Vec2{2, 0})});
    EXPECT_EQ(switched.passes, 1u);
    EXPECT_TRUE(switched.discard_reasons().empty());
    EXPECT_TRUE(f.is_open(kEdit));
    const auto texts = toolkit::testing::shown_texts(switched);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Redo"), 0);  // measured only
    const auto next = toolkit::testing::shown_texts(f.frame());
    EXPECT_EQ(std::count(next.begin(), next.end(), "Redo"), 1);
}

TEST(MenuBarPointer, AHeadingThatTurnsDisabledClosesItsMenu) {
    MenuFixture f;
    f.frame(click(f.centre_of(f.heading(kEdit))));
    f.frame();
    ASSERT_TRUE(f.is_open(kEdit));
    f.bar.edit_enabled = false;
    f.frame();
    EXPECT_EQ(f.open_popup(), std::nullopt);
}

TEST(MenuBarPointer, EveryRowOfAMenuSettlesOnTheWidestRow) {
    MenuFixture f;
    f.bar.language = language::German;  // "Einstellungen einfügen" with Ctrl+V needs more than 232 points
    f.frame();
    const auto opening = f.frame(click(f.centre_of(f.heading(kEdit))));
    EXPECT_EQ(opening.discard_reasons(), std::vector<std::string>{"align menu row widths"});
    f.frame();
    const auto record = read_menu_keyboard_state(f.harness.context(), menu_keyboard_key(f.popup(kEdit)));
    ASSERT_TRUE(record.has_value());
    EXPECT_GT(record->width, kMenuMinWidth);
    for (const NavEntry& row : record->rows) EXPECT_FLOAT_EQ(f.rect_of(row.id).width(), record->width);
    // The English menu is 232 wide: every row asks for less.
    MenuFixture english;
    english.frame(click(english.centre_of(english.heading(kEdit))));
    english.frame();
    for (const NavEntry& row : english.rows(english.popup(kEdit))) {
        EXPECT_FLOAT_EQ(english.rect_of(row.id).width(), kMenuMinWidth);
    }
}

TEST(MenuBarLooks, OpenHeadingIsSelectedAndAFocusedClosedHeadingShowsItsRing) {
    MenuFixture f;
    f.frame(click(f.centre_of(f.heading(kFile))));
    const auto open = frame_shapes(f.frame());
    const KitTheme theme = theme_for_ctx(f.harness.context());
    const Rect file = f.rect_of(f.heading(kFile));
    const auto selected = std::find_if(open.begin(), open.end(), [&](const toolkit::ClippedShape& s) {
        const auto* r = std::get_if<RectShape>(&s.shape);
        return r != nullptr && r->rect == file;
    });
    ASSERT_NE(selected, open.end());
    const RectShape& fill = std::get<RectShape>(selected->shape);
    EXPECT_EQ(fill.fill, theme.accent_tint);
    EXPECT_EQ(fill.stroke.color, theme.accent_strong);
    EXPECT_FLOAT_EQ(fill.stroke.width, 1.0f);

    f.focus(f.heading(kView));
    const auto focused = only<RectShape>(frame_shapes(f.frame({move_to({900, 700})})));
    const Rect view = f.rect_of(f.heading(kView));
    const Rect ring{view.min + Vec2{0.75f, 0.75f}, view.max - Vec2{0.75f, 0.75f}};
    const auto found = std::find_if(focused.begin(), focused.end(), [&](const RectShape& r) { return r.rect == ring; });
    ASSERT_NE(found, focused.end());
    EXPECT_EQ(found->stroke.color, theme.accent_strong);
    EXPECT_FLOAT_EQ(found->stroke.width, 1.0f);
    EXPECT_EQ(found->radius, toolkit::CornerRadius::same(5));
    EXPECT_EQ(found->fill, toolkit::Color32::transparent());
    // With the pointer on the heading the ring goes.
    const auto hovered = only<RectShape>(frame_shapes(f.frame({move_to((view.min + view.max) * 0.5f)})));
    EXPECT_TRUE(std::none_of(hovered.begin(), hovered.end(), [&](const RectShape& r) { return r.rect == ring; }));
}

}  // namespace
}  // namespace veltrane::ui_kit::testing
