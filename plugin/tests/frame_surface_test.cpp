// The frame-surface editor: input records, the wait rule, and the render thread against a scripted host whose
// wait callback moves a clock of its own, so the timing runs without sleeping on the plug-in's side.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/test_support/process_threads.h"
#include "plugin/component/plugin_component.h"
#include "plugin/editor/editor_app.h"
#include "plugin/tests/host/frame_surface_host.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/tests/studio_points.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/view/editor_view.h"
#include "plugin/view/frame_surface_editor.h"
#include "plugin/view/frame_timing.h"
#include "plugin/view/surface_input.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin {
namespace {

using namespace std::chrono_literals;
using toolkit::Event;

// ---- records ---------------------------------------------------------------------------------------------------

TEST(SurfaceInput, RecordsBecomeToolkitEvents) {
    SurfaceInputState state;
    const auto one = [&](SurfaceEvent record) { return translate_surface_event(record, state); };

    const auto moved = one({1, 0, 0, 0, 100.0f, 50.0f});
    ASSERT_TRUE(moved && std::holds_alternative<toolkit::PointerMovedEvent>(*moved));
    EXPECT_EQ(std::get<toolkit::PointerMovedEvent>(*moved).pos, (toolkit::Vec2{100.0f, 50.0f}));
    for (std::uint32_t type : {2u, 3u}) {
        const auto button = one({type, 0, 0, 0, 100.0f, 50.0f});
        ASSERT_TRUE(button && std::holds_alternative<toolkit::PointerButtonEvent>(*button));
        const auto& b = std::get<toolkit::PointerButtonEvent>(*button);
        EXPECT_EQ(b.button, toolkit::PointerButton::Primary);
        EXPECT_EQ(b.pressed, type == 2);
        EXPECT_EQ(b.pos, (toolkit::Vec2{100.0f, 50.0f}));
    }
    EXPECT_FALSE(one({2, 3, 0, 0, 1.0f, 1.0f})) << "no fourth button";

    const auto key = one({6, 0, 2, 31, 0, 0});
    ASSERT_TRUE(key && std::holds_alternative<toolkit::KeyEvent>(*key));
    EXPECT_EQ(std::get<toolkit::KeyEvent>(*key).key, toolkit::Key::C);
    EXPECT_TRUE(std::get<toolkit::KeyEvent>(*key).pressed);
    EXPECT_TRUE(std::get<toolkit::KeyEvent>(*key).modifiers.ctrl);
    EXPECT_FALSE(std::get<toolkit::KeyEvent>(*key).modifiers.shift);
    for (std::uint32_t code : {0u, 36u}) EXPECT_FALSE(one({6, 0, 0, code, 0, 0})) << code;

    EXPECT_FALSE(one({8, 0, 0, 0xD800, 0, 0}));
    EXPECT_FALSE(one({8, 0, 0, 0x110000, 0, 0}));
    const auto emoji = one({8, 0, 0, 0x1F3B8, 0, 0});
    ASSERT_TRUE(emoji && std::holds_alternative<toolkit::TextEvent>(*emoji));
    EXPECT_EQ(std::get<toolkit::TextEvent>(*emoji).text, "\xF0\x9F\x8E\xB8");

    // A skipped record still sets the modifiers: shift and command here.
    EXPECT_FALSE(one({99, 0, 9, 0, 0, 0}));
    EXPECT_TRUE(state.modifiers.shift && state.modifiers.command && !state.modifiers.ctrl && !state.modifiers.mac_cmd);

    const struct {
        std::uint32_t argument;
        std::uint32_t pending;
    } languages[] = {{5, 5}, {0, 0}, {11, 0}, {9, 9}};
    for (const auto& l : languages) {
        EXPECT_FALSE(one({12, l.argument, 0, 0, 0, 0}));
        EXPECT_EQ(state.pending_language, l.pending) << l.argument;
    }
}

TEST(SurfaceInput, CursorKinds) {
    using toolkit::CursorIcon;
    const struct {
        CursorIcon icon;
        std::uint32_t kind;
    } cases[] = {
        {CursorIcon::Default, 0},        {CursorIcon::PointingHand, 1},     {CursorIcon::Text, 2},
        {CursorIcon::ResizeVertical, 3}, {CursorIcon::ResizeNorth, 3},      {CursorIcon::ResizeSouth, 3},
        {CursorIcon::ResizeHorizontal, 4}, {CursorIcon::ResizeEast, 4},     {CursorIcon::ResizeWest, 4},
        {CursorIcon::Grab, 5},           {CursorIcon::Grabbing, 6},         {CursorIcon::ResizeNwSe, 0},
        {CursorIcon::ResizeNorthEast, 0}, {CursorIcon::Crosshair, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(surface_cursor_kind(c.icon), c.kind) << static_cast<int>(c.icon);
}

TEST(FrameTiming, WaitRule) {
    const struct {
        bool drew;
        FrameDuration since_start;
        std::optional<FrameDuration> until_deadline;
        std::uint32_t wait;
    } cases[] = {
        {true, 4ms, std::nullopt, 12},    // the rest of the frame budget
        {true, 20ms, std::nullopt, 0},    // over budget: straight on
        {true, 4ms, 0ns, 12},             // an animation: the budget
        {true, 4ms, 300ms, 25},           // a later repaint: at most 25 ms
        {true, 4ms, 20ms, 20},            // longer than the budget
        {false, 1ms, std::nullopt, 25},   // idle polls every 25 ms
        {false, 1ms, 7ms, 7},             // until the deadline
        {false, 1ms, -3ms, 0},            // a passed deadline: straight on
        {false, 1ms, 500us, 1},           // a part of a millisecond waits one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(surface_wait_milliseconds(c.drew, c.since_start, c.until_deadline), c.wait)
            << c.drew << " " << c.since_start.count();
    }
    const FrameInstant now{};
    EXPECT_FALSE(repaint_deadline_after(now, earliest_repaint_delay(toolkit::kNoRepaint)));
    EXPECT_EQ(repaint_deadline_after(now, earliest_repaint_delay(300ms)), now + 300ms);
    EXPECT_FALSE(repaint_deadline_after(FrameInstant::max() - 1s, 2s)) << "an overflowing deadline is none";
}

// ---- the render thread -----------------------------------------------------------------------------------------

class FrameSurfaceTest : public ::testing::Test {
protected:
    // The studio's preset library lives below the data folder.
    testing::ScopedDataHome data_home_{"veltrane-frame-surface"};

    void TearDown() override { surface_.reset(); }

    void open(PhysicalSize size = {1080, 680}, float scale = 1.0f) {
        EditorAppOptions options;
        options.studio_settings.preferred_languages = [] { return std::vector<std::string>{"en"}; };
        std::unique_ptr<EditorApp> app = build_editor_app(sink_, options);
        ASSERT_TRUE(app);
        surface_ = open_frame_surface_editor(std::move(app), host_.descriptor(), size, scale, host_.clock());
        ASSERT_TRUE(surface_);
    }

    void settle() { ASSERT_TRUE(host_.until_idle()); }

    std::size_t presents() {
        std::lock_guard lock(host_.mutex);
        return host_.presents.size();
    }

    test_host::FrameSurfaceHost host_;
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    std::shared_ptr<HostEditSink> sink_ = std::make_shared<HostEditSink>(session_, create_host_link());
    std::unique_ptr<EditorSurface> surface_;
};

TEST_F(FrameSurfaceTest, IdleHostSeesTheFirstFrameThenOnlyPolls) {
    open();
    settle();
    EXPECT_TRUE(test_support::has_thread_named("lumbra-editor"));
    {
        std::lock_guard lock(host_.mutex);
        ASSERT_FALSE(host_.presents.empty());
        EXPECT_EQ(host_.presents.front().width, 1080u);
        EXPECT_EQ(host_.presents.front().height, 680u);
        EXPECT_EQ(host_.presents.front().iteration, 0u) << "presented before the first wait";
        for (const auto& p : host_.presents) EXPECT_TRUE(p.opaque);
        ASSERT_FALSE(host_.cursors.empty());
        EXPECT_EQ(host_.cursors.front().presents_before, 1u) << "the first frame reports its cursor";
        EXPECT_LT(host_.cursors.size(), host_.presents.size() + 1);
        EXPECT_EQ(host_.foreign_thread_calls, 0) << "every callback on the render thread";
        EXPECT_NE(host_.callback_thread, std::this_thread::get_id());
    }
    const std::size_t before = presents();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(presents(), before) << "no frame without a reason";

    surface_->close();
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor")) << "close returns after the thread ended";
    EXPECT_EQ(session_->editor_byte.load(), 0) << "the app ended with the thread";
}

TEST_F(FrameSurfaceTest, InputAndCommandsForceFramesOfTheirSize) {
    open();
    settle();
    std::size_t before = presents();
    host_.script({{1, 0, 0, 0, 100.0f, 50.0f}});
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; })) << "input draws a frame";

    settle();
    before = presents();
    resize_editor_window(*surface_, {WindowCommand::Kind::resize, 1000, 700});
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; }));
    {
        std::lock_guard lock(host_.mutex);
        EXPECT_EQ(host_.presents[before].width, 1000u);
        EXPECT_EQ(host_.presents[before].height, 700u);
        EXPECT_TRUE(host_.presents[before].opaque);
    }

    // A host that claims more records than it has room for counts as 64: read no further than the buffer.
    settle();
    before = presents();
    {
        std::lock_guard lock(host_.mutex);
        host_.claimed_count = 1000;
        host_.scripted.push_back(std::vector<SurfaceEvent>(kSurfaceEventCapacity, SurfaceEvent{1, 0, 0, 0, 10.0f, 10.0f}));
    }
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; }));
}

// A language record forces a frame, and that very frame is drawn in the language; 0 and 11 bring English back,
// the same frame as at the start.
TEST_F(FrameSurfaceTest, HostLanguageShowsOnTheFrameItForces) {
    open();
    settle();
    const std::uint64_t english = [&] {
        std::lock_guard lock(host_.mutex);
        return host_.presents.back().digest;
    }();
    const struct {
        std::uint32_t argument;
        bool english;
    } cases[] = {{5, false}, {0, true}, {5, false}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        settle();
        const std::size_t before = presents();
        const std::size_t waits_before = [&] {
            std::lock_guard lock(host_.mutex);
            return host_.waits.size();
        }();
        host_.script({{kLanguage, c.argument, 0, 0, 0.0f, 0.0f}});
        ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; }));
        std::lock_guard lock(host_.mutex);
        const auto& forced = host_.presents[before];
        EXPECT_LE(forced.iteration, waits_before + 1) << "drawn on the poll that read the record";
        EXPECT_EQ(forced.digest == english, c.english);
    }
}

// Resting on a control animates its hover, a frame every 16 ms of the host's clock; its hover text is a
// repaint asked for later, which the thread waits for in steps of at most 25 ms and draws once it is due.
TEST_F(FrameSurfaceTest, HoverAnimatesEachFrameAndTheHoverTextComesAfterItsDelay) {
    open();
    settle();
    const std::size_t first = presents();
    host_.script({{kPointerMoved, 0, 0, 0, kStudioHoverTextPoint.x, kStudioHoverTextPoint.y}});
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > first; }));
    // Idle for longer than the hover text's delay, so the settling cannot end while it is still waited for.
    ASSERT_TRUE(host_.until_idle(2 * kHoverTextDelay / 25ms));

    std::lock_guard lock(host_.mutex);
    const auto& p = host_.presents;
    ASSERT_GE(p.size(), first + 4);
    // The hover's animation: a frame every frame budget from the move on.
    std::size_t next = first + 1;
    while (next < p.size() && p[next].at - p[next - 1].at == 16ms) ++next;
    EXPECT_GE(next - first, 4u) << "the hover animates at the frame budget";
    // Then no frame until the hover text is due, the thread waiting in steps of at most 25 ms.
    while (next < p.size() && p[next].at - p[next - 1].at <= 25ms) ++next;
    ASSERT_LT(next, p.size()) << "the hover text is drawn";
    EXPECT_GE(p[next].at - p[first].at, kHoverTextDelay);
    EXPECT_LT(p[next].at - p[first].at, kHoverTextDelay + 25ms);
    EXPECT_GE(p[next].iteration - p[next - 1].iteration, 10u) << "polls while it waited";
    for (std::size_t i = p[first].iteration; i < host_.waits.size(); ++i) EXPECT_LE(host_.waits[i], 25u) << i;
}

// The view's close stops the render thread while it is inside the host's present: close returns only once the
// callback has returned and the thread ended.
TEST_F(FrameSurfaceTest, CloseWaitsForTheHostCallbackInProgress) {
    std::promise<void> entered;
    std::future<void> inside_present = entered.get_future();
    std::promise<void> let_go;
    std::atomic<bool> hold{false};
    host_.during_present = [&, let_go_future = let_go.get_future().share()] {
        if (!hold.exchange(false)) return;
        entered.set_value();
        let_go_future.wait();
    };
    open();
    settle();
    hold = true;
    host_.script({{kPointerMoved, 0, 0, 0, 10.0f, 10.0f}});
    inside_present.wait();

    std::future<void> closing = std::async(std::launch::async, [&] { surface_->close(); });
    EXPECT_EQ(closing.wait_for(50ms), std::future_status::timeout) << "close waits for the callback";
    let_go.set_value();
    closing.get();
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor"));
    EXPECT_EQ(session_->editor_byte.load(), 0) << "the app ended with the thread";
}

TEST_F(FrameSurfaceTest, RefusesSizesItCannotDraw) {
    EditorAppOptions options;
    for (PhysicalSize size : {PhysicalSize{0, 10}, PhysicalSize{8193, 10}, PhysicalSize{8192, 2049}}) {
        EXPECT_FALSE(open_frame_surface_editor(build_editor_app(sink_, options), host_.descriptor(), size, 1.0f));
        EXPECT_EQ(session_->editor_byte.load(), 0) << "the app was dropped";
    }
    EXPECT_FALSE(open_frame_surface_editor(build_editor_app(sink_, options), host_.descriptor(), {100, 100},
                                           std::nanf("")));
}

// The view opens and closes the surface as a host attaches and removes it.
TEST_F(FrameSurfaceTest, ViewAttachesOneSurfaceAtATime) {
    PluginComponent* component = build_plugin_component();
    vst3::IPlugView* first = component->createView("editor");
    vst3::IPlugView* second = component->createView("editor");
    FrameSurfaceDescriptor descriptor = host_.descriptor();
    const std::size_t threads_before = test_support::process_thread_count();

    EXPECT_EQ(first->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultOk);
    EXPECT_EQ(first->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse);
    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse) << "one editor per instance";
    EXPECT_EQ(first->attached(&descriptor, "X11EmbedWindowID"), vst3::kResultFalse);
    ASSERT_TRUE(host_.until([&] { return !host_.presents.empty(); }));
    EXPECT_EQ(first->removed(), vst3::kResultOk);
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor"));

    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultOk);
    EXPECT_EQ(component->terminate(), vst3::kResultOk) << "closes the open surface";
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor"));
    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(second->release(), 0u);
    component->release();
    EXPECT_LE(test_support::process_thread_count(), threads_before);
}

}  // namespace
}  // namespace veltrane::plugin
