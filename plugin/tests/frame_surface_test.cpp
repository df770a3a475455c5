// The frame-surface editor: input records, the wait rule, and the render thread against a scripted host whose
// wait callback moves a clock of its own, so the timing runs without sleeping on the plug-in's side.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin/component/plugin_component.h"
#include "plugin/editor/editor_app.h"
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

std::vector<std::string> thread_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::FILE* file = std::fopen((entry.path() / "comm").c_str(), "r");
        if (file == nullptr) continue;
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, file) != nullptr) {
            std::string name(buffer);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        std::fclose(file);
    }
    return names;
}

bool has_thread(const std::string& name) {
    const std::vector<std::string> names = thread_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A frame-surface host that records every call, answers scripted records and moves its clock in wait.
struct ScriptedHost {
    struct Present {
        std::uint32_t width;
        std::uint32_t height;
        bool opaque;
        std::size_t iteration;
    };

    static void present(std::uint64_t context, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
        auto& host = *reinterpret_cast<ScriptedHost*>(context);
        host.note_thread();
        bool opaque = true;
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) opaque = opaque && pixels[i * 4 + 3] == 255;
        std::lock_guard lock(host.mutex);
        host.presents.push_back({width, height, opaque, host.waits.size()});
    }
    static std::uint32_t read_events(std::uint64_t context, SurfaceEvent* records, std::uint32_t capacity) {
        auto& host = *reinterpret_cast<ScriptedHost*>(context);
        host.note_thread();
        std::lock_guard lock(host.mutex);
        if (host.script.empty()) return 0;
        const std::vector<SurfaceEvent> next = std::move(host.script.front());
        host.script.pop_front();
        for (std::size_t i = 0; i < next.size() && i < capacity; ++i) records[i] = next[i];
        return host.claimed_count != 0 ? host.claimed_count : static_cast<std::uint32_t>(next.size());
    }
    static bool wait(std::uint64_t context, std::uint32_t milliseconds) {
        auto& host = *reinterpret_cast<ScriptedHost*>(context);
        host.note_thread();
        {
            std::lock_guard lock(host.mutex);
            host.waits.push_back(milliseconds);
            host.now += std::chrono::milliseconds(milliseconds);
        }
        // The studio's workers answer in real time; give them a moment.
        std::this_thread::sleep_for(200us);
        return true;
    }
    static void set_cursor(std::uint64_t context, std::uint32_t kind) {
        auto& host = *reinterpret_cast<ScriptedHost*>(context);
        host.note_thread();
        std::lock_guard lock(host.mutex);
        host.cursors.push_back({kind, host.presents.size()});
    }

    void note_thread() {
        std::lock_guard lock(mutex);
        if (callback_thread == std::thread::id{}) callback_thread = std::this_thread::get_id();
        if (callback_thread != std::this_thread::get_id()) foreign_thread_calls++;
    }

    FrameSurfaceDescriptor descriptor() {
        return {1, sizeof(FrameSurfaceDescriptor), reinterpret_cast<std::uint64_t>(this), present, read_events, wait,
                set_cursor};
    }
    FrameClock clock() {
        return [this] {
            std::lock_guard lock(mutex);
            return now;
        };
    }

    // Waits (in real time) until `done` holds under the lock, at most 20 s.
    template <typename Done>
    bool until(Done done) {
        for (int i = 0; i < 20000; ++i) {
            {
                std::lock_guard lock(mutex);
                if (done()) return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::mutex mutex;
    FrameInstant now{};
    std::deque<std::vector<SurfaceEvent>> script;
    std::uint32_t claimed_count = 0;
    std::vector<Present> presents;
    std::vector<std::uint32_t> waits;
    std::vector<std::pair<std::uint32_t, std::size_t>> cursors;  // kind, presents before it
    std::thread::id callback_thread;
    int foreign_thread_calls = 0;
};

class FrameSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("XDG_DATA_HOME");
        saved_data_home_ = saved ? std::optional<std::string>(saved) : std::nullopt;
        data_home_ = std::filesystem::temp_directory_path() / ("veltrane-frame-surface-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_home_);
        ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    }
    void TearDown() override {
        surface_.reset();
        if (saved_data_home_) ::setenv("XDG_DATA_HOME", saved_data_home_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(data_home_);
    }

    void open(PhysicalSize size = {1080, 680}, float scale = 1.0f) {
        EditorAppOptions options;
        options.studio_settings.preferred_languages = [] { return std::vector<std::string>{"en"}; };
        std::unique_ptr<EditorApp> app = build_editor_app(sink_, options);
        ASSERT_TRUE(app);
        surface_ = open_frame_surface_editor(std::move(app), host_.descriptor(), size, scale, host_.clock());
        ASSERT_TRUE(surface_);
    }

    // Until the editor idles: the last 12 iterations polled every 25 ms without drawing.
    void settle() {
        ASSERT_TRUE(host_.until([&] {
            const std::size_t n = host_.waits.size();
            if (n < 12) return false;
            for (std::size_t i = n - 12; i < n; ++i) {
                if (host_.waits[i] != 25) return false;
            }
            return host_.presents.empty() || host_.presents.back().iteration + 12 <= n;
        }));
    }

    std::size_t presents() {
        std::lock_guard lock(host_.mutex);
        return host_.presents.size();
    }

    std::optional<std::string> saved_data_home_;
    std::filesystem::path data_home_;
    ScriptedHost host_;
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    std::shared_ptr<HostEditSink> sink_ = std::make_shared<HostEditSink>(session_, create_host_link());
    std::unique_ptr<EditorSurface> surface_;
};

TEST_F(FrameSurfaceTest, IdleHostSeesTheFirstFrameThenOnlyPolls) {
    open();
    settle();
    EXPECT_TRUE(has_thread("lumbra-editor"));
    {
        std::lock_guard lock(host_.mutex);
        ASSERT_FALSE(host_.presents.empty());
        EXPECT_EQ(host_.presents.front().width, 1080u);
        EXPECT_EQ(host_.presents.front().height, 680u);
        EXPECT_EQ(host_.presents.front().iteration, 0u) << "presented before the first wait";
        for (const auto& p : host_.presents) EXPECT_TRUE(p.opaque);
        ASSERT_FALSE(host_.cursors.empty());
        EXPECT_EQ(host_.cursors.front().second, 1u) << "the first frame reports its cursor";
        EXPECT_LT(host_.cursors.size(), host_.presents.size() + 1);
        EXPECT_EQ(host_.foreign_thread_calls, 0) << "every callback on the render thread";
        EXPECT_NE(host_.callback_thread, std::this_thread::get_id());
    }
    const std::size_t before = presents();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(presents(), before) << "no frame without a reason";

    surface_->close();
    EXPECT_FALSE(has_thread("lumbra-editor")) << "close returns after the thread ended";
    EXPECT_EQ(session_->editor_byte.load(), 0) << "the app ended with the thread";
}

TEST_F(FrameSurfaceTest, InputAndCommandsForceFramesOfTheirSize) {
    open();
    settle();
    std::size_t before = presents();
    {
        std::lock_guard lock(host_.mutex);
        host_.script.push_back({{1, 0, 0, 0, 100.0f, 50.0f}});
    }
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

    settle();
    before = presents();
    {
        std::lock_guard lock(host_.mutex);
        host_.script.push_back({{12, 5, 0, 0, 0, 0}});
    }
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; })) << "a language forces a frame";

    // A host that claims more records than it has room for counts as 64: read no further than the buffer.
    settle();
    before = presents();
    {
        std::lock_guard lock(host_.mutex);
        host_.claimed_count = 1000;
        host_.script.push_back(std::vector<SurfaceEvent>(kSurfaceEventCapacity, SurfaceEvent{1, 0, 0, 0, 10.0f, 10.0f}));
    }
    ASSERT_TRUE(host_.until([&] { return host_.presents.size() > before; }));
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
    const std::size_t threads_before = thread_names().size();

    EXPECT_EQ(first->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultOk);
    EXPECT_EQ(first->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse);
    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse) << "one editor per instance";
    EXPECT_EQ(first->attached(&descriptor, "HWND"), vst3::kResultFalse);
    ASSERT_TRUE(host_.until([&] { return !host_.presents.empty(); }));
    EXPECT_EQ(first->removed(), vst3::kResultOk);
    EXPECT_FALSE(has_thread("lumbra-editor"));

    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultOk);
    EXPECT_EQ(component->terminate(), vst3::kResultOk) << "closes the open surface";
    EXPECT_FALSE(has_thread("lumbra-editor"));
    EXPECT_EQ(second->attached(&descriptor, "OstrelFrameSurface"), vst3::kResultFalse);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(second->release(), 0u);
    component->release();
    EXPECT_LE(thread_names().size(), threads_before);
}

}  // namespace
}  // namespace veltrane::plugin
