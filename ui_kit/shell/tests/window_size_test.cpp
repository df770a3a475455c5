// The window's launch size and content zoom through the headless harness with the window facts a shell
// would report, and through a real memory file, so a second harness on the same file is a second launch.

#include "ui_kit/shell/window_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/test_support/non_finite.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/testing/harness.h"
#include "toolkit/tests/temporary_data_home.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Rect;
using toolkit::Vec2;
using toolkit::testing::Harness;
namespace command = toolkit::viewport_command;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Writes the commands as one line in their order, sizes and positions rounded to whole points.
// Command kinds it does not know appear as "other", so comparing the text also proves that nothing
// unexpected was sent.
std::string describe(const toolkit::PlatformOutput& output) {
    std::string text;
    const auto add = [&](const char* what, Vec2 v) {
        if (!text.empty()) text += ", ";
        text += what + std::to_string(std::lround(v.x)) + "x" + std::to_string(std::lround(v.y));
    };
    for (const auto& c : output.commands) {
        if (const auto* min = std::get_if<command::MinInnerSize>(&c)) add("min ", min->size);
        else if (const auto* inner = std::get_if<command::InnerSize>(&c)) add("inner ", inner->size);
        else if (const auto* outer = std::get_if<command::OuterPosition>(&c)) add("at ", outer->pos);
        else text += ", other";
    }
    return text;
}

// A window on a monitor, both in pixels at one pixel per point; the harness sees them in points at the
// context's zoom, as the shell reports them.
struct Window {
    // The defaults describe a window already at the launch size on a large monitor. A test names
    // only the facts that differ.
    Vec2 monitor{1920, 1080};
    Vec2 size{1180, 760};
    Vec2 position{0, 0};
    bool maximized = false;
    bool fullscreen = false;
    bool minimized = false;
};

// Fills the input for the frames that follow. Pixels become points by dividing by the zoom, so a
// 1280-pixel monitor is reported as 640 points at zoom 2. Call it again after the zoom changes, or
// the harness keeps the old points.
void show_sized(Harness& harness, const Window& window) {
    const float zoom = harness.context().zoom_factor();
    toolkit::RawInput& input = harness.base_input();
    input.screen_rect = Rect{{0, 0}, window.size * (1.0f / zoom)};
    input.viewport.monitor_size = window.monitor * (1.0f / zoom);
    input.viewport.inner_rect = Rect::from_min_size(window.position * (1.0f / zoom), window.size * (1.0f / zoom));
    input.viewport.outer_rect = Rect::from_min_size(window.position * (1.0f / zoom), window.size * (1.0f / zoom));
    input.viewport.maximized = window.maximized;
    input.viewport.fullscreen = window.fullscreen;
    input.viewport.minimized = window.minimized;
}

// The path is looked up at each call, so harnesses made under the same temporary data home share
// one file.
toolkit::ContextOptions with_memory_file() {
    toolkit::ContextOptions options;
    options.memory_file = toolkit::default_memory_file_path().value();
    return options;
}

// The commands of a launch's first frame.
std::string launch(const Window& window) {
    // The harness ends with this function, so the next call starts as a new run that knows only
    // what the memory file kept.
    Harness harness(with_memory_file());
    show_sized(harness, window);
    return describe(harness.run([](toolkit::Context& ctx) { apply_window_size_limits(kProgramWindowLimits, ctx); }).platform);
}

// A launch side is capped at 0.88 of the monitor's width and 0.9 of its height: 1280 × 0.88 =
// 1126.4 gives 1126, and 720 × 0.9 = 648. The minimum is capped at the monitor less 16 and 24,
// never below 0. On 800 x 500 that gives 784 x 476, which also lifts the launch size from 704 x
// 450.
TEST(FitLaunchSize, FitsTheMonitor) {
    const struct {
        WindowSizeLimits limits;
        float a, b;
        WindowSizeLimits fitted;
    } cases[] = {
        {kProgramWindowLimits, 1920, 1080, {1180, 760, 900, 600}},
        {kProgramWindowLimits, 1280, 720, {1126, 648, 900, 600}},
        {kProgramWindowLimits, 800, 500, {784, 476, 784, 476}},  // the minimum leaves room for the desktop
        {kProgramWindowLimits, 10, 10, {9, 9, 0, 0}},  // round(8.8) and round(9)
        {{kNaN, 760, 900, 600}, 1920, 1080, {1690, 760, 900, 600}},  // a launch width that is no number
        {kProgramWindowLimits, 0, 1080, kProgramWindowLimits},
        {kProgramWindowLimits, kInf, 1080, kProgramWindowLimits},
        {kProgramWindowLimits, 1920, kNaN, kProgramWindowLimits},
    };
    // A monitor side that is zero, infinite or not a number gives nothing to fit to, so the limits
    // come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(fit_launch_size(c.limits, c.a, c.b), c.fitted) << c.a << " x " << c.b;
}

class WindowSize : public ::testing::Test {
protected:
    // Gives each test its own data home, so that no memory file from another test makes a first
    // launch look like a later one.
    toolkit::TemporaryDataHome home_;
};

// A window at the origin is centred on the monitor: (1280 − 1126) / 2 = 77 and (720 − 648) / 2 =
// 36. One placed elsewhere keeps its own centre: 100 + (1180 − 1126) / 2 = 127 and 50 + (760 −
// 648) / 2 = 106. Only a side that is too large changes, so the 2000 x 700 window keeps its height
// and its y of 10.
TEST_F(WindowSize, LaunchSizing) {
    const Window fits;  // the launch size on a 1920 x 1080 monitor
    const Window small_monitor{.monitor = {1280, 720}};
    const Window small_monitor_placed{.monitor = {1280, 720}, .position = {100, 50}};
    const struct {
        const char* name;
        Window window;
        std::string first_launch, second_launch;
    } cases[] = {
        {"at the launch size", fits, "min 900x600", "min 900x600"},
        {"taller than the monitor, at the origin", small_monitor, "min 900x600, inner 1126x648, at 77x36",
         "min 900x600, inner 1126x648, at 77x36"},
        {"taller than the monitor, placed", small_monitor_placed, "min 900x600, inner 1126x648, at 127x106",
         "min 900x600, inner 1126x648, at 127x106"},
        {"maximized", {.monitor = {1280, 720}, .maximized = true}, "min 900x600", "min 900x600"},
        {"fullscreen", {.monitor = {1280, 720}, .fullscreen = true}, "min 900x600", "min 900x600"},
        {"user-sized and fitting", {.size = {1000, 700}}, "min 900x600", "min 900x600"},
        {"wider than the monitor", {.size = {2000, 700}, .position = {0, 10}}, "min 900x600, inner 1180x700, at 410x10",
         "min 900x600, inner 1180x700, at 410x10"},
        {"no monitor known", {.monitor = {0, 0}}, "", ""},
    };
    for (const auto& c : cases) {
        // A new data home for each row makes its first launch a real first one; the second launch
        // then reads the file the first one wrote.
        toolkit::TemporaryDataHome fresh_machine;
        EXPECT_EQ(launch(c.window), c.first_launch) << c.name;
        EXPECT_EQ(launch(c.window), c.second_launch) << c.name;
    }
}

TEST_F(WindowSize, AFirstLaunchOffTheLaunchSizeShrinksOnlyTheFirstTime) {
    // 1181 x 761 is within two points of the launch size: the first launch brings it there.
    const Window near_launch{.size = {1181, 761}, .position = {10, 10}};
    // Losing one point on each side moves the corner by half a point to 10.5, which lround turns
    // into 11.
    EXPECT_EQ(launch(near_launch), "min 900x600, inner 1180x760, at 11x11");
    // The window is as far off as before, but the file now records a launch, so the size counts as
    // the user's and is left alone.
    EXPECT_EQ(launch(near_launch), "min 900x600");
}

TEST_F(WindowSize, SizingRunsOncePerRunInTheFirstTwoFramesAtTheZoom) {
    Harness harness(with_memory_file());
    harness.context().set_zoom_factor(2.0f);
    // Has to come after the zoom is set, because the window facts are converted with the zoom in
    // force at this moment.
    show_sized(harness, Window{.monitor = {1280, 720}});
    const auto apply = [](toolkit::Context& ctx) { apply_window_size_limits(kProgramWindowLimits, ctx); };
    // At zoom 2 everything is half its pixel size: the minimum 900 x 600 becomes 450 x 300, the
    // size 1126 x 648 becomes 563 x 324, and the position 77 x 36 becomes 38.5 x 18, printed as
    // 39x18.
    EXPECT_EQ(describe(harness.run(apply).platform), "min 450x300, inner 563x324, at 39x18");
    EXPECT_EQ(describe(harness.run(apply).platform), "");
    EXPECT_EQ(describe(harness.run(apply).platform), "");

    Harness late(with_memory_file());
    // The two idle frames use up the span in which sizing may happen, before the window facts are
    // even known.
    late.run_idle();
    late.run_idle();
    show_sized(late, Window{.monitor = {1280, 720}});
    EXPECT_EQ(describe(late.run(apply).platform), "") << "after the first two frames nothing is sized";
}

TEST_F(WindowSize, MarkLaunchSizeApplied) {
    {
        // The inner block ends this harness before the next one opens the same file, which is what
        // makes the next one a second launch.
        Harness harness(with_memory_file());
        EXPECT_EQ(mark_launch_size_applied(harness.context(), "k"), LaunchSizing::FirstLaunch);
        EXPECT_EQ(mark_launch_size_applied(harness.context(), "k"), LaunchSizing::AlreadyRanThisRun);
        // Launches are recorded per key, so a key not used before is a first launch even in a run
        // that has marked another.
        EXPECT_EQ(mark_launch_size_applied(harness.context(), "other"), LaunchSizing::FirstLaunch);
    }
    Harness next_run(with_memory_file());
    EXPECT_EQ(mark_launch_size_applied(next_run.context(), "k"), LaunchSizing::LaunchedBefore);
}

// Runs frames with content zoom fitting until the window settles; returns the zoom.
float fit(Harness& harness, const Window& window, int frames = 3) {
    for (int i = 0; i < frames; ++i) {
        // The facts are renewed in every frame because the previous one may have changed the zoom:
        // 700 pixels are 700 points at zoom 1 but 875 at 0.8.
        show_sized(harness, window);
        harness.run([](toolkit::Context& ctx) { fit_content_zoom(ctx, kDesignContentWidth, kDesignContentHeight); });
    }
    return harness.context().zoom_factor();
}

TEST_F(WindowSize, ContentZoomShrinksAndReturnsToTheBase) {
    Harness harness(with_memory_file());
    show_sized(harness, Window{.size = {700, 450}});
    const auto frame = [](toolkit::Context& ctx) { fit_content_zoom(ctx, kDesignContentWidth, kDesignContentHeight); };
    EXPECT_NE(harness.run(frame).repaint_delay, toolkit::kNoRepaint) << "the first frames only ask for more";
    // The second frame must not touch the zoom either, although the window is already too small
    // for the content.
    harness.run(frame);
    EXPECT_EQ(harness.context().zoom_factor(), 1.0f);

    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 450}}, 1), 0.8f);  // min(700/870, 450/520) = 0.8046
    // Settling is not a matter of course. At 0.8 the window measures 875 x 562.5 points, which
    // would hold the 870 x 520 design at full size, so the fit has to take the current zoom into
    // account or it would jump back and forth.
    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 450}}), 0.8f) << "settled";
    // 1000 / 870 and 700 / 520 are both above 1, so the base zoom of 1 is what limits the result.
    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {1000, 700}}), 1.0f) << "never beyond the base";
    // 300 / 870 is about 0.34, so the lower bound decides.
    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {300, 200}}), 0.5f) << "never below 0.5";

    const float before = fit(harness, Window{.size = {700, 450}});
    // Fitting 48 pixels to a height of 520 would push the zoom down to its lower bound. A window
    // this flat is ignored and the zoom stays as it was, and the same goes for a minimized one.
    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 48}}), before) << "60 points high at zoom 0.8";
    EXPECT_FLOAT_EQ(fit(harness, Window{.size = {200, 200}, .minimized = true}), before) << "minimized";
}

TEST_F(WindowSize, AZoomChosenByTheUserBecomesTheBaseAndSurvivesARestart) {
    {
        Harness harness(with_memory_file());
        EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 450}}), 0.8f);
        harness.context().set_zoom_factor(1.2f);  // the user zooms in
        // The new zoom is taken as the base, but the window is still too small for it, so the same
        // frame brings the zoom back to 0.8.
        EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 450}}, 1), 0.8f);
        // The window would allow 1600 / 870, about 1.84, so a result of 1.2 proves that the user's
        // choice was kept as the base while 0.8 was in force.
        EXPECT_FLOAT_EQ(fit(harness, Window{.size = {1600, 1000}}), 1.2f);
        EXPECT_FLOAT_EQ(fit(harness, Window{.size = {700, 450}}), 0.8f);
    }
    Harness next_run(with_memory_file());
    EXPECT_FLOAT_EQ(next_run.context().zoom_factor(), 0.8f) << "the toolkit restores its zoom";
    // The restored zoom of 0.8 says nothing about 1.2, so the base must have been stored
    // separately.
    EXPECT_FLOAT_EQ(fit(next_run, Window{.size = {1600, 1000}}), 1.2f) << "the base came back from the file";
}

TEST_F(WindowSize, AStoredZoomPairOutOfRangeReadsAsAbsent) {
    // Each pair has one bad half, not a number, infinite, too small or too large, next to a sound
    // 1.0. One bad half is enough to discard the whole pair.
    const std::pair<float, float> bad_pairs[] = {{kNaN, 1.0f}, {1.0f, kInf}, {0.2f, 1.0f}, {1.0f, 9.0f}};
    for (const auto& pair : bad_pairs) {
        // No memory file is needed here: the pair is written to and read back from this harness's
        // own memory.
        Harness harness;
        harness.memory().write_persisted(toolkit::WidgetId::from_text(kContentZoomMemoryKey), pair);
        // The step must return a usable zoom of 1.0 whichever half was bad, so nothing of the
        // stored pair may leak into the result.
        EXPECT_FLOAT_EQ(content_zoom_step(harness.context(), 1.0f, 3.0f), 1.0f) << pair.first << ", " << pair.second;
        const auto stored =
            harness.memory().read_persisted<std::pair<float, float>>(toolkit::WidgetId::from_text(kContentZoomMemoryKey));
        EXPECT_EQ(stored, (std::pair{1.0f, 1.0f})) << "replaced by a sound pair";
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
