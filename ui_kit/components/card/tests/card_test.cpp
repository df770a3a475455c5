/*
 * Checks the card at two levels. The CardLook tests call the colour, padding, size and overlay
 * functions directly and compare exact values or the shapes they paint. The Card tests show a real
 * card through CardRig, frame after frame in one harness, and read back its response, shapes,
 * accessibility nodes and stored memory. Since a card senses in the rectangle of the frame before,
 * interaction tests must show it once before they send pointer events.
 */
#include "ui_kit/components/card/card.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Key;
using testing::only;

// Runs in both themes because the mixing weights for the resting stroke and the selected fill
// depend on theme.dark.
TEST(CardLook, ColoursAtRestHoveredAndSelected) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        const KitTheme t = dark ? dark_theme() : light_theme();
        // A flat, unbordered card hides its stroke at rest and fades it in with the hover.
        EXPECT_EQ(card_colours(t, false, false, false, 0.0f).stroke, Color32::transparent());
        EXPECT_EQ(card_colours(t, false, false, false, 0.0f).fill, t.surface);
        // Half hover halves the weights, 0.65 to 0.325 and 0.45 to 0.225, and the missing border
        // then scales the mixed stroke by 0.5 once more.
        EXPECT_EQ(card_colours(t, false, false, false, 0.5f),
                  (CardColours{mix_colours(t.surface, t.raised, 0.325f),
                               toolkit::scale_colour(mix_colours(t.border, t.accent, 0.225f), 0.5f)}));
        // Bordered: the border shows at rest and the hover leaves it whole.
        EXPECT_EQ(card_colours(t, false, true, false, 0.0f).stroke, mix_colours(t.surface, t.border, dark ? 0.42f : 0.34f));
        // Full hover keeps the whole weight of 0.45, and with a border no scaling follows.
        EXPECT_EQ(card_colours(t, false, true, false, 1.0f).stroke, mix_colours(t.border, t.accent, 0.45f));
        // A raised card's hover mixes raised with itself.
        EXPECT_EQ(card_colours(t, true, true, false, 0.7f).fill, t.raised);
        // Selected colours are final whatever the hover and the border flag.
        const CardColours selected{mix_colours(t.raised, t.accent_tint, dark ? 0.65f : 0.52f), mix_colours(t.border, t.accent, 0.78f)};
        // Six combinations must all give the same pair, which shows that selection is decided
        // before the other two inputs.
        for (const bool bordered : {false, true}) {
            for (const float hover : {0.0f, 0.4f, 1.0f}) EXPECT_EQ(card_colours(t, true, bordered, true, hover), selected);
        }
    }
}

TEST(CardLook, PaddingAndShadowTables) {
    // One padding step with its margins in both densities, in the order left, right, top, bottom.
    struct Case {
        CardPadding padding;
        toolkit::Margin comfortable;
        toolkit::Margin compact;
    };
    const Case cases[] = {
        {CardPadding::Small, {12, 12, 10, 10}, {10, 10, 8, 8}},
        {CardPadding::Medium, {16, 16, 14, 14}, {14, 14, 12, 12}},
        {CardPadding::Large, {22, 22, 18, 18}, {18, 18, 16, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card_padding(c.padding, true), c.comfortable);
        EXPECT_EQ(card_padding(c.padding, false), c.compact);
    }
    // Black has no colour channels to multiply, so from_unmultiplied leaves only the alpha and the
    // plain value compares equal.
    EXPECT_EQ(card_shadow(true), (toolkit::Shadow{0, 4, 14, 0, Color32{0, 0, 0, 72}}));
    EXPECT_EQ(card_shadow(false), (toolkit::Shadow{0, 2, 10, 0, Color32{0, 0, 0, 12}}));
}

TEST(CardLook, SizeRules) {
    // 30 - 32 - 2 is -4, raised to the floor of 40.
    EXPECT_FLOAT_EQ(card_inner_width(30.0f, 32.0f, 300.0f), 40.0f);
    // The 10 points of room are raised to 40 as well, so the floor wins over the available width.
    EXPECT_FLOAT_EQ(card_inner_width(30.0f, 32.0f, 10.0f), 40.0f);
    // 200 - 32 - 2 = 166 fits into 300 and is kept.
    EXPECT_FLOAT_EQ(card_inner_width(200.0f, 32.0f, 300.0f), 166.0f);
    // 466 would not fit, so the room of 300 decides.
    EXPECT_FLOAT_EQ(card_inner_width(500.0f, 32.0f, 300.0f), 300.0f);
    // 10 - 28 - 2 is -20, raised to 16; the next case gives 100 - 28 - 2 = 70.
    EXPECT_FLOAT_EQ(card_inner_min_height(10.0f, 28.0f), 16.0f);
    EXPECT_FLOAT_EQ(card_inner_min_height(100.0f, 28.0f), 70.0f);
}

// The overlay is painted without a card around it, so each shape found comes from
// paint_card_overlay. Highlights are told from halo and outline by shape type: segments against
// rectangles.
TEST(CardLook, OverlayHighlightHaloAndOutline) {
    const toolkit::Rect rect{{10, 10}, {210, 110}};
    const auto overlay = [&](const KitTheme& theme, bool raised, bool selected, std::optional<Color32> outline, uint8_t radius) {
        return testing::painted([&](const toolkit::Painter& p) {
            paint_card_overlay(p, rect, toolkit::CornerRadius::same(radius), theme, raised, selected, outline);
        });
    };
    // The inner highlight: every dark card, and raised cards in the light theme.
    EXPECT_EQ(only<toolkit::SegmentShape>(overlay(dark_theme(), false, false, {}, 8)).size(), 1u);
    EXPECT_EQ(only<toolkit::SegmentShape>(overlay(light_theme(), false, false, {}, 8)).size(), 0u);
    EXPECT_EQ(only<toolkit::SegmentShape>(overlay(light_theme(), true, false, {}, 8)).size(), 1u);

    for (const bool dark : {true, false}) {
        const KitTheme t = dark ? dark_theme() : light_theme();
        // Radius 255 tests the cap on the grown halo corners. The result holds just the two
        // rectangles, in painting order: the halo first, then the outline.
        const auto rects = only<toolkit::RectShape>(overlay(t, false, true, Color32::from_rgb(200, 100, 50), 255));
        ASSERT_EQ(rects.size(), 2u);
        const auto& halo = rects[0];
        EXPECT_EQ(halo.rect, toolkit::expand_rect(rect, 1.5f));
        EXPECT_EQ(halo.radius, toolkit::CornerRadius::same(255));  // 255 stays 255
        EXPECT_EQ(halo.stroke, (toolkit::Stroke{2.5f, Color32::from_unmultiplied(t.accent.r, t.accent.g, t.accent.b, dark ? 36 : 26)}));
        EXPECT_EQ(halo.stroke_kind, toolkit::StrokeKind::Outside);
        const auto& outline = rects[1];
        EXPECT_EQ(outline.rect, rect);
        EXPECT_EQ(outline.stroke.color, toolkit::scale_colour(Color32::from_rgb(200, 100, 50), dark ? 0.42f : 0.34f));
        EXPECT_EQ(outline.stroke_kind, toolkit::StrokeKind::Inside);
    }
    // Below the cap the halo's radius is the card's plus 2, here 8 + 2.
    EXPECT_EQ(only<toolkit::RectShape>(overlay(dark_theme(), false, true, {}, 8)).at(0).radius, toolkit::CornerRadius::same(10));
    // Nothing outside the clip.
    EXPECT_TRUE(testing::painted([&](const toolkit::Painter& p) {
                    // Raised, selected and outlined at once, so every layer would paint if the
                    // early return did not stop it.
                    paint_card_overlay(p.with_clip_rect({{500, 500}, {600, 600}}), rect, {}, dark_theme(), true, true,
                                       Color32::from_rgb(1, 2, 3));
                }).empty());
}

// One card at the top left of a 300-point column (or row), frame after frame; its content is a 50 × 20 block.
struct CardRig {
    // Lives as long as the rig, so hover flag, last rectangle and focus carry over from one show()
    // to the next. A test that needs a fresh start makes a new rig.
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    CardOptions options;
    bool row = false;
    bool trailing = false;
    // On by default, so a card without a header also proves that the gap is left out there.
    bool gap_after_header = true;
    LanguageCode language = language::English;
    toolkit::testing::FrameResult frame;
    toolkit::Response response;
    // Where the content block landed in the latest frame; tests derive padding and header height
    // from it.
    toolkit::Rect content;
    // Adds up over frames until a test resets it, so a click reported twice would be noticed.
    int clicks = 0;
    // Stays true once set, unlike later_sees_key, which each frame overwrites.
    bool more_clicked = false;
    bool later_sees_key = false;

    // Shows one frame with the given events. `watched` is the key looked up after the card, to
    // learn whether the card left it in the input.
    void show(std::vector<toolkit::Event> events = {}, Key watched = Key::Space) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {300, 400}}, row ? toolkit::Layout::left_to_right(toolkit::Align::Min)
                                                                                   : toolkit::Layout::top_down()));
            const CardContent end = [&](toolkit::Ui& r) { more_clicked |= icon_button(r, {.label = "More"}).clicked; };
            // An empty CardContent converts to false, which is how the card knows that there is no
            // trailing content.
            response = show_card(ui, options, trailing ? end : CardContent{}, gap_after_header,
                                 [&](toolkit::Ui& r) { content = r.allocate_space({50, 20}); });
            if (response.clicked) ++clicks;
            // Must come after show_card: it stands for a widget shown later that asks for the same
            // key.
            later_sees_key = ctx.input().key_pressed(watched);
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
};

// The expected widths follow from the 50-point content and 32 points of padding: a row card is 50
// + 32 = 82, a column card takes all 300, and a width of 200 gives 166 inside and 198 with the
// padding.
TEST(Card, WidthFollowsTheLayoutOrTheOption) {
    struct Case {
        bool row;
        std::optional<float> width;
        float expected;
    };
    // Medium padding, comfortable: 16 points either side.
    for (const Case& c : {Case{false, {}, 300.0f}, Case{true, {}, 82.0f}, Case{false, 200.0f, 198.0f}, Case{true, 120.0f, 118.0f}}) {
        CardRig rig;
        rig.row = c.row;
        rig.options.width = c.width;
        rig.show();
        EXPECT_FLOAT_EQ(rig.response.rect.width(), c.expected) << c.row << " " << c.width.value_or(-1);
    }
    CardRig tall;
    tall.options.min_height = 10.0f;
    tall.options.padding = CardPadding::Small;
    tall.show();
    // The minimum of 10 gives an inner floor of 16, below the 20-point block, so the height is
    // block plus padding.
    EXPECT_FLOAT_EQ(tall.response.rect.height(), 20.0f + 20.0f);  // the content is taller than 16
    tall.options.min_height = 120.0f;
    tall.show();
    // 120 - 20 - 2 = 98 inside, plus 20 of padding.
    EXPECT_FLOAT_EQ(tall.response.rect.height(), 118.0f);
}

TEST(Card, HeaderOnlyWithATitleSubtitleOrTrailingContent) {
    CardRig rig;
    rig.show();
    EXPECT_FLOAT_EQ(rig.content.min.y, 14.0f);  // straight after the padding, no header gap
    EXPECT_TRUE(only<toolkit::TextShape>(rig.shapes()).empty());

    rig.options.title = "Warm master";
    rig.options.subtitle = "Loudness −14 LUFS";
    rig.options.icon = IconId::Music;
    rig.trailing = true;
    rig.show();
    const auto texts = only<toolkit::TextShape>(rig.shapes());
    // Title and subtitle only; the trailing icon button adds no text shape.
    ASSERT_EQ(texts.size(), 2u);
    // Left padding, tile, the extra 5 points and the row's own item spacing, which is read from
    // the style because it adds to the 5.
    EXPECT_FLOAT_EQ(texts[0].pos.x, 16.0f + 28.0f + 5.0f + rig.harness.context().style()->spacing.item_spacing.x);
    EXPECT_GT(texts[1].pos.y, texts[0].pos.y);
    // A lower bound, since item spacing or taller texts may push the content further down.
    EXPECT_GE(rig.content.min.y, 14.0f + 28.0f + 10.0f);  // below the header and its gap
    // The tile: 28 points, tinted, corner radius 7.
    bool tile = false;
    // The card's frame is a rectangle too, so the tile is searched for by its size, fill and
    // radius together.
    for (const auto& r : only<toolkit::RectShape>(rig.shapes())) {
        tile |= r.rect.width() == 28.0f && r.fill == mix_colours(rig.theme.surface, rig.theme.accent, 0.14f) &&
                r.radius == toolkit::CornerRadius::same(7);
    }
    EXPECT_TRUE(tile);
}

TEST(Card, InteractiveCardHoversFocusesAndClicksOnce) {
    CardRig rig;
    rig.theme.reduce_motion = true;  // only the hover change asks for a repaint
    rig.options.interactive = true;
    rig.options.title = "Warm master";
    rig.options.corner_radius = 255;
    // The first frame only stores the rectangle; the pointer move in the second is the first that
    // can hit the card.
    rig.show();
    rig.show({toolkit::testing::move_to({100, 20})});
    EXPECT_TRUE(rig.response.hovered);
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::PointingHand);
    // The hover flag has just changed, and the card was still drawn at rest in this frame.
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::RepaintDelay::zero());
    rig.show();
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint);  // no change, no repaint
    // The flag is stored under the card's own id, the same one the response carries.
    EXPECT_EQ(rig.frame.memory->read<bool>(rig.response.id), std::optional(true));
    // Hovered colours: the accent mixed into the stroke.
    EXPECT_EQ(only<toolkit::RectShape>(rig.shapes()).at(0).stroke.color,
              toolkit::scale_colour(mix_colours(rig.theme.border, rig.theme.accent, 0.45f), 1.0f));

    // The card must appear to assistive tools as one button named by its title, with its selected
    // state given even when false.
    const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role, toolkit::AccessRole::Button);
    EXPECT_EQ(node->label, "Warm master");
    EXPECT_EQ(node->selected, std::optional(false));

    // Focus is requested in a frame of its own, using the id from the last response.
    rig.harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, rig.response.id); });
    for (const Key key : {Key::Space, Key::Enter}) {
        rig.clicks = 0;
        rig.show({}, key);
        // The press must count as one click and be gone from the input when later code in the same
        // frame asks for it.
        rig.show({toolkit::testing::press(key)}, key);
        EXPECT_EQ(rig.clicks, 1);
        EXPECT_FALSE(rig.later_sees_key);
        bool ring = false;
        for (const auto& r : only<toolkit::RectShape>(rig.shapes())) {
            // The width of 1.5 tells the focus ring from the card's 1-point frame. Its radius
            // would be 256 and is capped at 255.
            if (r.stroke.width == 1.5f) {
                ring = true;
                EXPECT_EQ(r.rect, toolkit::expand_rect(rig.response.rect, 1.5f));
                EXPECT_EQ(r.radius, toolkit::CornerRadius::same(255));
            }
        }
        EXPECT_TRUE(ring);
    }
    rig.clicks = 0;
    rig.show(toolkit::testing::click({100, 20}));
    EXPECT_EQ(rig.clicks, 1);
}

// The card senses before its content is shown, so the button lies above it and wins the pointer
// where the two overlap.
TEST(Card, ButtonsInsideAnInteractiveCardTakeTheirOwnClicks) {
    CardRig rig;
    rig.options.interactive = true;
    rig.options.title = "Warm master";
    rig.trailing = true;
    rig.show();
    rig.show();
    toolkit::Rect more;
    for (const auto& node : rig.frame.access.nodes) {
        // The button's place depends on the header layout, so it is looked up through its
        // accessibility label instead of being computed.
        if (node.label == "More") more = rig.frame.response(node.id)->rect;
    }
    EXPECT_FLOAT_EQ(more.max.x, 300.0f - 16.0f);  // at the right end of the header
    rig.show({toolkit::testing::move_to(toolkit::rect_center(more))});
    rig.show(toolkit::testing::click(toolkit::rect_center(more)));
    EXPECT_TRUE(rig.more_clicked);
    EXPECT_EQ(rig.clicks, 0);
    // A point inside the card but away from the button, so this click belongs to the card.
    rig.show(toolkit::testing::click({100, 60}));
    EXPECT_EQ(rig.clicks, 1);
    // A card with no title is named "Card" in the active language.
    rig.options.title.reset();
    // Removing the title also changes the card's id, so the node is looked up by the id of the new
    // response.
    rig.language = language::German;
    rig.show();
    EXPECT_EQ(rig.frame.access.node(rig.response.id)->label, "Karte");
}

}  // namespace
}  // namespace veltrane::ui_kit
