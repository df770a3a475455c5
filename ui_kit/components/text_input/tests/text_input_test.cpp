// The kit's text input through the harness: text area insets, frame looks, the eye button, masking, the
// message line and what accessibility learns.
#include "ui_kit/components/text_input/text_input.h"

#include <gtest/gtest.h>

#include "toolkit/ui/focus.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/components/text_input/text_input_frame.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::AccessRole;
using toolkit::Color32;
using toolkit::Key;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;
using toolkit::WidgetId;

constexpr uint64_t kInputSource = 7;

// One text input at the top left of an 800-point root, shown every frame with the options as they are.
struct InputFixture {
    Harness harness;
    std::string text;
    TextInputOptions options;
    toolkit::Response response;
    bool enabled = true;
    bool square_corners = false;
    float region_width = 800.0f;

    // `options.text` points at this object's own `text`, so a copied or moved fixture would go on
    // editing the first one's string.
    InputFixture() {
        options.text = &text;
        options.placeholder = "Name";
        options.show_label = "Show";
        options.hide_label = "Hide";
        options.id_source = kInputSource;
        options.size = ControlSize::Medium;
    }
    // Runs one frame with the given events. The harness keeps focus and memory between calls,
    // while `options`, `enabled` and `square_corners` are read afresh, so a test may change them
    // from one frame to the next.
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            ui.set_enabled(enabled);
            // The field takes its corners from the window's radius in the style, so an empty
            // radius is enough to ask for square ones.
            if (square_corners) ui.style_mut().visuals.window_corner_radius = {};
            response = show_text_input(ui, options);
        }, Rect{{0, 0}, {region_width, 600}});
    }
    // Repeats the way the input derives its ids: the root's id, then the id source as a child
    // number, then a named child for the text and the eye. If that derivation changes, the node
    // and focus lookups here stop matching.
    WidgetId field_id() const { return toolkit::WidgetId::from_text("toolkit.root").child_number(kInputSource); }
    WidgetId input_id() const { return field_id().child("text"); }
    WidgetId eye_id() const { return field_id().child("eye"); }
    bool revealed() { return harness.memory().read_or_default<bool>(reveal_flag_id(field_id())); }
};

TEST(TextInputInsets, PlaceTheTextBetweenIconPrefixAndTheRightControls) {
    struct Case {
        bool icon;
        std::optional<float> side_inset;
        std::optional<float> prefix_width;
        std::optional<float> suffix_width;
        bool secret;
        bool valid;
        float left;
        float right;
    };
    const Rect field{{100, 50}, {360, 78}};
    // The field runs from 100 to 360. With an icon and a prefix the text starts at 100 + 26 + 20 +
    // 3 = 149. With a suffix the right inset of 10 gives way to the suffix's width and 8, so 360 −
    // 30 − 8 = 322, and with the eye as well it is 360 − 26 − 30 − 8 = 296.
    const Case cases[] = {
        {false, {}, {}, {}, false, false, 110, 350},     // the default inset of 10 on both sides
        {true, {}, {}, {}, false, false, 126, 350},      // an icon moves the text to 26
        {true, 4.0f, {}, {}, false, false, 126, 356},    // an icon wins over the side inset
        {false, 4.0f, {}, {}, false, false, 104, 356},
        {false, {}, 20.0f, {}, false, false, 133, 350},  // prefix width and 3
        {true, {}, 20.0f, {}, false, false, 149, 350},
        {false, {}, {}, {}, true, false, 110, 334},      // the eye reserves 26
        {false, {}, {}, {}, false, true, 110, 340},      // the check mark reserves 20
        {false, {}, {}, {}, true, true, 110, 334},       // a secret field has no check mark
        {false, {}, {}, 30.0f, false, false, 110, 322},  // suffix width and 8
        {false, {}, {}, 30.0f, true, true, 110, 296},
    };
    for (const Case& c : cases) {
        TextInputOptions options;
        if (c.icon) options.icon = IconId::Lock;
        options.side_inset = c.side_inset;
        if (c.prefix_width) options.prefix = "p";
        if (c.suffix_width) options.suffix = "s";
        options.secret = c.secret;
        if (c.valid) options.status = FieldStatus::valid();
        // The prefix and suffix widths are passed in as numbers, so the insets are tested without
        // laying out any text.
        const Rect text = text_input_text_rect(field, text_input_insets(options, c.prefix_width.value_or(0),
                                                                        c.suffix_width.value_or(0)));
        EXPECT_EQ(text, (Rect{{c.left, 50}, {c.right, 78}})) << c.icon << " " << c.secret << " " << c.valid;
    }
    // A field too narrow for its insets still leaves 24 points of text, inside the field.
    const Rect narrow{{0, 0}, {40, 28}};
    TextInputOptions crowded;
    crowded.icon = IconId::Lock;
    crowded.secret = true;
    // The insets alone would put the left edge at 26 and the right at 40 − 26 = 14, an inside-out
    // rect. The 24 points are instead kept against the field's right end, from 16 to 40.
    EXPECT_EQ(text_input_text_rect(narrow, text_input_insets(crowded, 0, 0)), (Rect{{16, 0}, {40, 28}}));
}

TEST(TextInputFrameLook, FollowsStatusFocusAndTheRegion) {
    const KitTheme dark = dark_theme();
    const KitTheme light = light_theme();
    const Color32 dark_fill = mix_colours(dark.background, dark.surface, 0.34f);
    // A valid field takes this greenish edge as the start of its focus blend; at rest it looks
    // like any other field.
    const Color32 valid_edge = mix_colours(dark.border, dark.success, 0.55f);
    struct Case {
        const char* name;
        // A reference to one of the two themes above, which therefore have to outlive the table.
        const KitTheme& theme;
        FieldStatusKind status;
        bool focused;
        float t;
        bool enabled;
        Color32 fill;
        Color32 edge;
        float width;
        std::optional<uint8_t> halo_alpha;
        bool bottom_line;
    };
    // `t` is how far the focus change has come and blends the border towards the accent, so 0.5
    // gives the halfway colour. Error and warning keep their own edge colour and have a fainter
    // halo, alpha 17, even without focus. Disabling removes the halo and the bottom line and swaps
    // the fill for the surface colour, but leaves the edge as it is. The light theme has no bottom
    // line.
    const Case cases[] = {
        {"resting", dark, FieldStatusKind::None, false, 0, true, dark_fill, mix_colours(dark_fill, dark.border, 0.45f), 1,
         {}, true},
        {"resting light", light, FieldStatusKind::None, false, 0, true, light.raised,
         mix_colours(light.raised, light.border, 0.55f), 1, {}, false},
        {"focusing", dark, FieldStatusKind::None, true, 0.5f, true, dark_fill, mix_colours(dark.border, dark.accent, 0.5f),
         1.5f, 32, true},
        {"focused", dark, FieldStatusKind::None, true, 1, true, dark_fill, mix_colours(dark.border, dark.accent, 1), 1.5f,
         38, true},
        {"valid unfocused is neutral", dark, FieldStatusKind::Valid, false, 0, true, dark_fill,
         mix_colours(dark_fill, dark.border, 0.45f), 1, {}, true},
        {"valid focused", dark, FieldStatusKind::Valid, true, 1, true, dark_fill, mix_colours(valid_edge, dark.accent, 1),
         1.5f, 38, true},
        {"error at rest", dark, FieldStatusKind::Error, false, 0, true, dark_fill, dark.danger, 1.5f, 17, true},
        {"error just focused", dark, FieldStatusKind::Error, true, 0, true, dark_fill, dark.danger, 1.5f, 32, true},
        {"warning", light, FieldStatusKind::Warning, false, 0, true, light.raised, light.warning, 1.5f, 17, false},
        {"error disabled", dark, FieldStatusKind::Error, false, 0, false, dark.surface, dark.danger, 1.5f, {}, false},
        {"focused disabled", dark, FieldStatusKind::None, true, 1, false, dark.surface,
         mix_colours(dark.border, dark.accent, 1), 1.5f, {}, false},
    };
    for (const Case& c : cases) {
        const FieldFrameLook look = text_input_frame_look(c.theme, c.status, c.focused, c.t, c.enabled);
        EXPECT_EQ(look.fill, c.fill) << c.name;
        EXPECT_EQ(look.edge, c.edge) << c.name;
        EXPECT_EQ(look.edge_width, c.width) << c.name;
        // Ends the test on a mismatch, so inside the next block the expected alpha is known to be
        // there and can be dereferenced.
        ASSERT_EQ(look.halo.has_value(), c.halo_alpha.has_value()) << c.name;
        if (look.halo) {
            EXPECT_EQ(look.halo->a, *c.halo_alpha) << c.name;
            // The halo is the edge's own colour at a lower alpha, so it follows the status and the
            // focus blend with no colours of its own.
            EXPECT_EQ(*look.halo, colour_from_mixed(c.edge.r, c.edge.g, c.edge.b, *c.halo_alpha)) << c.name;
        }
        EXPECT_EQ(look.bottom_line, c.bottom_line) << c.name;
    }
}

// The field's body: the second of the frame's shapes (after the halo's slot).
Rect field_body(const FrameResult& frame) {
    const auto shapes = all_shapes(frame);
    // A missing or different second shape gives an empty rect, so the size checks fail with a
    // plain mismatch and nothing is read out of bounds.
    const auto* body = shapes.size() > 1 ? std::get_if<toolkit::RectShape>(&shapes[1].shape) : nullptr;
    return body != nullptr ? body->rect : Rect{};
}

TEST(TextInput, IsTwoHundredSixtyWideWhenRoomAllowsAndNeverWiderThanTheRegion) {
    struct Case {
        float region;
        std::optional<float> requested;
        float width;
    };
    // The default of 260 shrinks to the region, and a requested width is raised to at least 64 but
    // cut at the region: 20 becomes 64, and 500 in a 300-point region becomes 300.
    const Case cases[] = {{800, {}, 260}, {200, {}, 200}, {40, {}, 40}, {800, 20.0f, 64}, {800, 500.0f, 500},
                          {300, 500.0f, 300}};
    for (const Case& c : cases) {
        InputFixture f;
        f.region_width = c.region;
        f.options.width = c.requested;
        EXPECT_EQ(field_body(f.frame()).width(), c.width) << c.region;
    }
}

TEST(TextInput, PaintsItsFrameBeneathTheTextAndAValidCheckMark) {
    InputFixture f;
    f.text = "take-1";
    f.options.status = FieldStatus::valid();
    const FrameResult frame = f.frame();
    const auto shapes = all_shapes(frame);
    // Halo slot (empty while unfocused), body, bottom line, edge, then the text and the check mark above.
    ASSERT_GE(shapes.size(), 5u);
    const auto* body = std::get_if<toolkit::RectShape>(&shapes[1].shape);
    ASSERT_NE(body, nullptr);
    // A medium field is 28 high and has 4-point corners.
    EXPECT_EQ(body->rect, (Rect{{0, 0}, {260, 28}}));
    EXPECT_EQ(body->radius.nw, 4);
    EXPECT_NE(std::get_if<toolkit::SegmentShape>(&shapes[2].shape), nullptr);
    EXPECT_NE(std::get_if<toolkit::RectShape>(&shapes[3].shape), nullptr);
    EXPECT_EQ(shown_texts(frame), std::vector<std::string>{"take-1"});
    // Halo slot, body, bottom line, edge and text make five; anything beyond them has to be the
    // check mark, as `shown_texts` finds no second text.
    EXPECT_GT(shapes.size(), 5u) << "the check mark is painted after the text";
}

TEST(TextInput, SquareWindowCornersSquareTheFieldAndItsHalo) {
    struct Case {
        ControlSize size;
        bool square;
        uint8_t radius;
    };
    const Case cases[] = {{ControlSize::Large, false, 5}, {ControlSize::Large, true, 0}, {ControlSize::Small, false, 4},
                          {ControlSize::Small, true, 0}};
    for (const Case& c : cases) {
        InputFixture f;
        f.options.size = c.size;
        f.options.status = FieldStatus::error("Taken");  // an error field has a halo while unfocused
        f.square_corners = c.square;
        const auto shapes = all_shapes(f.frame());
        const auto* halo = std::get_if<toolkit::RectShape>(&shapes[0].shape);
        ASSERT_NE(halo, nullptr);
        // The halo's corners are 2 points rounder than the body's, so 5 becomes 7, and a square
        // field still has a halo radius of 2.
        EXPECT_EQ(halo->radius.nw, c.radius + 2);
        EXPECT_EQ(halo->stroke.width, 3.0f);
        EXPECT_EQ(field_body(f.frame()).height(), c.size == ControlSize::Large ? 34.0f : 24.0f);
        EXPECT_EQ(std::get<toolkit::RectShape>(shapes[1].shape).radius.nw, c.radius);
    }
}

TEST(TextInputSecret, TheEyeRevealsFromTheNextFrameAndTabReachesIt) {
    InputFixture f;
    f.text = "s3cret";
    f.options.secret = true;
    // This frame puts the eye in place, so that the click in the next one has something to land
    // on.
    f.frame();
    // The eye of a 260 × 28 field covers x 235 to 257 and y 3 to 25, so this point hits it and not
    // the text.
    FrameResult frame = f.frame(click({250, 14}));
    ASSERT_NE(frame.access.node(f.eye_id()), nullptr);
    EXPECT_EQ(frame.access.node(f.eye_id())->label, "Show") << "the label is chosen before the toggle";
    EXPECT_EQ(frame.access.node(f.input_id())->role, AccessRole::PasswordInput) << "masking follows a frame later";
    // The stored flag has already flipped although the input was still masked in this frame; the
    // next frame shows the effect.
    EXPECT_TRUE(f.revealed());

    frame = f.frame();
    EXPECT_EQ(frame.access.node(f.input_id())->role, AccessRole::TextInput);
    EXPECT_EQ(frame.access.node(f.input_id())->value, "s3cret");
    EXPECT_EQ(frame.access.node(f.eye_id())->label, "Hide");

    // A second click hides the text again, also seen one frame later.
    f.frame(click({250, 14}));
    frame = f.frame();
    EXPECT_FALSE(f.revealed());
    EXPECT_EQ(frame.access.node(f.input_id())->role, AccessRole::PasswordInput);

    // Tab from the input lands on the eye.
    f.frame(click({20, 14}));
    f.frame({press(Key::Tab)});
    f.frame();
    // Focus is read a frame after the key press, once the eye has been shown again and can hold
    // it.
    EXPECT_TRUE(focused_after_frame(f.harness, f.eye_id()));
}

TEST(TextInputSecret, ADisabledEyeDoesNothingAndAMaskedValueIsNeverCopied) {
    InputFixture f;
    f.text = "pw";
    f.options.secret = true;
    f.enabled = false;
    f.frame();
    // The same point that toggles an enabled eye, so the click does reach the button and the
    // enabled check is what stops it.
    FrameResult frame = f.frame(click({250, 14}));
    EXPECT_FALSE(f.revealed());
    EXPECT_FALSE(frame.access.node(f.eye_id())->enabled);
    // Masking follows a toggle by a frame, so more frames run before the role is read; a wrongly
    // accepted click would show by then.
    f.frame();
    EXPECT_EQ(f.frame().access.node(f.input_id())->role, AccessRole::PasswordInput);

    f.enabled = true;
    f.frame(click({20, 14}));
    // Select-all comes before the copy in the same frame, so there is a selection to copy and the
    // empty result is due to the masking.
    frame = f.frame({press(Key::A, toolkit::Modifiers::with_ctrl()), toolkit::CopyEvent{}});
    EXPECT_EQ(frame.platform.copied_text, "");
    // The node leaves the value out altogether, so a screen reader cannot speak the text that is
    // painted as a mask.
    EXPECT_FALSE(frame.access.node(f.input_id())->value.has_value());
}

TEST(TextInputStatus, MessageLineDescriptionAndInvalidMark) {
    struct Case {
        FieldStatus status;
        bool line;
        std::string description;
        bool invalid;
    };
    // The invalid mark follows the error kind and not the message, so an error with empty text is
    // still invalid although it has neither line nor description. A warning is described but does
    // not make the field invalid.
    const Case cases[] = {
        {FieldStatus::none(), false, "", false},
        {FieldStatus::valid(), false, "", false},
        {FieldStatus::warning("Name is long"), true, "Name is long", false},
        {FieldStatus::warning(""), false, "", false},
        {FieldStatus::error("Name taken"), true, "Name taken", true},
        {FieldStatus::error(""), false, "", true},
    };
    for (const Case& c : cases) {
        InputFixture f;
        f.options.status = c.status;
        f.options.accessible_label = "Preset name";
        const FrameResult frame = f.frame();
        const auto texts = shown_texts(frame);
        // Whole texts are compared, so the placeholder "Name", shown while the field is empty, is
        // not taken for the message "Name is long".
        const bool line = std::find(texts.begin(), texts.end(), c.status.message) != texts.end();
        EXPECT_EQ(line, c.line) << c.status.message;
        const toolkit::AccessNode* node = frame.access.node(f.input_id());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->label, "Preset name");
        // The message also reaches the input's own node, so it is announced with the field and not
        // just painted under it.
        EXPECT_EQ(node->description, c.description);
        EXPECT_EQ(node->invalid, c.invalid);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
