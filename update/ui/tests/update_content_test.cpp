/*
 * Draws the update window's rows and bars in a headless harness and checks the shapes each frame
 * records: widths, spacing, the order of texts, colours and bar heights. run_body() wraps a piece
 * of content in a themed region at the origin, and texts_of() and stroke_extent() reduce the
 * resulting frame to what a test compares. A frame's layout can be captured from inside the body,
 * while painted shapes are read from the returned frame. The switch test runs several frames on
 * one harness because a click needs the position found in an earlier frame.
 */
#include "update/ui/update_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/square_icon.h"

namespace veltrane::update {
namespace {

using ui_kit::testing::frame_shapes;
using ui_kit::testing::only;

// Passed to the rows as their colour; the tests never look for it in the output.
constexpr toolkit::Color32 kRowColour{200, 210, 220, 255};

// One frame of the body at `width` in the dark theme, with its painted shapes.
template <typename Body>
toolkit::testing::FrameResult run_body(toolkit::testing::Harness& harness, float width, Body&& body,
                                       std::vector<toolkit::Event> events = {}) {
    return harness.run(std::move(events), [&](toolkit::Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        // The region starts at 0,0, so the x positions in a frame can be compared directly with
        // widths and icon sizes.
        toolkit::Ui region(ctx, toolkit::UiOptions::at(toolkit::Rect::from_min_size({0, 0}, {width, 400})));
        body(region);
    });
}

// The texts painted in a frame, left to right then top to bottom.
std::vector<std::string> texts_of(const toolkit::testing::FrameResult& frame) {
    auto shapes = only<toolkit::TextShape>(frame_shapes(frame));
    // Sorts on x alone; being stable, it leaves texts that start at the same x in the order they
    // were painted.
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.pos.x < b.pos.x; });
    std::vector<std::string> texts;
    for (const auto& text : shapes) texts.push_back(text.galley->job.text);
    return texts;
}

// The horizontal extent of the pictogram strokes (paths, segments and circles) painted in a frame.
std::pair<float, float> stroke_extent(const toolkit::testing::FrameResult& frame) {
    // With no strokes in the frame these stay as they are and left ends up greater than right, so
    // callers assert left < right before using the extent.
    float left = 1e9f, right = -1e9f;
    const auto take = [&](float x) { left = std::min(left, x), right = std::max(right, x); };
    for (const auto& path : only<toolkit::PathShape>(frame_shapes(frame)))
        for (const auto& point : path.points) take(point.x);
    for (const auto& segment : only<toolkit::SegmentShape>(frame_shapes(frame))) take(segment.a.x), take(segment.b.x);
    // A circle is stored as centre and radius, so both of its edges have to be worked out.
    for (const auto& circle : only<toolkit::CircleShape>(frame_shapes(frame)))
        take(circle.center.x - circle.radius), take(circle.center.x + circle.radius);
    return {left, right};
}

TEST(UpdateContent, EveryRowAndBarSpansTheWholeBodyWidth) {
    const std::vector<std::pair<const char*, ContentRow>> rows = {
        {"item", [](toolkit::Ui& r) { update_item_row(r, {"Veltrane", "Up to date", kRowColour}); }},
        {"available", [](toolkit::Ui& r) { update_available_row(r, {"Update", "New", "12 MB", kRowColour}); }},
        {"detail", [](toolkit::Ui& r) { update_detail_row(r, {"Released", "2026-12-01", kRowColour}); }},
        {"version", [](toolkit::Ui& r) { update_version_row(r, {"0.1.1", "0.2.0", kRowColour}); }},
        {"checking", [](toolkit::Ui& r) { update_activity_bar(r, "uk-checking-bar", "Checking"); }},
        {"download", [](toolkit::Ui& r) { update_download_bar(r, {0.35f, "Downloading", "4.2 / 12 MB"}); }},
    };
    // A narrow and a wide body, so that a row with a fixed width cannot pass at both.
    for (const float width : {180.0f, 420.0f}) {
        for (const auto& [name, content] : rows) {
            // A new harness for each row and width keeps interface state from one case out of the
            // next.
            toolkit::testing::Harness harness;
            // Stays 0 if the wrapper never calls the row, which makes the check after the frame
            // fail.
            float used = 0.0f;
            run_body(harness, width, [&](toolkit::Ui& body) {
                with_full_width(body, 10.0f, {[&](toolkit::Ui& child) {
                                    content(child);
                                    // Measured inside the wrapper to show that the row itself
                                    // fills the width; the check on `body` shows that the wrapper
                                    // does too.
                                    used = child.min_rect().width();
                                }});
                EXPECT_FLOAT_EQ(body.min_rect().width(), width) << name;
            });
            EXPECT_FLOAT_EQ(used, width) << name << " at " << width;
        }
    }
}

TEST(UpdateContent, TheWrapperStacksItsRowsTenPointsApart) {
    toolkit::testing::Harness harness;
    std::vector<toolkit::Rect> placed;
    const auto note = [&](toolkit::Ui& child) {
        // Gives each row a known size, so the distance between the two rectangles is only the
        // spacing.
        child.allocate_space({50, 20});
        placed.push_back(child.min_rect());
    };
    run_body(harness, 300, [&](toolkit::Ui& body) { with_full_width(body, 10.0f, {note, note}); });
    // Guards the indexing below, and also shows that each row was drawn exactly once in the frame.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[1].min.y - placed[0].max.y, 10.0f);
}

TEST(UpdateContent, RowsShowTheirTextsInOrder) {
    struct Case {
        const char* name;
        ContentRow content;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"item", [](toolkit::Ui& r) { update_item_row(r, {"Veltrane 0.1.1", "Up to date", kRowColour}); },
         {"Veltrane 0.1.1", "Up to date"}},
        {"available", [](toolkit::Ui& r) { update_available_row(r, {"Veltrane", "0.2.0", "12 MB", kRowColour}); },
         {"Veltrane", "0.2.0", "12 MB"}},
        {"detail", [](toolkit::Ui& r) { update_detail_row(r, {"Released", "1 December", kRowColour}); },
         {"Released", "1 December"}},
        // The caller's order holds whatever the versions say: an older "new" version is still shown second.
        {"version", [](toolkit::Ui& r) { update_version_row(r, {"2.0.0", "1.0.0", kRowColour}); },
         {"2.0.0", "1.0.0"}},
        {"checking", [](toolkit::Ui& r) { update_activity_bar(r, "uk-checking-bar", "Checking for updates"); },
         {"Checking for updates"}},
        {"installing", [](toolkit::Ui& r) { update_activity_bar(r, "uk-installing-bar", "Installing"); },
         {"Installing"}},
        {"download", [](toolkit::Ui& r) { update_download_bar(r, {0.35f, "Downloading", "4.2 MB of 12.0 MB"}); },
         {"Downloading", "4.2 MB of 12.0 MB"}},
    };
    for (const Case& c : cases) {
        toolkit::testing::Harness harness;
        // Compares the full list, so an extra painted text fails as well; the bar's id, such as
        // "uk-checking-bar", must therefore not appear on screen.
        EXPECT_EQ(texts_of(run_body(harness, 420, c.content)), c.texts) << c.name;
    }
}

TEST(UpdateContent, VersionBadgesAreNeutralThenAccentWithTheArrowBetween) {
    toolkit::testing::Harness harness;
    const auto frame = run_body(harness, 420, [](toolkit::Ui& r) { update_version_row(r, {"0.1.1", "0.2.0", kRowColour}); });
    // The two badge backgrounds are expected to be the only filled rectangles in the row, so a new
    // background or frame would break the count below.
    const auto fills = only<toolkit::RectShape>(frame_shapes(frame));
    std::vector<toolkit::Color32> badge_fills;
    for (const auto& fill : fills) badge_fills.push_back(fill.fill);
    ASSERT_EQ(badge_fills.size(), 2u);
    // Requires only that the two fills differ, so a change of theme colours does not break the
    // test.
    EXPECT_NE(badge_fills[0], badge_fills[1]);
    const auto texts = only<toolkit::TextShape>(frame_shapes(frame));
    // The arrow is the only thing in this row drawn with strokes, so their extent is the arrow's
    // extent.
    const auto [arrow_left, arrow_right] = stroke_extent(frame);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_LT(arrow_left, arrow_right);
    EXPECT_LT(texts[0].pos.x, arrow_left);
    EXPECT_GT(texts[1].pos.x, arrow_right);
}

TEST(UpdateContent, BarsCarryTheirHeights) {
    const std::pair<ContentRow, float> bars[] = {
        {[](toolkit::Ui& r) { update_activity_bar(r, "uk-checking-bar", "Checking"); }, 6.0f},
        {[](toolkit::Ui& r) { update_download_bar(r, {0.35f, "Downloading", "4.2 MB"}); }, 7.0f},
    };
    for (const auto& [content, height] : bars) {
        toolkit::testing::Harness harness;
        const auto frame = run_body(harness, 300, content);
        const auto meshes = only<toolkit::MeshShape>(frame_shapes(frame));
        ASSERT_FALSE(meshes.empty());
        float top = 1e9f, bottom = -1e9f;
        // Takes the mesh painted last and measures its height from its highest and lowest vertex.
        for (const auto& v : meshes.back().mesh.vertices) top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
        EXPECT_NEAR(bottom - top, height, 1.0f);
    }
}

TEST(UpdateContent, FlippingTheSwitchAppendsOneEventAndAStillSwitchNone) {
    toolkit::testing::Harness harness;
    bool automatic = false;
    UpdateDialogEvents events;
    toolkit::Rect place;
    // Stores where the switch was laid out, for the click in a later frame to aim at.
    const auto body = [&](toolkit::Ui& r) { place = update_auto_toggle(r, automatic, "Check automatically", events).rect; };
    // This first frame has no input; it finds the position and shows that drawing alone reports
    // nothing.
    run_body(harness, 300, body);
    EXPECT_TRUE(events.empty());
    // Clicks the middle of the switch. The list is never cleared, so over the four frames its size
    // goes 0, 1, 1, 2.
    run_body(harness, 300, body, toolkit::testing::click(place.min + place.size() * 0.5f));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], UpdateDialogEvent{SetAutomatic{1}});
    EXPECT_TRUE(automatic);
    // The value is now true but nothing was clicked, so the event must not be sent again.
    run_body(harness, 300, body);
    EXPECT_EQ(events.size(), 1u);
    run_body(harness, 300, body, toolkit::testing::click(place.min + place.size() * 0.5f));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], UpdateDialogEvent{SetAutomatic{0}});
}

TEST(UpdateContent, SquareIconTakesItsSquareAndCentresTheIcon) {
    toolkit::testing::Harness harness;
    toolkit::Rect used;
    const auto frame = run_body(harness, 300, [&](toolkit::Ui& r) {
        draw_square_icon(r, ui_kit::IconId::CheckCircle, 17.0f, kRowColour);
        used = r.min_rect();
    });
    EXPECT_FLOAT_EQ(used.height(), 17.0f);
    EXPECT_FLOAT_EQ(used.width(), 17.0f);
    const auto [left, right] = stroke_extent(frame);
    ASSERT_LT(left, right);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, 17.0f);
    // An icon centred in the square has its middle at 8.5, so the two edges add up to 17, as 2 and
    // 15 would; the tolerance of 1 lets the middle be off by half a point.
    EXPECT_NEAR(left + right, 17.0f, 1.0f);  // centred
}

}  // namespace
}  // namespace veltrane::update
