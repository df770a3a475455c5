// The sheet's surfaces and content rows: opacity from the entrance, the panel and its close corner, the
// header row, the detail panel's width, caption and action rows and the tinted area.
#include "ui_kit/dialogs/sheet_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/test_support/non_finite.h"
#include "ui_kit/dialogs/sheet_content_rows.h"
#include "ui_kit/dialogs/tests/region_rig.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::box;
using testing::only;
using testing::RegionRecord;
using testing::run_in_region;
using toolkit::Align;
using toolkit::Layout;
using toolkit::Rect;
using toolkit::Ui;

using veltrane::test_support::kNaN;

// A finite entrance replaces the region's opacity instead of multiplying it: 0.4 inside a region
// at 0.5 gives 0.4, not 0.2. Infinity is not clamped to 1 but handled like NaN, which leaves the
// 0.5 in place.
TEST(SheetSurfaces, EntranceOpacityIsClampedAndANonFiniteValueKeepsTheRegions) {
    struct Case {
        float entrance;
        float expected;
    };
    for (const Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}, Case{kNaN, 0.5f},
                         Case{std::numeric_limits<float>::infinity(), 0.5f}}) {
        RegionRecord panel, corner;
        run_in_region(box(400, 300), [&](Ui& region) {
            // Half is neither end of the clamp, so an inherited opacity cannot be mistaken for a
            // clamped one.
            region.multiply_opacity(0.5f);  // the opacity the region already had
            region.scope([&](Ui& body) {
                sheet_panel_content(body, c.entrance, dark_theme().raised, [&](Ui& ui) { panel.note(ui); });
            });
            region.scope([&](Ui& body) {
                close_button_content(body, c.entrance, box(400, 300), [&](Ui& ui) { corner.note(ui); });
            });
        });
        // The recorded opacity means something only if the body ran, so the test stops here
        // otherwise.
        ASSERT_EQ(panel.runs, 1);
        ASSERT_EQ(corner.runs, 1);
        EXPECT_FLOAT_EQ(panel.opacity, c.expected) << c.entrance;
        EXPECT_FLOAT_EQ(corner.opacity, c.expected) << c.entrance;
    }
}

// The panel shrinks to its content: the body takes 200 × 100 of a 400 × 300 region and the fill
// covers just that. The close square is placed from the rectangle it is given, 10 points in from
// the top and right edges: 400 − 10 − 30 = 360 for its left side.
TEST(SheetSurfaces, PanelFillAndTheCloseButtonSquare) {
    const toolkit::Color32 fill = light_theme().raised;
    RegionRecord panel, corner;
    const auto frame = run_in_region(box(400, 300), [&](Ui& region) {
        region.scope([&](Ui& body) {
            sheet_panel_content(body, 1.0f, fill, [&](Ui& ui) {
                panel.note(ui);
                ui.allocate_space({200, 100});
            });
        });
        // Runs after the panel in the same region, so the expected top of 10 also shows that the
        // space the panel used does not push the corner down.
        close_button_content(region, 1.0f, box(400, 300), [&](Ui& ui) { corner.note(ui); });
    });
    EXPECT_EQ(panel.max_rect.min, (toolkit::Vec2{0, 0})) << "no margin";
    const auto rects = only<toolkit::RectShape>(testing::frame_shapes(frame));
    // Exactly one rectangle also means that the close corner paints none of its own, and it guards
    // the indexing below.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, fill);
    EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(12));
    EXPECT_EQ(rects[0].rect, box(200, 100));
    EXPECT_EQ(rects[0].stroke.width, 0.0f);
    EXPECT_EQ(corner.max_rect, (Rect{{360, 10}, {390, 40}}));
}

TEST(SheetSurfaces, FrameContentReturnsTheBodysResult) {
    // Starts at a value other than 42, so a body that never ran, and so never checked its margin,
    // still fails the test.
    int result = 0;
    run_in_region(box(400, 300), [&](Ui& region) {
        toolkit::Frame frame;
        frame.inner_margin = toolkit::Margin::same(8);
        result = sheet_frame_content(region, frame, [](Ui& body) {
            EXPECT_EQ(body.max_rect().min, (toolkit::Vec2{8, 8}));
            return 42;
        });
    });
    EXPECT_EQ(result, 42);
}

// The text column gets the row width less 88, or less 126 with a trailing region, and at least 60.
// So 400 gives 312 or 274, while 100 falls below the minimum in both cases.
TEST(SheetHeaderRow, TileTextColumnAndTrailingRegion) {
    struct Case {
        float width;
        bool extra;
        float text_width;
    };
    for (const Case c : {Case{100, true, 60}, Case{100, false, 60}, Case{400, false, 312}, Case{400, true, 274}}) {
        RegionRecord column, trailing;
        float text_width = 0.0f;
        const auto frame = run_in_region(
            box(600, 100),
            [&](Ui& region) {
                // The width in the item differs from the 600-point region on purpose: the text
                // width has to follow the item, not the space available.
                sheet_header_row(
                    region, light_theme(), {IconId::Keyboard, kToneAccent, c.extra, c.width},
                    [&](Ui& ui, float w) {
                        column.note(ui);
                        text_width = w;
                        // Taking the full width moves the cursor to the column's end, which is
                        // what lets the trailing region's left edge be predicted below.
                        ui.allocate_space({w, 30});
                    },
                    [&](Ui& ui) { trailing.note(ui); });
            },
            Layout::left_to_right(Align::Min));
        SCOPED_TRACE(std::to_string(c.width) + (c.extra ? " extra" : ""));
        EXPECT_EQ(text_width, c.text_width);
        ASSERT_EQ(column.runs, 1);
        EXPECT_EQ(column.max_rect.min.x, 38 + 12) << "after the tile and the 12-point spacing";
        EXPECT_EQ(column.layout, Layout::top_down(Align::Min));
        EXPECT_EQ(trailing.runs, c.extra ? 1 : 0);
        if (c.extra) {
            EXPECT_EQ(trailing.layout, Layout::right_to_left(Align::Min));
            EXPECT_EQ(trailing.max_rect.min.x, 50 + c.text_width + 12);
        }
        // The tile is the first rectangle painted; at() throws if there is none, which fails the
        // test instead of reading past the end.
        const auto tile = only<toolkit::RectShape>(testing::frame_shapes(frame)).at(0);
        EXPECT_EQ(tile.rect, box(38, 38));
        EXPECT_EQ(tile.radius, toolkit::CornerRadius::same(9));
    }
}

// A region narrower than the minimum does not squeeze the row: 120 is laid out as 180 and so runs
// past the region, while 300 is used as it is.
TEST(DetailPanelContent, IsLaidOutAtLeast180Wide) {
    for (const auto& [available, width] : {std::pair{120.0f, 180.0f}, std::pair{300.0f, 300.0f}}) {
        RegionRecord row;
        run_in_region(box(available, 100), [&](Ui& region) {
            detail_panel_content(region, [&](Ui& ui) { row.note(ui); });
        });
        ASSERT_EQ(row.runs, 1);
        EXPECT_EQ(row.max_rect.width(), width);
        EXPECT_EQ(row.layout, Layout::left_to_right(Align::Min));
    }
}

// The flag is compared with one, not tested for being non-zero, so 2 hides the trailing item just
// as 0 does.
TEST(CaptionRow, OnlyTrailingFlagOneShowsTheTrailingItem) {
    for (const auto& [flag, shown] : {std::pair{uint8_t{1}, true}, std::pair{uint8_t{2}, false},
                                      std::pair{uint8_t{0}, false}}) {
        RegionRecord trailing;
        std::string trailing_text;
        const toolkit::Color32 caption_colour = dark_theme().text_muted;
        const auto frame = run_in_region(
            box(300, 40),
            [&](Ui& region) {
                caption_row_content(region, "Steps", caption_colour, flag, "3 of 5", [&](Ui& ui, std::string_view t) {
                    trailing.note(ui);
                    trailing_text = t;
                });
            },
            Layout::left_to_right());
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(trailing.runs, shown ? 1 : 0) << int(flag);
        if (shown) {
            EXPECT_EQ(trailing_text, "3 of 5");
            EXPECT_EQ(trailing.layout, Layout::right_to_left(Align::Center));
        }
        const auto texts = only<toolkit::TextShape>(testing::frame_shapes(frame));
        // The callback records the trailing text but draws nothing, so a single text shape shows
        // that the row paints only the caption and leaves "3 of 5" to the callback.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].galley->job.text, "Steps");
        EXPECT_EQ(texts[0].galley->job.sections.at(0).format.font_id.size, 10.5f);
        EXPECT_EQ(texts[0].galley->job.sections.at(0).format.color, caption_colour);
    }
}

// The expected widths follow from the available one. Text gets available − 96 but at least 160, so
// 300 gives 204 and 150 gives 160. A grid column gets half of what remains after a 10-point gap,
// with the total raised to 200 and the column to 120: 300 gives 145, and 150 gives 95, raised to
// 120.
struct ActionCase {
    float available;
    size_t actions;
    bool detail;
    float text_width;
    // Must be set in every case with two or more actions, because the grid branch dereferences it
    // without a check.
    std::optional<float> column_width;  // the grid's; none without a grid
};

// The number of actions picks the path: none calls neither action callback, one calls the
// single-action callback, and more call the grid. The stubs report fixed answers, so the returned
// index shows which path was taken and how its answer was passed on.
TEST(ActionRow, TextWidthSpacingAndTheActions) {
    const ActionCase cases[] = {
        {200, 0, false, 160, std::nullopt}, {400, 0, true, 304, std::nullopt}, {400, 1, true, 304, std::nullopt},
        {300, 3, false, 204, 145},          {150, 3, true, 160, 120},           {600, 2, false, 504, 295},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.available) + " " + std::to_string(c.actions));
        RegionRecord head, grid;
        int singles = 0;
        float head_width = 0.0f, single_width = 0.0f, grid_column = 0.0f, grid_width = 0.0f;
        toolkit::WidgetId single_id = toolkit::WidgetId::from_number(0);
        float bottom = 0.0f;
        const toolkit::WidgetId source = toolkit::WidgetId::from_text("choice");
        std::optional<size_t> result;
        const auto frame = run_in_region(box(c.available, 400), [&](Ui& region) {
            const ActionRowItem item{source, c.actions, c.detail ? std::optional<std::string_view>("Keeps the file")
                                                                 : std::nullopt};
            result = show_action_row(
                region, dark_theme(), item,
                {[&](Ui& ui, const ActionRowHead& h) {
                     head.note(ui);
                     head_width = h.text_width;
                     // A known head height of 20 is the base for the vertical positions computed
                     // further down.
                     ui.allocate_space({10, 20});
                 },
                 [&](Ui&, const KitTheme&, toolkit::WidgetId id, size_t, float width) {
                     ++singles;
                     single_id = id;
                     single_width = width;
                     // True reports the single action as chosen, which the row turns into index 0.
                     return true;
                 },
                 [&](Ui& ui, const ActionGrid& g) -> std::optional<size_t> {
                     grid.note(ui);
                     grid_column = g.column_width;
                     grid_width = g.width;
                     // The grid's own index is passed through unchanged; 1 keeps it apart from the
                     // 0 of the single action.
                     return 1;
                 }});
            // Read after the row has been shown, while the region still exists, so it covers all
            // the space the row used.
            bottom = region.min_rect().max.y;
        });
        ASSERT_EQ(head.runs, 1);
        EXPECT_EQ(head_width, c.text_width);
        const auto texts = only<toolkit::TextShape>(testing::frame_shapes(frame));
        EXPECT_EQ(texts.size(), c.detail ? 1u : 0u);
        // With a detail text the content ends 10 points below the 20-point head plus the measured
        // text height, because that height depends on the font and wrapping. Without one it ends
        // at the head.
        const float detail_bottom = c.detail ? 20 + 10 + texts.at(0).galley->size().y : 20;
        if (c.actions == 0) {
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(singles + grid.runs, 0);
            EXPECT_FLOAT_EQ(bottom, detail_bottom) << "no 14-point space without actions";
        } else if (c.actions == 1) {
            EXPECT_EQ(singles, 1);
            // The id is derived from the row's source, so rows with different sources get separate
            // ids for their single action.
            EXPECT_EQ(single_id, source.child("action"));
            EXPECT_EQ(single_width, std::max(c.available, 200.0f));
            EXPECT_EQ(result, size_t{0});
        } else {
            ASSERT_EQ(grid.runs, 1);
            EXPECT_EQ(grid_column, *c.column_width);
            EXPECT_EQ(grid_width, std::max(c.available, 200.0f));
            // The gap of 14 is counted from the end of the detail text if there is one, otherwise
            // from the head: without a detail the grid starts at 20 + 14 = 34.
            EXPECT_FLOAT_EQ(grid.max_rect.min.y, detail_bottom + 14);
            EXPECT_EQ(grid.layout, Layout::top_down(Align::Min));
            EXPECT_EQ(result, size_t{1});
        }
    }
}

// The expected colour comes from mix_colours itself, so this checks the order of the two colours
// and the amount for each theme, not the mixing. The body gets the same fill as an argument and
// the region's full rectangle, with no margin.
TEST(TintedArea, MixesFromBackgroundTowardSurface) {
    for (const auto& [theme, amount] : {std::pair{dark_theme(), 0.58f}, std::pair{light_theme(), 0.45f}}) {
        toolkit::Color32 fill;
        RegionRecord area;
        run_in_region(box(300, 100), [&, theme = theme](Ui& region) {
            show_tinted_area(region, theme, [&](Ui& ui, const KitTheme&, toolkit::Color32 f) {
                area.note(ui);
                fill = f;
            });
        });
        EXPECT_EQ(fill, mix_colours(theme.background, theme.surface, amount));
        EXPECT_EQ(area.max_rect, box(300, 100));
        EXPECT_EQ(area.layout, Layout::top_down());
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
