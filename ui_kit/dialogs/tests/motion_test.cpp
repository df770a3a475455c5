// The dialogs' motion helpers on the harness's fake clock: smoothed values and hover fades, the copy
// feedback window and pulse, and the copy button through scripted input with its label and ring.
#include "ui_kit/dialogs/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/test_support/allocation_counter.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::kNoRepaint;
using toolkit::testing::Harness;

// The helpers are all called with this one id. Each Clock owns its harness, so a new Clock starts
// with nothing stored under it.
const toolkit::WidgetId kId = toolkit::WidgetId::from_text("motion");

// Frames at chosen times with the kit theme installed.
struct Clock {
    Harness harness;
    KitTheme theme = dark_theme();
    toolkit::testing::FrameResult frame;

    // Starting at 1 also leaves room for the tests that step the clock back by up to half a
    // second.
    double now = 1.0;  // a negative frame time would count as 0

    explicit Clock(bool reduced = false) { theme.reduce_motion = reduced; }
    // Sets the clock `dt` seconds after the previous frame's time.
    void step(double dt) {
        now += dt;
        // The time goes into the base input, so it has to be set before the harness runs the
        // frame.
        harness.base_input().time = now;
    }
    // Runs one frame `dt` seconds after the previous one.
    template <typename F>
    auto at(double dt, F&& body) {
        step(dt);
        // The harness returns the frame, so the body's result leaves through this variable. The
        // body must therefore return a value that can be default-constructed, which is why some
        // bodies end in return 0.
        decltype(body(std::declval<toolkit::Context&>())) result{};
        frame = harness.run([&](toolkit::Context& ctx) {
            // The theme is installed anew in each frame, so a change to the theme field counts
            // from the next frame on.
            install_theme(theme, ctx, false);
            result = body(ctx);
        });
        return result;
    }
    bool repaints() const { return frame.repaint_delay != kNoRepaint; }
};

TEST(SmoothValue, StepsTowardTheTargetByTheClampedFrameStep) {
    struct Case {
        float rate;
        double dt;
        float expected;  // from 0 toward 1
    };
    // The expected values are 1 - exp(-rate * step), with the step held to at most 0.1 s. For rate
    // 10 and 1/60 s that is 1 - exp(-0.1667) = 0.1535; for a full second it is 1 - exp(-1) =
    // 0.6321. A NaN rate counts as 1, like the rates below it.
    const Case cases[] = {
        {10.0f, 1.0 / 60.0, 0.153518f}, {10.0f, 0.05, 0.393469f}, {10.0f, 1.0, 0.632121f},  // 1 s moves as 0.1 s
        {20.0f, 1.0 / 60.0, 0.283469f}, {20.0f, 0.05, 0.632121f}, {20.0f, 1.0, 0.864665f},
        {0.0f, 0.05, 0.048771f},        {-5.0f, 0.05, 0.048771f},  // a rate below 1 counts as 1
        {std::numeric_limits<float>::quiet_NaN(), 0.05, 0.048771f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", dt " << c.dt);
        Clock clock;
        // This first call stores 0 as the starting value, so the next one has a distance to cover.
        EXPECT_EQ(clock.at(0.0, [&](toolkit::Context& ctx) { return smooth_value(ctx, kId, 0.0f, c.rate); }), 0.0f);
        EXPECT_FALSE(clock.repaints()) << "a first call starts at its target";
        EXPECT_NEAR(clock.at(c.dt, [&](toolkit::Context& ctx) { return smooth_value(ctx, kId, 1.0f, c.rate); }), c.expected,
                    1e-5f);
        EXPECT_TRUE(clock.repaints());
        // A zero delay asks for the next frame at once, which keeps the motion going without
        // input.
        EXPECT_EQ(clock.frame.repaint_delay, toolkit::RepaintDelay::zero());
    }
}

TEST(HoverAmount, FadesInAt18AndOutAt13WithTheStepClampedTo80Ms) {
    struct Case {
        bool hovered;
        double dt;
        float expected;
    };
    // Fading in gives 1 - exp(-18 * step) and fading out exp(-13 * step). A full second counts as
    // 0.08 s: 1 - exp(-1.44) = 0.7631 on the way in and exp(-1.04) = 0.3535 on the way out.
    const Case cases[] = {
        {true, 1.0 / 60.0, 0.259182f}, {true, 0.05, 0.593430f}, {true, 1.0, 0.763072f},
        {false, 1.0 / 60.0, 0.805198f}, {false, 0.05, 0.522046f}, {false, 1.0, 0.353455f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hovered " << c.hovered << ", dt " << c.dt);
        Clock clock;
        // The first call uses the opposite state, so the fade starts at the far end: 0 before
        // fading in, 1 before fading out.
        clock.at(0.0, [&](toolkit::Context& ctx) { return hover_amount(ctx, kId, !c.hovered); });
        EXPECT_FALSE(clock.repaints());
        EXPECT_NEAR(clock.at(c.dt, [&](toolkit::Context& ctx) { return hover_amount(ctx, kId, c.hovered); }), c.expected,
                    1e-5f);
        EXPECT_TRUE(clock.repaints());
    }
}

TEST(SmoothValue, SnapsStopsAndIgnoresABackwardClockAndNonFiniteTargets) {
    Clock clock;
    const auto smooth = [&](double dt, float target) {
        return clock.at(dt, [&](toolkit::Context& ctx) { return smooth_value(ctx, kId, target, 10.0f); });
    };
    smooth(0.0, 0.0f);
    // An ordinary step would cover only about 15% of the distance; the exact target shows that the
    // value snapped.
    EXPECT_EQ(smooth(1.0 / 60.0, 0.0014f), 0.0014f) << "within 0.0015 the target is returned";
    EXPECT_FALSE(clock.repaints());
    const float moved = smooth(1.0 / 60.0, 1.0f);
    // The negative step counts as no time, so even a new target leaves the value where it was.
    EXPECT_EQ(smooth(-0.5, 0.5f), moved) << "a clock that runs back does not move the value";
    EXPECT_EQ(smooth(0.0, std::numeric_limits<float>::infinity()), moved) << "the target is 0, and no time passed";
    // A NaN target also counts as 0, and 0.05 s pass here, so the value falls. The clock is still
    // behind its highest time, which shows that the step is measured from the previous frame.
    EXPECT_LT(smooth(0.05, std::numeric_limits<float>::quiet_NaN()), moved);

    Clock first;
    EXPECT_EQ(first.at(0.0, [](toolkit::Context& ctx) { return smooth_value(ctx, kId, NAN, 10.0f); }), 0.0f);

    // A value settles: after enough frames it lands on its target and asks no more frames.
    for (int i = 0; i < 200 && clock.repaints(); ++i) smooth(1.0 / 60.0, 0.25f);
    // The loop above ends at the first frame that asks for no repaint. At rate 10 the rest of the
    // way to 0.25 takes about 28 frames, so the limit of 200 only matters if the value never
    // settles.
    EXPECT_EQ(smooth(1.0 / 60.0, 0.25f), 0.25f);
    EXPECT_FALSE(clock.repaints());
}

TEST(HoverAmount, ReducedMotionGivesTheTargetAndStoresNothing) {
    Clock clock(true);
    EXPECT_EQ(clock.at(0.0, [](toolkit::Context& ctx) { return hover_amount(ctx, kId, true); }), 1.0f);
    EXPECT_EQ(clock.at(0.02, [](toolkit::Context& ctx) { return hover_amount(ctx, kId, false); }), 0.0f);
    EXPECT_EQ(clock.at(0.02, [](toolkit::Context& ctx) { return smooth_value(ctx, kId, 0.7f, 10.0f); }), 0.7f);
    EXPECT_FALSE(clock.repaints());
    clock.theme.reduce_motion = false;
    // Had the earlier frames stored their 0, this fade would have reached only 1 - exp(-0.36) =
    // 0.30 after 0.02 s. A full 1 shows that this is a first call.
    EXPECT_EQ(clock.at(0.02, [](toolkit::Context& ctx) { return hover_amount(ctx, kId, true); }), 1.0f)
        << "without the flag the fade starts from the target";
    EXPECT_FALSE(clock.repaints());
}

TEST(SmoothValue, AnIdInMemoryAllocatesNothing) {
    Clock clock;
    // The first frame creates the entries for the id, so that the second one measures only calls
    // that find them.
    clock.at(0.0, [](toolkit::Context& ctx) {
        smooth_value(ctx, kId, 0.0f, 10.0f);
        return hover_amount(ctx, kId, false);
    });
    clock.at(1.0 / 60.0, [](toolkit::Context& ctx) {
        // The counter is made inside the body, after the theme is installed, so the frame's own
        // set-up is not counted.
        test_support::AllocationCounter counter;
        smooth_value(ctx, kId, 1.0f, 10.0f);
        hover_amount(ctx, kId, true);
        EXPECT_EQ(counter.allocations(), 0u);
        return 0;
    });
}

TEST(CopyFeedback, ActiveFor1Point8SecondsWithA046SecondPulse) {
    struct Case {
        double since;
        bool active;
        std::optional<float> pulse;
    };
    // The pulse is the time since the copy divided by 0.46 s, so 0.23 s gives 0.5. The other rows
    // sit just on either side of the two limits, 0.46 s for the pulse and 1.8 s for the feedback.
    const Case cases[] = {
        {0.0, true, 0.0f},           {0.23, true, 0.5f},          {0.459, true, 0.459f / 0.46f},
        {0.4601, true, std::nullopt}, {1.7999, true, std::nullopt}, {1.8001, false, std::nullopt},
        {-0.1, false, std::nullopt},  // the clock went back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        Clock clock;
        clock.at(0.0, [](toolkit::Context& ctx) {
            start_copy_feedback(ctx, kId);
            return 0;
        });
        // The frame that starts the feedback already asks for another one.
        EXPECT_TRUE(clock.repaints());
        const auto [active, pulse] = clock.at(c.since, [](toolkit::Context& ctx) {
            return std::pair{copy_feedback_active(ctx, kId), copy_pulse(ctx, kId)};
        });
        EXPECT_EQ(active, c.active);
        ASSERT_EQ(pulse.has_value(), c.pulse.has_value());
        if (pulse) {
            EXPECT_NEAR(*pulse, *c.pulse, 1e-5f);
        }
        // Repaints go on for the whole window, not just for the pulse. Otherwise, with no input,
        // no frame would come to put the old label back.
        EXPECT_EQ(clock.repaints(), c.active);
    }
    Clock never;
    EXPECT_FALSE(never.at(0.0, [](toolkit::Context& ctx) { return copy_feedback_active(ctx, kId); }));
    EXPECT_FALSE(never.repaints());
}

// A page with the copy button, frame after frame.
struct CopyPage {
    Clock clock;
    LanguageCode language = language::English;
    bool copied = false;

    explicit CopyPage(bool reduced = false) : clock(reduced) {}
    void show(double dt, std::vector<toolkit::Event> events = {}) {
        // Clock::at takes no events, so this moves the clock itself and runs the harness with the
        // events.
        clock.step(dt);
        clock.frame = clock.harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(clock.theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 200}}));
            // The flag is overwritten in every frame, so it tells only about the latest one.
            copied = copy_button(ui, kId, dialog_texts_for(language), "Copy Info", "Veltrane 2.4");
        });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (const auto& text : testing::only<toolkit::TextShape>(testing::frame_shapes(clock.frame))) {
            found.push_back(text.galley->job.text);
        }
        return found;
    }
    std::vector<toolkit::RectShape> rings() const {
        std::vector<toolkit::RectShape> found;
        for (const auto& rect : testing::only<toolkit::RectShape>(testing::frame_shapes(clock.frame))) {
            // The ring is told apart from the other rectangles by its outside stroke. A button
            // background drawn with such a stroke would be counted too.
            if (rect.stroke_kind == toolkit::StrokeKind::Outside) found.push_back(rect);
        }
        return found;
    }
};

// The page starts at the origin with the button as its only widget, so this point near the corner
// lies on it.
const toolkit::Vec2 kOnButton{20, 10};

TEST(CopyButton, ACopyByClickOrKeyPutsTheTextOutOnceAndShowsCopiedFor1Point8Seconds) {
    enum class How { Click, Enter, Space };
    for (const How how : {How::Click, How::Enter, How::Space}) {
        SCOPED_TRACE(static_cast<int>(how));
        CopyPage page;
        page.show(0.0);
        EXPECT_EQ(page.texts(), std::vector<std::string>{"Copy Info"});
        if (how == How::Click) {
            page.show(1.0 / 60.0, toolkit::testing::click(kOnButton));
        } else {
            // Tab moves the focus to the button in one frame, and the key that presses it follows
            // in the next.
            page.show(1.0 / 60.0, {toolkit::testing::press(Key::Tab)});
            page.show(1.0 / 60.0, {toolkit::testing::press(how == How::Enter ? Key::Enter : Key::Space)});
        }
        EXPECT_TRUE(page.copied);
        EXPECT_EQ(page.clock.frame.platform.copied_text, "Veltrane 2.4");
        page.show(1.0 / 60.0);
        EXPECT_FALSE(page.copied) << "true in the copying frame only";
        EXPECT_TRUE(page.clock.frame.platform.copied_text.empty());
        EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"});
        // This frame is 1.7 + 1/60 = 1.717 s after the copy, still inside the window. The next
        // step brings it to 1.817 s, past the end.
        page.show(1.7, {});
        EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"});
        page.show(0.1 + 1e-4);
        EXPECT_EQ(page.texts(), std::vector<std::string>{"Copy Info"});
    }
}

TEST(CopyButton, ASecondCopyRestartsTheWindowAndThePulse) {
    CopyPage page;
    page.show(0.0);
    page.show(1.0 / 60.0, toolkit::testing::click(kOnButton));
    // The second click comes while the first copy's label still shows, but after its pulse has
    // ended.
    page.show(1.0, toolkit::testing::click(kOnButton));
    EXPECT_TRUE(page.copied);
    // A step of 0 keeps the clock at the moment of the copy, so the pulse is seen at its very
    // start.
    page.show(0.0);
    ASSERT_EQ(page.rings().size(), 1u) << "the pulse starts again";
    // Now 2.7 s have passed since the first copy, so only a restarted window can still show the
    // label.
    page.show(1.7);
    EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"}) << "1.8 s from the second copy";
}

TEST(CopyButton, TheRingGrowsAndFadesInTheSuccessColour) {
    for (const bool dark : {true, false}) {
        CopyPage page;
        page.clock.theme = dark ? dark_theme() : light_theme();
        page.show(0.0);
        page.show(1.0 / 60.0, toolkit::testing::click(kOnButton));
        page.show(0.0);  // pulse t = 0: the button's own rectangle at alpha 140
        ASSERT_EQ(page.rings().size(), 1u);
        const toolkit::RectShape start = page.rings()[0];
        // The channels are taken without premultiplied alpha, because the ring's own alpha is
        // applied to them afterwards.
        const toolkit::Color32 success = unmultiplied_channels(page.clock.theme.success);
        EXPECT_EQ(start.stroke.color, colour_from_mixed(success.r, success.g, success.b, 140));
        EXPECT_EQ(start.radius, toolkit::CornerRadius::same(8));
        EXPECT_EQ(start.stroke.width, 1.5f);
        EXPECT_TRUE(start.fill.is_transparent());
        EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"});

        // The values fit w = 1 - (1 - t)², which is 0.75 at t = 0.5. The ring has then grown by 10
        // * 0.75 = 7.5 points and its alpha is 140 * 0.25 = 35.
        page.show(0.23);  // t = 0.5, w = 0.75
        ASSERT_EQ(page.rings().size(), 1u);
        EXPECT_EQ(page.rings()[0].rect, toolkit::expand_rect(start.rect, 7.5f));
        EXPECT_EQ(page.rings()[0].stroke.color, colour_from_mixed(success.r, success.g, success.b, 35));
        // Together the two steps make 0.4601 s, just past the end of the pulse.
        page.show(0.2301);
        EXPECT_TRUE(page.rings().empty()) << "the pulse is over after 0.46 s";
    }
}

TEST(CopyButton, UnderReducedMotionShowsCopiedWithoutARing) {
    CopyPage page(true);
    page.show(0.0);
    page.show(1.0 / 60.0, toolkit::testing::click(kOnButton));
    page.show(0.0);
    EXPECT_TRUE(page.rings().empty());
    EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"});
    // Reduced motion removes the ring but does not shorten the window: the label is still there
    // just before 1.8 s.
    page.show(1.79);
    EXPECT_EQ(page.texts(), std::vector<std::string>{"Copied"});
}

TEST(CopyButton, CopiedComesFromTheDialogTextsOfTheLanguage) {
    for (const LanguageCode language : {language::English, language::German}) {
        CopyPage page;
        page.language = language;
        page.show(0.0);
        page.show(1.0 / 60.0, toolkit::testing::click(kOnButton));
        page.show(1.0 / 60.0);
        EXPECT_EQ(page.texts(), std::vector<std::string>{std::string(dialog_texts_for(language)[DialogText::Copied])});
    }
    // Without this check the loop above would also pass if the button always showed the English
    // word.
    EXPECT_NE(dialog_texts_for(language::German)[DialogText::Copied], "Copied");
}

TEST(CopyRing, GrowsBy10WAndFadesFrom140) {
    const toolkit::Rect button{{10, 10}, {90, 34}};
    // Without a context or a clock, this checks the ring's shape directly for a given pulse time.
    // It starts on the button's own rectangle and has faded out completely when it reaches its
    // full size.
    EXPECT_EQ(copy_ring(button, 0.0f).alpha, 140);
    EXPECT_EQ(copy_ring(button, 0.0f).rect, button);
    EXPECT_EQ(copy_ring(button, 0.5f).alpha, 35);
    EXPECT_EQ(copy_ring(button, 1.0f).alpha, 0);
    EXPECT_EQ(copy_ring(button, 1.0f).rect, toolkit::expand_rect(button, 10.0f));
    // A NaN time gives alpha 0, so nothing of the ring can be seen.
    EXPECT_EQ(copy_ring(button, NAN).alpha, 0);
}

}  // namespace
}  // namespace veltrane::ui_kit
