/*
 * Runs scripted frames through the harness and checks what a frame body can read from the context:
 * key presses and their consumption, pointer facts, window focus, time, viewport and zoom. Most
 * expectations sit inside the body, where the input of that pass is available. Tests that call run
 * several times on one harness rely on held keys, buttons, clock and zoom carrying over from frame
 * to frame, so the order of those calls matters. The key text test needs no harness and calls the
 * naming functions directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

using testing::Harness;
namespace script = testing;

const Modifiers kCtrl = Modifiers::with_ctrl();
const Modifiers kShift = Modifiers::with_shift();
const Modifiers kAlt = Modifiers::with_alt();

TEST(Input, AConsumedKeyIsInvisibleToLaterReadersOfThePass) {
    Harness harness;
    harness.run({script::press(Key::Enter), script::press(Key::Escape)}, [](Context& ctx) {
        InputState& in = ctx.input();
        EXPECT_TRUE(in.key_pressed(Key::Enter));
        // The result is the number of presses taken, so a second call for the same key finds none
        // and gives 0. The Escape press in the same frame must stay untouched.
        EXPECT_EQ(in.consume_key({}, Key::Enter), 1u);
        EXPECT_FALSE(in.key_pressed(Key::Enter)) << "an enclosing menu no longer sees it";
        EXPECT_EQ(in.consume_key({}, Key::Enter), 0u);
        EXPECT_TRUE(in.key_pressed(Key::Escape));
        EXPECT_TRUE(in.key_down(Key::Enter)) << "taking a press does not release the key";
    });
}

TEST(Input, TakingPressesMatchesModifiersLogically) {
    struct Case {
        const char* what;
        Modifiers held;
        Modifiers wanted;
        bool taken;
    };
    // Each of these sets one flag alone, so the table can test that ctrl and command satisfy each
    // other in both directions.
    const Modifiers ctrl_only{false, true, false, false, false};
    const Modifiers command_only{false, false, false, false, true};
    // An extra Shift or Alt blocks a match, and so does a missing modifier; wanting no modifiers
    // does not mean that any will do.
    const Case cases[] = {
        {"Ctrl+S for Ctrl+S", kCtrl, kCtrl, true},
        {"Ctrl+Shift+S is not Ctrl+S", kCtrl.plus(kShift), kCtrl, false},
        {"Ctrl+Alt+S is not Ctrl+S", kCtrl.plus(kAlt), kCtrl, false},
        {"plain S is not Ctrl+S", {}, kCtrl, false},
        {"Ctrl alone satisfies command", ctrl_only, command_only, true},
        {"command alone satisfies Ctrl", command_only, ctrl_only, true},
        {"Shift+S for Shift+S", kShift, kShift, true},
        {"Shift+S is not S", kShift, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness for each case keeps the S key held by the previous case out of this one.
        Harness harness;
        harness.run({script::press(Key::S, c.held)},
                    [&](Context& ctx) { EXPECT_EQ(ctx.input().consume_key(c.wanted, Key::S), c.taken ? 1u : 0u); });
    }
}

TEST(Input, HeldSpaceDeliversRepeatsThatARemovalReportsAsRepeats) {
    Harness harness;
    std::vector<bool> repeats;
    harness.run(script::hold(Key::Space, 3), [&](Context& ctx) {
        // The predicate picks the events to take out, and the call hands them back in their order.
        // It accepts key presses only, which is what lets the loop below use std::get without
        // checking the type.
        const auto removed = ctx.input().remove_events([](const Event& event) {
            const auto* key = std::get_if<KeyEvent>(&event);
            return key != nullptr && key->pressed && key->key == Key::Space && key->modifiers.is_none();
        });
        for (const Event& event : removed) repeats.push_back(std::get<KeyEvent>(event).repeat);
        EXPECT_FALSE(ctx.input().key_pressed(Key::Space));
    });
    // A hold with 3 repeats is one first press and three repeats, and removal keeps each event's
    // repeat flag.
    EXPECT_EQ(repeats, (std::vector<bool>{false, true, true, true}));
    // Only repeats arrive while the key stays down in later frames.
    harness.run({script::repeat(Key::Space)}, [](Context& ctx) {
        // No release was scripted, so the key is still down from the frame before, although its
        // events were removed there.
        EXPECT_TRUE(ctx.input().key_down(Key::Space));
        // This must be an ASSERT: it leaves the body before the next line indexes an empty list.
        ASSERT_EQ(ctx.input().events().size(), 1u);
        EXPECT_TRUE(std::get<KeyEvent>(ctx.input().events()[0]).repeat);
    });
}

TEST(Input, PointerFacts) {
    Harness harness;
    // The delta runs from the first move to the second, (14, 13) − (10, 10) = (4, 3). The first
    // move has no earlier position to be measured from and adds nothing.
    harness.run({script::move_to({10, 10}), script::move_to({14, 13}), script::button_down({14, 13})}, [](Context& ctx) {
        const PointerState& p = ctx.input().pointer();
        EXPECT_EQ(p.latest_pos, (Vec2{14, 13}));
        EXPECT_EQ(p.delta, (Vec2{4, 3}));
        EXPECT_TRUE(p.moved_this_frame());
        EXPECT_TRUE(p.primary_pressed());
        EXPECT_EQ(p.press_origin, (Vec2{14, 13}));
    });
    // The button pressed in the previous frame is still held: it counts as down but no longer as
    // pressed, because pressed covers this frame's events alone.
    harness.run({script::move_to({30, 13})}, [](Context& ctx) {
        const PointerState& p = ctx.input().pointer();
        EXPECT_FALSE(p.primary_pressed());
        EXPECT_TRUE(p.button_down(PointerButton::Primary));
        EXPECT_EQ(p.press_origin, (Vec2{14, 13})) << "the origin stays while the button is held";
    });
    // The secondary button goes down and up within one frame, and both facts must be reported. The
    // button events carry the position the pointer already had, so they do not count as movement.
    harness.run({script::button_up({30, 13}), script::button_down({30, 13}, PointerButton::Secondary),
                 script::button_up({30, 13}, PointerButton::Secondary)},
                [](Context& ctx) {
                    const PointerState& p = ctx.input().pointer();
                    EXPECT_TRUE(p.primary_released());
                    EXPECT_TRUE(p.secondary_pressed());
                    EXPECT_TRUE(p.secondary_released());
                    EXPECT_FALSE(p.moved_this_frame());
                });
    // All buttons were released in the frame before, so here the event only has to clear the
    // position.
    harness.run({PointerGoneEvent{}}, [](Context& ctx) {
        const PointerState& p = ctx.input().pointer();
        EXPECT_FALSE(p.latest_pos.has_value());
        EXPECT_FALSE(p.press_origin.has_value()) << "no press is in progress";
        EXPECT_FALSE(p.any_down());
    });
}

TEST(Input, LosingWindowFocusReleasesHeldKeys) {
    Harness harness;
    harness.run({script::press(Key::Space)}, [](Context& ctx) { EXPECT_TRUE(ctx.input().key_down(Key::Space)); });
    // No key release is sent; the focus event alone has to bring the key up.
    harness.run({WindowFocusEvent{false}}, [](Context& ctx) {
        EXPECT_FALSE(ctx.input().key_down(Key::Space));
        EXPECT_FALSE(ctx.input().focused());
    });
}

TEST(Input, TimeAndViewportFactsComeFromTheFrameInput) {
    Harness harness;
    harness.base_input().time = 12.5;
    harness.base_input().viewport.native_pixels_per_point = 2.0f;
    harness.base_input().viewport.monitor_size = Vec2{1920, 1080};
    harness.base_input().viewport.maximized = true;
    // With the zoom at its initial 1, pixels per point equals the native scale of 2.
    const auto result = harness.run([](Context& ctx) {
        EXPECT_EQ(ctx.input().time(), 12.5);
        EXPECT_EQ(ctx.viewport().monitor_size, (Vec2{1920, 1080}));
        EXPECT_TRUE(ctx.viewport().maximized);
        EXPECT_EQ(ctx.pixels_per_point(), 2.0f);
    });
    EXPECT_EQ(result.pixels_per_point, 2.0f);
    // The first run moved the clock from 12.5 by one frame step, so the second frame sees 1/60 of
    // a second pass. The tolerance allows for rounding in the subtraction.
    harness.run([](Context& ctx) { EXPECT_NEAR(ctx.input().unstable_dt(), Harness::kFrameStep, 1e-6); });
}

TEST(KeyTexts, NamesSymbolsAndShortcutText) {
    struct Case {
        Key key;
        const char* name;
        const char* symbol_or_name;
    };
    // Only some keys have a symbol; the others, such as Space and F12, fall back to their name.
    const Case cases[] = {
        {Key::ArrowDown, "Down", "\u23F7"}, {Key::ArrowUp, "Up", "\u23F6"}, {Key::Comma, "Comma", ","},
        {Key::Plus, "Plus", "+"},           {Key::Num1, "1", "1"},          {Key::O, "O", "O"},
        {Key::Space, "Space", "Space"},     {Key::F12, "F12", "F12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_name(c.key), c.name);
        EXPECT_EQ(key_symbol_or_name(c.key), c.symbol_or_name);
        // Names must also lead back to their key, so two keys cannot share one. An unknown name
        // gives no key.
        EXPECT_EQ(key_from_name(c.name), c.key);
    }
    EXPECT_EQ(key_from_name("Nope"), std::nullopt);

    EXPECT_EQ(format_shortcut(kCtrl.plus(kShift), Key::O), "Ctrl+Shift+O");
    EXPECT_EQ(format_shortcut(kCtrl.plus(kAlt), Key::S), "Ctrl+Alt+S");
    // Shortcut text uses the key's name even where a symbol exists, so a comma is spelled out.
    EXPECT_EQ(format_shortcut(kCtrl, Key::Comma), "Ctrl+Comma");
    EXPECT_EQ(format_shortcut({}, Key::Space), "Space");
    // The kit writes arrows with glyphs of its own, so it must find the key's name at the end of the
    // shortcut text and not the toolkit's symbol.
    const std::string text = format_shortcut(kCtrl, Key::ArrowDown);
    EXPECT_EQ(text, "Ctrl+Down");
    EXPECT_NE(key_symbol_or_name(Key::ArrowDown), "\u2193");
}

TEST(Zoom, ShortcutsChangeTheZoomAndItIsSavedAndRestored) {
    Harness harness;
    struct Step {
        KeyEvent key;
        float zoom;
    };
    // All steps run on one harness and each starts from the zoom before it: 1.0, 1.1, 1.2, 1.1,
    // 1.0, 0.9. Reordering them changes the expected values.
    const Step steps[] = {
        {script::press(Key::Plus, kCtrl), 1.1f},
        {script::press(Key::Equals, kCtrl.plus(kShift)), 1.2f},
        {script::press(Key::Minus, kCtrl), 1.1f},
        {script::press(Key::Num0, kCtrl), 1.0f},
        {script::press(Key::Minus, kCtrl), 0.9f},
        {script::press(Key::Plus, {}), 0.9f},  // without Ctrl it is an ordinary key
    };
    for (const Step& step : steps) {
        bool seen = false;
        // The body records whether the press was still visible to it; the zoom is read after the
        // frame.
        harness.run({step.key}, [&](Context& ctx) { seen = ctx.input().key_pressed(step.key.key); });
        EXPECT_FLOAT_EQ(harness.context().zoom_factor(), step.zoom);
        EXPECT_EQ(seen, !step.key.modifiers.ctrl) << "a zoom shortcut is taken before the body runs";
    }
    harness.base_input().viewport.native_pixels_per_point = 1.5f;
    // The zoom multiplies the native scale: 1.5 × 0.9 = 1.35 pixels per point.
    EXPECT_FLOAT_EQ(harness.run_idle().pixels_per_point, 1.5f * 0.9f);
    EXPECT_FLOAT_EQ(*harness.memory().read_persisted<float>(WidgetId::from_text("toolkit.zoom-factor")), 0.9f);
}

TEST(Zoom, ZoomIsClampedAndAnUnusableSavedZoomBecomesOne) {
    Harness harness;
    Context& ctx = harness.context();
    // Values outside 0.5 to 4 go to the nearer limit. NaN is ignored, which leaves the 0.5 set
    // just before it.
    ctx.set_zoom_factor(9.0f);
    EXPECT_EQ(ctx.zoom_factor(), 4.0f);
    ctx.set_zoom_factor(0.1f);
    EXPECT_EQ(ctx.zoom_factor(), 0.5f);
    ctx.set_zoom_factor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ctx.zoom_factor(), 0.5f);

    ContextOptions options;
    options.zoom_factor = 1.5f;
    EXPECT_EQ(Context::create(options)->zoom_factor(), 1.5f);
    options.zoom_factor = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Context::create(options)->zoom_factor(), 1.0f);
    // Unlike the setter, creation does not clamp: 7 is out of range and gives 1, not 4.
    options.zoom_factor = 7.0f;
    EXPECT_EQ(Context::create(options)->zoom_factor(), 1.0f);
}

}  // namespace
}  // namespace veltrane::toolkit
