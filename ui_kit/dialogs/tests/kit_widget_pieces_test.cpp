// The pieces widgets are built from: the list header row with its toggles and the library's title row,
// and the context menu a secondary click opens.
#include "ui_kit/dialogs/list_header_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/callout.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/menu/context_menu.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

namespace tt = toolkit::testing;

// Keeps the flags and the search text outside the frame, because the row changes them through
// pointers; a test can so set them before a frame and read them after it.
struct TitleRowRig {
    tt::Harness harness;
    bool search_open = true;
    // Not empty at the start, so that clearing it can be noticed.
    std::string search_text = "warm";
    bool favourites = false;
    float width = 260.0f;
    std::string title = "Presets";
    std::vector<toolkit::Response> responses;  // save, favourites, search
    tt::FrameResult frame;

    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(dark_theme(), ctx, false);
            // The region starts at x = 10, so with the default width its right edge is at 270.
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{10, 10}, {10 + width, 200}}));
            // The first pointer is the flag a button toggles, the second a text to clear when that
            // flag goes off. Save has neither and is a plain button; Favourites has no text to
            // clear.
            const std::array<ListHeaderButton, 3> buttons{{
                {IconId::Plus, "Save preset", nullptr, nullptr},
                {IconId::Star, "Favourites", &favourites, nullptr},
                {IconId::Search, "Search", &search_open, &search_text},
            }};
            responses = list_header_row(ui, title, buttons);
        });
    }
    std::vector<toolkit::TextShape> texts() const { return testing::only<toolkit::TextShape>(testing::frame_shapes(frame)); }
};

TEST(ListHeaderRow, TitleFitsTheRoomTheButtonsLeave) {
    struct Case {
        float width;
        const char* title;
        bool shortened;
    };
    // Three buttons of 29 points and the inset of 5 take 92 points. That leaves 168 for the short
    // title, and 58 for the long one, which has to be cut.
    const Case cases[] = {{260.0f, "Presets", false}, {150.0f, "All sounds in the library, newest first", true}};
    for (const Case& c : cases) {
        TitleRowRig rig;
        rig.width = c.width;
        rig.title = c.title;
        rig.show();
        // The responses are indexed from here on; index 0 is the rightmost button.
        ASSERT_EQ(rig.responses.size(), 3u);
        // Buttons from the right edge, 29 points each.
        EXPECT_FLOAT_EQ(rig.responses[0].rect.max.x, 10.0f + c.width);
        EXPECT_FLOAT_EQ(rig.responses[0].rect.min.x - rig.responses[1].rect.min.x, 29.0f);
        EXPECT_FLOAT_EQ(rig.responses[1].rect.min.x - rig.responses[2].rect.min.x, 29.0f);
        const auto texts = rig.texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_FLOAT_EQ(texts[0].pos.x, 15.0f) << "5 points in";
        EXPECT_EQ(texts[0].galley->job.text.ends_with("…"), c.shortened);
        EXPECT_LE(texts[0].galley->size().x, c.width - 3 * 29.0f - 5.0f + 0.5f);
        // The whole title as hover text when shortened.
        const toolkit::Vec2 over{20.0f, toolkit::rect_center(rig.responses[0].rect).y};
        // The title starts at x = 15, so x = 20 lies on it, and the button's centre gives the
        // height of the row. The second frame, a second later, lets the hover delay pass.
        rig.show({tt::move_to(over)});
        rig.harness.advance(1.0);
        rig.show({tt::move_to(over)});
        const auto hovered = rig.texts();
        // The row paints the whole title only when it fits; the tooltip is the only other place it shows.
        const auto whole = std::count_if(hovered.begin(), hovered.end(), [&](const auto& t) { return t.galley->job.text == c.title; });
        // One is right in both cases: a title that fits is painted in the row and gets no tooltip,
        // while a cut one appears whole in the tooltip alone.
        EXPECT_EQ(whole, 1) << c.title;
    }
}

// The clicks follow on one rig, so each step also shows that it leaves the other flags alone.
TEST(ListHeaderRow, TogglesFlipTheirFlagsAndSwitchingOffClearsTheSecondValue) {
    TitleRowRig rig;
    rig.show();
    EXPECT_FLOAT_EQ(rig.responses[0].rect.height(), 28.0f);
    // The position is read from the last frame's responses before show() replaces them.
    rig.show(tt::click(toolkit::rect_center(rig.responses[2].rect)));
    EXPECT_FALSE(rig.search_open);
    EXPECT_EQ(rig.search_text, "") << "closing the search empties it";
    rig.show(tt::click(toolkit::rect_center(rig.responses[2].rect)));
    EXPECT_TRUE(rig.search_open);
    // Set again because reopening the search does not bring the old text back. The click on
    // Favourites must then leave it as it is.
    rig.search_text = "tape";
    rig.show(tt::click(toolkit::rect_center(rig.responses[1].rect)));
    EXPECT_TRUE(rig.favourites);
    EXPECT_EQ(rig.search_text, "tape");
    rig.show(tt::click(toolkit::rect_center(rig.responses[0].rect)));
    EXPECT_TRUE(rig.responses[0].clicked) << "a plain button reports its click";
    EXPECT_TRUE(rig.favourites);
    EXPECT_TRUE(rig.search_open);
}

// Checks the ready-made row from outside: which response it returns and which names its three
// buttons carry for accessibility.
TEST(ListHeaderRow, TitleRowReturnsTheSaveButton) {
    tt::Harness harness;
    bool open = true, favourites = false;
    std::string text = "x";
    toolkit::Response save;
    const auto draw = [&](std::vector<toolkit::Event> events) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(light_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {300, 100}}));
            save = show_title_row(ui, {"Presets", "Search", "Favourites", "Save preset", &open, &text, &favourites});
        });
    };
    const tt::FrameResult frame = draw({});
    // The save button is the rightmost one, so its right edge tells that the returned response is
    // the right one of the three.
    EXPECT_FLOAT_EQ(save.rect.max.x, 300.0f);
    std::vector<std::string> labels;
    for (const auto& n : frame.access.nodes) labels.push_back(n.label);
    for (const char* label : {"Search", "Favourites", "Save preset"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
    draw(tt::click(toolkit::rect_center(save.rect)));
    EXPECT_TRUE(save.clicked);
}

// Goes through idle, primary click and secondary click on one harness, as the popup's open state
// lives in its context.
TEST(ContextMenu, SecondaryClickOpensTheKitMenuUnderPopup) {
    tt::Harness harness;
    toolkit::Response target;
    bool shown = false;
    int rows_clicked = 0;
    const auto draw = [&](std::vector<toolkit::Event> events) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(dark_theme(), ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            ButtonSpec button;
            button.label = "Preset";
            target = show_button(ui, button);
            // Needs the response of the button shown just before, in the same frame, to notice the
            // secondary click on it. The result tells whether the menu is showing.
            shown = context_menu_for_response(ctx, target, [&](toolkit::Ui& menu) {
                ButtonSpec row;
                row.label = "Rename";
                if (show_button(menu, row).clicked) ++rows_clicked;
            });
        });
    };
    // The first frame only lays the button out, so that there is a place to click.
    draw({});
    EXPECT_FALSE(shown);
    const toolkit::Vec2 at = toolkit::rect_center(target.rect);
    draw(tt::click(at));
    EXPECT_FALSE(shown) << "a primary click opens nothing";
    draw(tt::click(at, toolkit::PointerButton::Secondary));
    // One more frame without events follows, so the check sees the menu staying open after the
    // click is over.
    draw({});
    EXPECT_TRUE(shown);
    EXPECT_TRUE(toolkit::is_popup_open(harness.context(), context_menu_popup_id(target)));
    // The popup's id is derived from the target's, which gives each target a menu of its own.
    EXPECT_EQ(context_menu_popup_id(target), target.id.child("popup"));
}

// The pieces the dialogs share with other widgets, each checked on what the widget drew at (10, 10).
TEST(KitWidgetPieces, MessageRowAndCalloutFrameKeepTheSharedNumbers) {
    struct Case {
        const char* piece;
        std::function<void(toolkit::Ui&, const KitTheme&)> draw;
        std::function<void(const std::vector<toolkit::ClippedShape>&, const KitTheme&)> check;
    };
    const Case cases[] = {
        {"text field message row: 14-point icon square, 5 points, 11-point text in the message colour",
         [](toolkit::Ui& ui, const KitTheme& theme) { show_field_message(ui, 300.0f, theme, FieldStatus::error("Name taken")); },
         [](const std::vector<toolkit::ClippedShape>& shapes, const KitTheme& theme) {
             const auto texts = testing::only<toolkit::TextShape>(shapes);
             // An ASSERT that fails here leaves just this lambda, and the loop goes on to the next
             // case.
             ASSERT_EQ(texts.size(), 1u);
             // The region begins at x = 10; the icon's 14 points and the gap of 5 put the text at
             // 29.
             EXPECT_FLOAT_EQ(texts[0].pos.x, 10.0f + 14.0f + 5.0f);
             EXPECT_EQ(texts[0].galley->job.sections.at(0).format.font_id.size, 11.0f);
             EXPECT_EQ(texts[0].galley->job.sections.at(0).format.color, theme.danger);
         }},
        {"callout frame: 1-point outline, radius 8, margins 13 and 10",
         [](toolkit::Ui& ui, const KitTheme&) {
             CalloutOptions options;
             options.title = "Heads up";
             options.kind = CalloutKind::Warning;
             show_callout(ui, options);
         },
         [](const std::vector<toolkit::ClippedShape>& shapes, const KitTheme& theme) {
             const auto rects = testing::only<toolkit::RectShape>(shapes);
             ASSERT_FALSE(rects.empty());
             // The frame lies behind the content and is therefore the first rectangle painted.
             const toolkit::RectShape& frame = rects.front();
             EXPECT_EQ(frame.radius, toolkit::CornerRadius::same(8));
             // The extra parentheses are needed because the preprocessor would otherwise split the
             // macro's argument at the comma inside the braces.
             EXPECT_EQ(frame.stroke, (toolkit::Stroke{1.0f, callout_colours(CalloutKind::Warning, theme).stroke}));
             const auto texts = testing::only<toolkit::TextShape>(shapes);
             ASSERT_FALSE(texts.empty());
             // The margins are lower bounds, as the text may sit further in, for instance behind
             // an icon.
             EXPECT_GE(texts[0].pos.y, frame.rect.min.y + 10.0f);
             EXPECT_GE(texts[0].pos.x, frame.rect.min.x + 13.0f);
             EXPECT_EQ(texts[0].galley->job.sections.at(0).format.font_id.size, 13.0f);
         }},
    };
    for (const bool dark : {true, false}) {
        for (const Case& c : cases) {
            // The checks sit in shared lambdas, so a failing line alone would not tell which piece
            // and theme it was; the trace adds both.
            SCOPED_TRACE(::testing::Message() << c.piece << (dark ? " dark" : " light"));
            const KitTheme theme = dark ? dark_theme() : light_theme();
            tt::Harness harness;
            const tt::FrameResult frame = harness.run([&](toolkit::Context& ctx) {
                install_theme(theme, ctx, false);
                toolkit::Ui ui(ctx, toolkit::UiOptions::at({{10, 10}, {410, 300}}));
                c.draw(ui, theme);
            });
            c.check(testing::frame_shapes(frame), theme);
        }
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
