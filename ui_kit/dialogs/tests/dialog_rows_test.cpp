// The dialog rows and the detail panel: the regions they make, what their contents are handed, and the
// panel's paint.
#include "ui_kit/dialogs/dialog_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/tests/region_rig.h"
#include "ui_kit/tests/hex_colour.h"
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

constexpr float kHeadingHeight = 20.0f;

struct MessageCase {
    float width;
    uint8_t tone;
    std::optional<std::string_view> detail;
    std::optional<std::string_view> further;
    bool footer;
    IconId icon;
    float text_width;
};

TEST(SheetMessage, IconTextWidthAndWhichPartsShow) {
    const MessageCase cases[] = {
        {400, 4, "Disk full", std::nullopt, true, IconId::Alert, 312},
        {400, 3, std::nullopt, "Code 28", false, IconId::Warning, 312},
        {120, 0, std::nullopt, std::nullopt, true, IconId::Warning, 160},  // never under 160
        {400, 5, std::nullopt, std::nullopt, false, IconId::Warning, 312},
        {400, 200, "a", "b", false, IconId::Warning, 312},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.tone);
        RegionRecord heading, detail, footer;
        std::optional<SheetMessageHeading> heading_values;
        std::optional<SheetMessageDetail> detail_values;
        std::optional<SheetMessageFooter> footer_values;
        Rect used;
        float row_height = 0.0f;
        const KitTheme theme = light_theme();
        run_in_region(box(c.width, 600), [&](Ui& region) {
            const SheetMessageTexts texts{"Export failed", "The file could not be written.", c.detail, c.further};
            show_sheet_message(region, theme, texts, c.tone, c.footer,
                               {[&](Ui& ui, const SheetMessageHeading& h) {
                                    heading.note(ui);
                                    heading_values = h;
                                    ui.allocate_space({50, kHeadingHeight});
                                },
                                [&](Ui& ui, const SheetMessageDetail& d) {
                                    detail.note(ui);
                                    detail_values = d;
                                    ui.allocate_space({50, 10});
                                },
                                [&](Ui& ui, const SheetMessageFooter& f) {
                                    footer.note(ui);
                                    footer_values = f;
                                }});
            used = region.min_rect();
            row_height = region.style().spacing.interact_size.y;
        });
        ASSERT_EQ(heading.runs, 1);
        EXPECT_EQ(heading.max_rect, box(c.width, 600));
        EXPECT_EQ(heading.layout, Layout::left_to_right(Align::Min));
        EXPECT_EQ(heading_values->icon, c.icon);
        EXPECT_EQ(heading_values->text_width, c.text_width);
        EXPECT_EQ(heading_values->title, "Export failed");
        EXPECT_EQ(heading_values->text_muted, theme.text_muted);

        const bool has_detail = c.detail || c.further;
        EXPECT_EQ(detail.runs, has_detail ? 1 : 0);
        float bottom = kHeadingHeight;
        if (has_detail) {
            EXPECT_EQ(detail.max_rect.min.y, kHeadingHeight + 14 + 11);  // the space, then the panel's margin
            EXPECT_EQ(detail_values->first, c.detail);
            EXPECT_EQ(detail_values->second, c.further);
            bottom = kHeadingHeight + 14 + 11 + 10 + 11;
        }
        EXPECT_EQ(footer.runs, c.footer ? 1 : 0);
        if (c.footer) {
            EXPECT_EQ(footer.max_rect, Rect::from_min_size({0, bottom + 12}, {c.width, row_height}));
            EXPECT_EQ(footer.layout, Layout::left_to_right(Align::Center));
            EXPECT_EQ(footer_values->accent_strong, theme.accent_strong);
            bottom += 12 + row_height;
        }
        EXPECT_EQ(used.max.y, bottom);
    }
}

TEST(DialogRows, RowsFollowARegionThatPrefersRightToLeft) {
    for (const auto& [outer, row] : {std::pair{Layout::top_down(Align::Max), Layout::right_to_left(Align::Min)},
                                     std::pair{Layout::right_to_left(), Layout::right_to_left(Align::Min)},
                                     std::pair{Layout::top_down(Align::Center), Layout::left_to_right(Align::Min)}}) {
        RegionRecord record;
        run_in_region(
            box(300, 100),
            [&](Ui& region) {
                show_heading_row(region, dark_theme(), [&](Ui& ui, const HeadingRowColours&) { record.note(ui); });
            },
            outer);
        EXPECT_EQ(record.layout, row);
    }
}

TEST(DetailPanel, FillFollowsTheThemeHandedInAndTheOutlineComesLast) {
    for (const KitTheme& handed : {dark_theme(), light_theme()}) {
        RegionRecord content;
        const auto frame = run_in_region(
            box(300, 200),
            [&](Ui& region) {
                show_detail_panel(region, handed, [&](Ui& ui) {
                    content.note(ui);
                    ui.allocate_space({100, 20});
                });
            },
            Layout::top_down(), handed.dark ? light_theme() : dark_theme());  // the region's own theme differs
        ASSERT_EQ(content.runs, 1);
        EXPECT_EQ(content.max_rect.min, (toolkit::Vec2{14, 11}));
        const auto rects = only<toolkit::RectShape>(testing::frame_shapes(frame));
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].fill, handed.dark ? handed.surface : handed.background);
        EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(9));
        EXPECT_EQ(rects[0].rect, Rect::from_min_size({0, 0}, {128, 42}));  // content and margins
        EXPECT_TRUE(rects[1].fill.is_transparent());
        EXPECT_EQ(rects[1].rect, rects[0].rect);
        EXPECT_EQ(rects[1].stroke, (toolkit::Stroke{1.0f, handed.border}));
        EXPECT_EQ(rects[1].stroke_kind, toolkit::StrokeKind::Inside);
    }
}

TEST(HeadingRow, ContentGetsTheTextColourAndOneSoftenedTowardMuted) {
    const KitTheme theme = dark_theme();
    HeadingRowColours got{};
    run_in_region(box(300, 100), [&](Ui& region) {
        show_heading_row(region, theme, [&](Ui&, const HeadingRowColours& c) { got = c; });
    });
    EXPECT_EQ(got.text, theme.text);
    EXPECT_EQ(got.softened, mix_colours(theme.text, theme.text_muted, 0.22f));
}

TEST(TraceLine, GutterTextColumnAndTheReturnedEdge) {
    struct Case {
        float gutter, row, text_width;
    };
    for (const Case c : {Case{24, 400, 360}, Case{30.5f, 200, 153.5f}, Case{500, 100, 80}}) {
        RegionRecord gutter, text;
        float text_width = 0.0f, edge = 0.0f;
        std::string number, line;
        run_in_region(
            box(600, 100),
            [&](Ui& region) {
                region.set_item_spacing({7, 0});
                edge = show_trace_line(
                    region, c.gutter, c.row, "12", "at render_block",
                    [&](Ui& ui, std::string_view n) {
                        gutter.note(ui);
                        number = n;
                    },
                    [&](Ui& ui, float width, std::string_view t) {
                        text.note(ui);
                        text_width = width;
                        line = t;
                    });
            },
            Layout::left_to_right(Align::Min));
        ASSERT_EQ(gutter.runs, 1);
        EXPECT_EQ(gutter.max_rect, box(c.gutter, 15));
        EXPECT_EQ(gutter.layout, Layout::right_to_left(Align::Min));
        EXPECT_EQ(edge, c.gutter);
        EXPECT_EQ(number, "12");
        ASSERT_EQ(text.runs, 1);
        EXPECT_EQ(text.max_rect.min.x, c.gutter + 11);  // the spacing was set to 0
        EXPECT_EQ(text.layout, Layout::top_down(Align::Min));
        EXPECT_EQ(text_width, c.text_width);
        EXPECT_EQ(line, "at render_block");
    }
}

TEST(FixedRows, SizeLayoutAndTheme) {
    struct Case {
        const char* row;
        float available;
        Rect expected;
        Layout layout;
    };
    const Case cases[] = {
        {"content", 300, box(300, 26), Layout::left_to_right(Align::Center)},
        {"content", 100, box(160, 26), Layout::left_to_right(Align::Center)},
        {"click", 300, box(300, 28), Layout::right_to_left(Align::Center)},
        {"click", 100, box(120, 28), Layout::right_to_left(Align::Center)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.available));
        RegionRecord record;
        std::optional<KitTheme> theme;
        std::optional<toolkit::Color32> muted;
        bool result = true;
        run_in_region(
            box(c.available, 100),
            [&](Ui& region) {
                if (std::string_view(c.row) == "content") {
                    show_content_row(region, [&](Ui& ui, const KitTheme& t) {
                        record.note(ui);
                        theme = t;
                    });
                } else {
                    result = show_click_row(region, [&](Ui& ui, ClickRowValues& v) {
                        record.note(ui);
                        muted = v.text_muted;
                    });
                }
            },
            Layout::top_down(), light_theme());
        ASSERT_EQ(record.runs, 1);
        EXPECT_EQ(record.max_rect, c.expected);
        EXPECT_EQ(record.layout, c.layout);
        if (theme) {
            EXPECT_EQ(theme->text, light_theme().text);  // the theme in force, not a dark default
        }
        if (muted) {
            EXPECT_EQ(*muted, light_theme().text_muted);
            EXPECT_FALSE(result) << "no click reported";
        }
    }
}

TEST(ClickRow, ReturnsTheFlagItsContentRaised) {
    bool clicked = false;
    run_in_region(box(300, 100), [&](Ui& region) {
        clicked = show_click_row(region, [](Ui&, ClickRowValues& v) { v.clicked = true; });
    });
    EXPECT_TRUE(clicked);
}

TEST(LocationRow, FolderButtonAtTheRightAndAColumnOfTheRest) {
    toolkit::testing::Harness harness;
    RegionRecord column;
    float column_width = 0.0f;
    const auto show = [&](bool& flag, std::vector<toolkit::Event> events, float width) {
        return run_in_region(
            harness, box(width, 100),
            [&](Ui& region) {
                show_location_row(region, "Show", flag, [&](Ui& ui, float w) {
                    column.note(ui);
                    column_width = w;
                });
            },
            Layout::top_down(), dark_theme(), std::move(events));
    };
    bool flag = false;
    const auto frame = show(flag, {}, 400);
    EXPECT_FALSE(flag);
    const auto texts = only<toolkit::TextShape>(testing::frame_shapes(frame));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].galley->job.text, "Show");
    EXPECT_GT(texts[0].pos.x, 300.0f) << "the button sits at the row's right end";
    EXPECT_EQ(column.max_rect.height(), 36.0f);
    EXPECT_EQ(column.max_rect.width(), column_width);
    EXPECT_LT(column.max_rect.max.x, texts[0].pos.x);
    EXPECT_EQ(column.layout, Layout::top_down(Align::Min));
    EXPECT_GT(column_width, 60.0f);
    const toolkit::Vec2 label_centre = texts[0].pos + texts[0].galley->size() * 0.5f;

    show(flag, toolkit::testing::click(label_centre), 400);
    EXPECT_TRUE(flag);
    bool stays = true;
    show(stays, {}, 400);
    EXPECT_TRUE(stays) << "a row whose button is not clicked leaves the flag";

    bool unused = false;
    run_in_region(box(100, 100), [&](Ui& region) {
        show_location_row(region, "Show in the file manager", unused, [&](Ui& ui, float w) {
            column.note(ui);
            column_width = w;
        });
        EXPECT_EQ(region.min_rect().max.x, 160.0f) << "narrower than the minimum, the row still ends 160 in";
    });
    EXPECT_EQ(column_width, 60.0f) << "a wide button leaves the column its 60 points";
}

}  // namespace
}  // namespace veltrane::ui_kit
