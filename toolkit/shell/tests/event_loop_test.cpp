// The event loop under a display: hooks, close requests, saving and start-up errors.

#include <filesystem>
#include <limits>

#include "base/check.h"
#include "toolkit/shell/run_native.h"
#include "toolkit/shell/tests/display_fixture.h"
#include "toolkit/shell/window_geometry.h"

namespace veltrane::toolkit::shell {
namespace {

// The app is handed to `run_native` as a unique_ptr, so the counts live outside it, where the test
// can read them after the loop has ended.
struct Calls {
    int logic = 0;
    int ui = 0;
    int saves = 0;
    int exits = 0;
    bool saw_close_request = false;
};

// Asks to close on its third frame, cancels the first close request and accepts the second.
class ClosingApp final : public App {
public:
    explicit ClosingApp(Calls& calls) : calls_(calls) {}
    void frame_logic(Context&) override { ++calls_.logic; }
    void frame_ui(Context& ctx) override {
        ++calls_.ui;
        ctx.layer_painter({}).circle_filled({20, 20}, 10, {255, 0, 0, 255});
        // The quit pushed in frame 3 shows up here in a later frame and is cancelled. The one from
        // frame 5 finds `cancelled_` set, sends nothing, and so ends the loop.
        if (ctx.viewport().close_requested) {
            calls_.saw_close_request = true;
            if (!cancelled_) ctx.send_viewport_command(viewport_command::CancelClose{});
            cancelled_ = true;
        }
        // The event is only queued here; the loop reads it after this frame. The counter was
        // already raised above, so 3 means the third frame, and frame 4 leaves room for the first
        // request.
        if (calls_.ui == 3 || calls_.ui == 5) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        // No other input arrives in this test, so without this request the loop would sleep before
        // frames 3 and 5 were reached.
        ctx.request_repaint();
    }
    void save(Memory&) override { ++calls_.saves; }
    void on_exit() override { ++calls_.exits; }

private:
    Calls& calls_;
    bool cancelled_ = false;
};

// Runs the whole loop once with a real window, then reads back the memory file it left.
TEST(DisplayEventLoop, RunsTheHooksUntilACloseRequestIsAcceptedAndSavesAtExit) {
    if (!test::display_available()) GTEST_SKIP() << "no display";
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto memory_file = std::filesystem::temp_directory_path() / ("loop-test-" + std::to_string(::getpid()) + ".bin");
    NativeOptions options;
    options.title = "loop test";
    options.inner_size = {320, 200};
    options.memory_file = memory_file.string();
    options.icon_png = {1, 2, 3};  // not a PNG: no icon, no error
    Calls calls;
    const auto error = run_native(options, [&](CreationContext& creation, std::string&) {
        EXPECT_TRUE(creation.context);
        EXPECT_TRUE(creation.wake);
        return std::make_unique<ClosingApp>(calls);
    });
    ASSERT_FALSE(error) << error->message;
    EXPECT_TRUE(calls.saw_close_request);
    // The second quit is pushed in the fifth frame, so fewer cannot happen; the exact number
    // depends on when the loop reads it.
    EXPECT_GE(calls.ui, 5);
    EXPECT_EQ(calls.logic, calls.ui);
    EXPECT_EQ(calls.exits, 1);
    // An auto-save may come on top of the save at exit, so only a lower bound holds.
    EXPECT_GE(calls.saves, 1);

    // The window's own geometry went into the memory file.
    auto ctx = Context::create({.memory_file = memory_file.string()});
    // A new context reads the file from disk, so this shows that the geometry was really written
    // out.
    const auto geometry = load_window_geometry(ctx->memory());
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->size, (Vec2{320, 200}));
    // The context is destroyed first so that it cannot touch the file after the removal.
    ctx.reset();
    std::filesystem::remove(memory_file);
}

TEST(DisplayEventLoop, CreatorErrorEndsTheLoopWithItsMessage) {
    if (!test::display_available()) GTEST_SKIP() << "no display";
    const auto error = run_native({}, [](CreationContext&, std::string& message) -> std::unique_ptr<App> {
        message = "worker thread cannot start";
        return nullptr;
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "worker thread cannot start");
}

// Unsettled for its first `unsettled_frames` frames (or for ever with -1); asks for no repaint.
class SettlingApp final : public App {
public:
    explicit SettlingApp(int unsettled_frames, int& frames) : unsettled_frames_(unsettled_frames), frames_(frames) {}
    void frame_ui(Context& ctx) override {
        ++frames_;
        ctx.layer_painter({}).circle_filled({20, 20}, 10, {255, 0, 0, 255});
    }
    // `frames_` is raised in `frame_ui`, so with 6 the app turns settled during its sixth frame. A
    // negative count never settles.
    bool settled() const override { return unsettled_frames_ >= 0 && frames_ >= unsettled_frames_; }

private:
    int unsettled_frames_;
    int& frames_;
};

// Each case lets a different condition take the screenshot. INT_MAX switches off the frame limit
// and infinity the timeout, so the remaining condition must act alone. The app asks for no
// repaint, so the loop itself has to keep drawing until the picture is taken, and it then ends
// without a close request.
TEST(DisplayEventLoop, AScreenshotWaitsForTheAppToSettleOrForItsTimeout) {
    if (!test::display_available()) GTEST_SKIP() << "no display";
    const auto file = std::filesystem::temp_directory_path() / ("settle-" + std::to_string(::getpid()) + ".png");
    const struct {
        int unsettled_frames;
        int last_frame;
        double timeout;
        int expected_frames;  // 0: any number, the timeout ends it
    } cases[] = {
        {0, 3, std::numeric_limits<double>::infinity(), 2},  // settled at once: the second frame
        {6, std::numeric_limits<int>::max(), std::numeric_limits<double>::infinity(), 6},
        {-1, 3, std::numeric_limits<double>::infinity(), 3},  // never settled: the last frame
        {-1, std::numeric_limits<int>::max(), 0.3, 0},
    };
    for (const auto& c : cases) {
        NativeOptions options;
        options.inner_size = {160, 100};
        options.screenshot = file.string();
        options.screenshot_last_frame = c.last_frame;
        options.screenshot_timeout = c.timeout;
        int frames = 0;
        const auto error = run_native(options, [&](CreationContext&, std::string&) {
            return std::make_unique<SettlingApp>(c.unsettled_frames, frames);
        });
        ASSERT_FALSE(error) << error->message;
        EXPECT_TRUE(std::filesystem::exists(file));
        // In the timeout case the number of frames depends on the machine's speed, so it is not
        // checked.
        if (c.expected_frames > 0) {
            EXPECT_EQ(frames, c.expected_frames) << c.unsettled_frames;
        }
        // Removed after each case, so that the next existence check cannot be met by an old file.
        std::filesystem::remove(file);
    }
}

// Needs no display, because SDL fails on the unknown driver name before it opens one. The variable
// is unset before the first ASSERT, since a failing ASSERT returns at once and would leave it set
// for later tests.
TEST(EventLoop, AWindowThatCannotBeMadeEndsTheLoopWithAnError) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    bool created = false;
    const auto error = run_native({}, [&](CreationContext&, std::string&) -> std::unique_ptr<App> {
        created = true;
        return nullptr;
    });
    ::unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("SDL cannot start"), std::string::npos) << error->message;
    // The creator runs only once the window and its context exist, so here it must not have been
    // called.
    EXPECT_FALSE(created);
}

}  // namespace
}  // namespace veltrane::toolkit::shell
