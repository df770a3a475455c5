// The editor's X11 child window on a real display (CTest runs these under Xvfb; without a display they are
// skipped): a host window with a run loop that fires timers and watches descriptors, as a Linux host does.
// What the server shows is read back with XGetImage, input is made with XTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "plugin/component/plugin_component.h"
#include "plugin/component/plugin_session.h"
#include "plugin/editor/editor_app.h"
#include "plugin/editor/link_opener.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/host_link.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/x11_test_host.h"
#include "plugin/tests/processing_fixture.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/tests/studio_points.h"
#include "plugin/view/child_window_editor.h"
#include "plugin/view/frame_driver.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin {
namespace {

using namespace std::chrono_literals;
using test_host::HostDisplay;
using Window = test_host::XWindow;

constexpr unsigned long kKeysymA = 0x61;
constexpr unsigned long kKeysymControlL = 0xffe3;
constexpr unsigned long kKeysymTab = 0xff09;
constexpr unsigned long kKeysymKpMultiply = 0xffaa;

template <typename T>
std::vector<T> events_of_type(const std::vector<toolkit::Event>& events) {
    std::vector<T> found;
    for (const toolkit::Event& event : events) {
        if (const T* typed = std::get_if<T>(&event)) found.push_back(*typed);
    }
    return found;
}

class DisplayEditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = HostDisplay::open();
        if (!display_) GTEST_SKIP() << "no display";
        sink_->set_direct(true);
        options_.studio_settings.preferred_languages = [] { return std::vector<std::string>{"en"}; };
    }
    void TearDown() override {
        if (display_) {
            EXPECT_EQ(display_->errors(), std::vector<std::string>{}) << "an X error reached the process's handler";
        }
    }

    std::unique_ptr<ChildWindowSurface> open(Window parent, PhysicalSize size, bool shared_memory = true,
                                             std::shared_ptr<HostEditSink> sink = nullptr) {
        std::unique_ptr<EditorApp> app = build_editor_app(sink ? sink : sink_, options_);
        return open_editor_window(std::move(app), ComRef<vst3::IRunLoop>::share(&run_loop_),
                                  static_cast<std::uint32_t>(parent), size, 1.0f, ChildWindowOptions{shared_memory});
    }

    static std::uint64_t passes(ChildWindowSurface& surface) {
        auto driver = surface.driver()->lock();
        return (*driver)->ctx->cumulative_pass_number();
    }

    // Runs the host until the editors drew nothing for `quiet_ticks` ticks in a row, for up to 30 seconds.
    void settle(std::initializer_list<ChildWindowSurface*> surfaces, int quiet_ticks = 20) {
        auto all_passes = [&] {
            std::uint64_t sum = 0;
            for (ChildWindowSurface* surface : surfaces) sum += passes(*surface);
            return sum;
        };
        std::uint64_t last = all_passes();
        int quiet = 0;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (quiet < quiet_ticks && std::chrono::steady_clock::now() < deadline) {
            const std::uint64_t ticks = run_loop_.ticks();
            run_loop_.run_for(1000ms, [&] { return run_loop_.ticks() != ticks; });
            const std::uint64_t now = all_passes();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        ASSERT_EQ(quiet, quiet_ticks) << "the editor never idled";
    }

    // Runs the host until `condition` holds, for up to ten seconds (a busy machine's ticks come late).
    bool run_until(const std::function<bool()>& condition) {
        if (condition()) return true;
        run_loop_.run_for(10s, condition);
        return condition();
    }

    // Whether the child's pixels on the server equal the window's last frame in red, green and blue.
    bool screen_shows_last_frame(ChildWindowSurface& surface) {
        auto window = surface.window()->lock();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::vector<std::uint32_t> shown = display_->read_pixels((*window)->window_id(), width, height);
        const std::span<const std::uint32_t> frame = (*window)->last_frame();
        if (shown.size() != frame.size()) return false;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if ((frame[i] & 0xffffffu) != shown[i]) return false;
        }
        return true;
    }

    // The child's pixels on the server equal the window's last frame in red, green and blue.
    void expect_screen_shows_last_frame(ChildWindowSurface& surface) {
        auto window = surface.window()->lock();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::vector<std::uint32_t> shown = display_->read_pixels((*window)->window_id(), width, height);
        const std::span<const std::uint32_t> frame = (*window)->last_frame();
        ASSERT_EQ(shown.size(), frame.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frame.size(); ++i) differing += (frame[i] & 0xffffffu) != shown[i];
        EXPECT_EQ(differing, 0u) << "of " << frame.size() << " pixels";
    }

    void write_png(Window window, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(VELTRANE_BINARY_DIR) / "screenshots/editor";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(display_->write_png(window, folder / name));
    }

    std::unique_ptr<HostDisplay> display_;
    test_host::HostRunLoop run_loop_;
    testing::ScopedDataHome data_home_{"veltrane-editor-window"};
    std::shared_ptr<HostLink> link_ = create_host_link();
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    std::shared_ptr<HostEditSink> sink_ = std::make_shared<HostEditSink>(session_, link_);
    EditorAppOptions options_;
};

// Two editors of two instances in one process, one putting frames through MIT-SHM (when the server offers
// it) and one with plain PutImage, each in its own host window.
TEST_F(DisplayEditorWindow, EachEditorShowsItsLastFrameWithSharedMemoryAndWithPutImage) {
    const Window first_host = display_->make_top_level(1080, 680, "Veltrane editor (MIT-SHM)");
    // The second host window covers most of the first: an editor that cannot be seen at all draws nothing.
    const Window second_host = display_->make_top_level(1000, 600, "Veltrane editor (PutImage)");
    auto second_session = std::make_shared<PluginSession>();
    auto second_sink = std::make_shared<HostEditSink>(second_session, link_);
    second_sink->set_direct(true);
    std::unique_ptr<ChildWindowSurface> shared = open(first_host, {1080, 680}, true);
    std::unique_ptr<ChildWindowSurface> plain = open(second_host, {1000, 600}, false, second_sink);
    ASSERT_TRUE(shared && plain);
    EXPECT_EQ(run_loop_.timer_count(), 2u);
    EXPECT_EQ(run_loop_.handler_count(), 2u);
    settle({shared.get(), plain.get()});

    {
        auto window = shared->window()->lock();
        EXPECT_EQ((*window)->uses_shared_memory(), display_->has_extension("MIT-SHM"));
        EXPECT_EQ(display_->first_child(first_host), (*window)->window_id());
        EXPECT_EQ((*window)->last_frame().size(), 1080u * 680u);
    }
    EXPECT_FALSE((*plain->window()->lock())->uses_shared_memory());
    // The second host window covers part of the first; raising the first exposes its editor, which shows its kept
    // frame again without a new UI pass.
    expect_screen_shows_last_frame(*plain);
    const std::uint64_t passes_before = passes(*shared);
    display_->raise(first_host);
    EXPECT_TRUE(run_until([&] { return screen_shows_last_frame(*shared); }));
    EXPECT_EQ(passes(*shared), passes_before);
    expect_screen_shows_last_frame(*shared);
    write_png(first_host, "x11-editor-en-1.png");

    shared.reset();
    plain.reset();
    EXPECT_EQ(run_loop_.timer_count(), 0u) << "teardown unregisters the timer";
    EXPECT_EQ(run_loop_.handler_count(), 0u) << "and the event handler";
    EXPECT_EQ(run_loop_.held(), 0);
    display_->destroy(first_host);
    display_->destroy(second_host);
}

TEST_F(DisplayEditorWindow, TheWindowIsBlackBeforeTheFirstFrame) {
    const Window host = display_->make_top_level(400, 300, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(host, {400, 300});
    ASSERT_TRUE(surface);
    // Only the window's events are read (the Expose of its mapping), no tick runs.
    bool black = false;
    for (int i = 0; i < 200 && !black; ++i) {
        ASSERT_TRUE(drain_window_events(**surface->window()->lock()));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::vector<std::uint32_t> shown = display_->read_pixels(host, width, height);
        black = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](std::uint32_t p) { return p == 0; });
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(black);
    EXPECT_EQ(passes(*surface), 0u);
}

TEST_F(DisplayEditorWindow, PointerKeysAndWheelReachTheUi) {
    const Window host = display_->make_top_level(1080, 680, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(host, {1080, 680});
    ASSERT_TRUE(surface);
    settle({surface.get()});
    // What each frame's input held once the UI had it (a widget may have consumed a key press from the
    // event list; the key's state stays).
    std::vector<toolkit::Event> seen;
    bool a_held = false;
    run_loop_.after_tick = [&] {
        auto driver = surface->driver()->lock();
        const toolkit::InputState& input = (*driver)->ctx->input();
        seen.insert(seen.end(), input.events().begin(), input.events().end());
        a_held = a_held || input.key_down(toolkit::Key::A);
    };
    const std::uint64_t idle_passes = passes(*surface);
    run_loop_.run_for(200ms);
    EXPECT_EQ(passes(*surface), idle_passes) << "an idle editor draws nothing";

    const auto [root_x, root_y] = display_->origin(host);
    // Moves the pointer and runs until the editor drew the frame that saw it.
    const auto at = [&](toolkit::Vec2 point) {
        const std::uint64_t before = passes(*surface);
        display_->fake_motion(root_x + static_cast<int>(point.x), root_y + static_cast<int>(point.y));
        run_until([&] { return passes(*surface) > before; });
    };
    // Moving draws one frame per tick that saw movement.
    for (int step = 0; step < 5; ++step) {
        const std::uint64_t before = passes(*surface);
        at({kStudioQuietPoint.x + 10.0f * static_cast<float>(step), kStudioQuietPoint.y});
        EXPECT_GE(passes(*surface), before + 1);
    }
    at(kStudioHoverTextPoint);
    // Each step in ticks of its own, the next sent once the editor has seen the last (a busy machine's ticks
    // come late): the toolkit's record of a frame's events is that of its last pass.
    const auto then_run_until = [&](const std::function<bool()>& seen_step) { run_loop_.run_for(3000ms, seen_step); };
    const auto buttons_seen = [&] { return events_of_type<toolkit::PointerButtonEvent>(seen).size(); };
    const auto key_released = [&] {
        const auto keys = events_of_type<toolkit::KeyEvent>(seen);
        return !keys.empty() && !keys.back().pressed;
    };
    display_->fake_button(1, true);
    then_run_until([&] { return buttons_seen() >= 1; });
    display_->fake_button(1, false);
    then_run_until([&] { return buttons_seen() >= 2; });
    display_->fake_key(kKeysymA, true);
    then_run_until([&] { return a_held; });
    display_->fake_key(kKeysymA, false);
    then_run_until(key_released);
    display_->fake_button(4, true);
    display_->fake_button(4, false);
    then_run_until([&] { return !events_of_type<toolkit::WheelEvent>(seen).empty(); });

    const auto buttons = events_of_type<toolkit::PointerButtonEvent>(seen);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].button, toolkit::PointerButton::Primary);
    EXPECT_TRUE(buttons[0].pressed);
    EXPECT_EQ(buttons[0].pos.x, kStudioHoverTextPoint.x);
    EXPECT_EQ(buttons[0].pos.y, kStudioHoverTextPoint.y);
    EXPECT_FALSE(buttons[1].pressed);
    const auto focus = events_of_type<toolkit::WindowFocusEvent>(seen);
    ASSERT_FALSE(focus.empty()) << "a click gives the window the input focus";
    EXPECT_TRUE(focus.back().focused);
    EXPECT_TRUE(a_held);
    const auto keys = events_of_type<toolkit::KeyEvent>(seen);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().key, toolkit::Key::A);
    EXPECT_FALSE(keys.back().pressed);
    const auto texts = events_of_type<toolkit::TextEvent>(seen);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "a");
    const auto wheels = events_of_type<toolkit::WheelEvent>(seen);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].delta.x, 0.0f);
    EXPECT_EQ(wheels[0].delta.y, 1.0f);
    EXPECT_EQ(wheels[0].unit, toolkit::WheelEvent::Unit::Line);
    run_loop_.after_tick = nullptr;
}

// The window's own translation, before any widget sees (and may consume) the events.
TEST_F(DisplayEditorWindow, XInputBecomesToolkitEventsByTheRules) {
    const Window host = display_->make_top_level(500, 400, "Veltrane editor");
    auto made = check_parent_window(static_cast<std::uint32_t>(host), 500, 400);
    ASSERT_TRUE(made);
    EditorWindow& window = *made.value();
    const auto [root_x, root_y] = display_->origin(host);
    // The window's input at scale 2, gathered until it holds what `complete` looks for (at most ten seconds:
    // the server's events reach the window's own connection a little later on a busy machine).
    using Events = std::vector<toolkit::Event>;
    const auto input = [&](const std::function<bool(const Events&)>& complete) {
        display_->sync();
        Events events;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            EXPECT_TRUE(drain_window_events(window));
            const toolkit::RawInput raw = collect_window_input(window, 2.0f).value();
            events.insert(events.end(), raw.events.begin(), raw.events.end());
            if (complete(events) || std::chrono::steady_clock::now() >= deadline) return events;
            std::this_thread::sleep_for(2ms);
        }
    };
    const auto has_pointer_at = [](const Events& events) {
        return !events_of_type<toolkit::PointerMovedEvent>(events).empty();
    };
    display_->fake_motion(root_x + 100, root_y + 60);
    (void)input(has_pointer_at);

    display_->fake_button(1, true);  // also gives the window the focus
    const Events click = input([](const Events& events) { return !events_of_type<toolkit::PointerButtonEvent>(events).empty(); });
    const auto pressed = events_of_type<toolkit::PointerButtonEvent>(click);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].pos.x, 50.0f) << "positions in points";
    EXPECT_EQ(pressed[0].pos.y, 30.0f);

    display_->fake_key(kKeysymControlL, true);
    display_->fake_key(kKeysymA, true);
    display_->sync();
    std::this_thread::sleep_for(900ms);  // held past the server's repeat delay: presses without releases
    display_->fake_key(kKeysymA, false);
    display_->fake_key(kKeysymControlL, false);
    display_->fake_key(kKeysymTab, true);
    display_->fake_key(kKeysymKpMultiply, true);
    display_->fake_key(kKeysymKpMultiply, false);
    display_->fake_key(kKeysymTab, false);
    display_->fake_button(7, true);
    display_->fake_button(7, false);
    display_->fake_button(1, false);
    // Complete once the last of them, the primary button's release, is in.
    const Events typed = input([](const Events& events) {
        const auto buttons = events_of_type<toolkit::PointerButtonEvent>(events);
        return std::any_of(buttons.begin(), buttons.end(), [](const toolkit::PointerButtonEvent& b) {
            return b.button == toolkit::PointerButton::Primary && !b.pressed;
        });
    });
    const auto keys = events_of_type<toolkit::KeyEvent>(typed);
    ASSERT_GE(keys.size(), 5u) << "A pressed, repeated and released, Tab twice, no key for KP_Multiply";
    const std::size_t a_events = keys.size() - 2;
    for (std::size_t i = 0; i < a_events; ++i) {
        EXPECT_EQ(keys[i].key, toolkit::Key::A);
        EXPECT_EQ(keys[i].pressed, i + 1 < a_events);
        EXPECT_EQ(keys[i].repeat, i > 0 && i + 1 < a_events) << i;
        EXPECT_TRUE(keys[i].modifiers.ctrl && keys[i].modifiers.command && !keys[i].modifiers.mac_cmd);
    }
    EXPECT_EQ(keys[a_events].key, toolkit::Key::Tab);
    const auto texts = events_of_type<toolkit::TextEvent>(typed);
    ASSERT_EQ(texts.size(), 1u) << "Ctrl+A and Tab give no text; the keypad's * does";
    EXPECT_EQ(texts[0].text, "*");
    const auto wheels = events_of_type<toolkit::WheelEvent>(typed);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].delta.x, -1.0f) << "a notch to the right";
    EXPECT_EQ(wheels[0].delta.y, 0.0f);

    // Holding the left button, then losing the focus: a release of the primary button and pointer gone.
    display_->fake_button(1, true);
    (void)input([](const Events& events) { return !events_of_type<toolkit::PointerButtonEvent>(events).empty(); });
    const Window other = display_->make_top_level(50, 50, "Another window");
    display_->focus(other);
    const Events lost = input([](const Events& events) {
        const auto focus = events_of_type<toolkit::WindowFocusEvent>(events);
        return !focus.empty() && !focus.back().focused && !events_of_type<toolkit::PointerGoneEvent>(events).empty();
    });
    const auto released = events_of_type<toolkit::PointerButtonEvent>(lost);
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released[0].button, toolkit::PointerButton::Primary);
    EXPECT_FALSE(released[0].pressed);
    EXPECT_FALSE(events_of_type<toolkit::PointerGoneEvent>(lost).empty());
    const auto focus = events_of_type<toolkit::WindowFocusEvent>(lost);
    ASSERT_FALSE(focus.empty());
    EXPECT_FALSE(focus.back().focused);
    display_->fake_button(1, false);
    display_->destroy(other);
    made = check_parent_window(static_cast<std::uint32_t>(host), 1, 1);  // drops the window
    display_->destroy(host);
}

// Help, About, then the sheet's "Website" link, clicked as a person does.
TEST_F(DisplayEditorWindow, ClickingAWebLinkOpensItOnce) {
    std::vector<std::string> launched;
    options_.launch_link = [&](const std::string& link) -> Result<void, LinkError> {
        launched.push_back(link);
        return {};
    };
    const Window host = display_->make_top_level(1080, 680, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(host, {1080, 680});
    ASSERT_TRUE(surface);
    settle({surface.get()});
    const auto [root_x, root_y] = display_->origin(host);
    // Each step once the editor has drawn everything the last one started (a menu's opening, a sheet's entrance).
    for (const toolkit::Vec2 point : {kStudioHelpMenu, kHelpAboutItem, kAboutWebsiteLink}) {
        display_->fake_motion(root_x + static_cast<int>(point.x), root_y + static_cast<int>(point.y));
        settle({surface.get()});
        display_->fake_button(1, true);
        display_->fake_button(1, false);
        settle({surface.get()});
    }
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_NE(launched[0].find("https://"), std::string::npos) << launched[0];
}

TEST_F(DisplayEditorWindow, AZeroSideKeepsTheClientSizeUntilARealSizeComes) {
    const Window host = display_->make_top_level(1300, 900, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(host, {1080, 680});
    ASSERT_TRUE(surface);
    settle({surface.get()});  // the first frames drawn and the mapping's events read
    Window child = 0;
    {
        auto window = surface->window()->lock();
        child = (*window)->window_id();
        ASSERT_TRUE(set_child_window_pos(**window, 0, 300));
    }
    // Until the server has taken the new size and its configure has reached the window.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    run_until([&] {
        return display_->size_of(child, width, height) && height == 300u &&
               (*surface->window()->lock())->client_height() == 300u;
    });
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(height, 300u);
    {
        auto window = surface->window()->lock();
        EXPECT_EQ((*window)->client_width(), 0u) << "the server's 1-pixel size is not taken";
        EXPECT_EQ((*window)->client_height(), 300u);
    }

    surface->apply({WindowCommand::Kind::resize, 1200, 800});
    run_until([&] { return (*surface->window()->lock())->last_frame().size() == 1200u * 800u; });
    settle({surface.get()});  // the new frame put on the server before it is read back
    {
        auto window = surface->window()->lock();
        EXPECT_EQ((*window)->last_frame().size(), 1200u * 800u);
    }
    expect_screen_shows_last_frame(*surface);
}

TEST_F(DisplayEditorWindow, WindowOperationsCheckSizeParentThreadAndPeriod) {
    const Window host = display_->make_top_level(300, 200, "Veltrane editor");
    const auto kind = [](const auto& result) { return result.ok() ? std::optional<WindowError::Kind>() : result.error().kind; };
    EXPECT_EQ(kind(check_parent_window(static_cast<std::uint32_t>(host), 8193, 10)), WindowError::Kind::invalid_size);
    EXPECT_EQ(kind(check_parent_window(static_cast<std::uint32_t>(host), 4097, 4097)), WindowError::Kind::invalid_size);
    EXPECT_EQ(kind(check_parent_window(0x7ffffff0u, 100, 100)), WindowError::Kind::invalid_parent_window);

    auto made = check_parent_window(static_cast<std::uint32_t>(host), 300, 200);
    ASSERT_TRUE(made);
    EditorWindow& window = *made.value();
    const std::vector<std::uint32_t> wrong(10, 0);
    const auto mismatch = invalidate_child_window(window, wrong, {});
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error().kind, WindowError::Kind::frame_size_mismatch);
    EXPECT_EQ(mismatch.error().expected_pixels, 60000u);

    std::optional<WindowError::Kind> elsewhere;
    std::thread([&] { elsewhere = kind(invalidate_child_window(window, std::vector<std::uint32_t>(60000), {})); }).join();
    EXPECT_EQ(elsewhere, WindowError::Kind::wrong_thread);
    EXPECT_TRUE(window.last_frame().empty());

    for (const auto& [period, accepted] : {std::pair{0ms, false}, {60001ms, false}, {1ms, true}, {60000ms, true}}) {
        const auto started =
            start_child_timer(window, ComRef<vst3::IRunLoop>::share(&run_loop_), period, [] {}, [] {});
        EXPECT_EQ(started.ok(), accepted) << period.count();
        if (!accepted) {
            EXPECT_EQ(started.error().text, "Invalid child timer period");
        }
    }
    EXPECT_EQ(run_loop_.timer_count(), 1u) << "a new timer replaces the running one";
    ASSERT_TRUE(stop_child_timer(window));
    EXPECT_EQ(run_loop_.timer_count(), 0u);
    EXPECT_EQ(run_loop_.handler_count(), 0u);
    made = check_parent_window(static_cast<std::uint32_t>(host), 300, 200);  // drops the first window
    display_->destroy(host);
}

// Frames handed to the window with the areas where they changed, through MIT-SHM and through PutImage: only
// those areas are put, unless the screen may hold something else than the kept frame (no frame yet, hidden,
// resized, exposed); after every step the screen shows the frame handed over.
TEST_F(DisplayEditorWindow, OnlyTheChangedAreasArePutUnlessTheScreenMayHoldAnotherPicture) {
    using raster::PixelArea;
    using Areas = std::vector<PixelArea>;
    for (const bool shared_memory : {true, false}) {
        SCOPED_TRACE(shared_memory ? "MIT-SHM" : "PutImage");
        const Window host = display_->make_top_level(300, 200, "Veltrane editor");
        auto made = check_parent_window(static_cast<std::uint32_t>(host), 300, 200, {shared_memory});
        ASSERT_TRUE(made);
        EditorWindow& window = *made.value();
        EXPECT_EQ(window.uses_shared_memory(), shared_memory && display_->has_extension("MIT-SHM"));
        const auto seen = [&] {
            (void)drain_window_events(window);
            const auto result = child_window_seen(window);
            return result && result.value();
        };
        ASSERT_TRUE(run_until(seen));
        std::uint32_t width = 300;
        std::uint32_t height = 200;
        std::vector<std::uint32_t> frame(std::size_t{width} * height, 0xff203040u);
        std::uint32_t shade = 0;
        const auto paint = [&](const PixelArea& area) {
            shade += 0x00100804u;
            for (std::uint64_t y = area.y0; y < std::min<std::uint64_t>(area.y1, height); ++y) {
                for (std::uint64_t x = area.x0; x < std::min<std::uint64_t>(area.x1, width); ++x) {
                    frame[y * width + x] = 0xff000000u | shade;
                }
            }
        };
        const auto screen_shows_frame = [&] {
            std::uint32_t shown_width = 0;
            std::uint32_t shown_height = 0;
            const std::vector<std::uint32_t> shown = display_->read_pixels(window.window_id(), shown_width, shown_height);
            if (shown.size() != frame.size()) return false;
            for (std::size_t i = 0; i < frame.size(); ++i) {
                if ((frame[i] & 0xffffffu) != shown[i]) return false;
            }
            return true;
        };
        const PixelArea small{40, 30, 90, 50};
        // Shown again, a frame comes before the window has read the events of its showing.
        const auto hide_and_show = [&] {
            display_->set_mapped(host, false);
            ASSERT_TRUE(run_until([&] { return !seen(); }));
            display_->set_mapped(host, true);
            display_->sync();
        };
        const auto cover_and_uncover = [&] {
            const Window cover = display_->make_top_level(400, 300, "cover");
            ASSERT_TRUE(run_until([&] { return !seen(); }));
            display_->destroy(cover);
            display_->sync();
        };
        // The exposures the showing brought put the kept frame again.
        const auto exposures_read = [&] {
            ASSERT_TRUE(run_until([&] {
                return seen() && Areas(window.last_put_areas().begin(), window.last_put_areas().end()) ==
                                     Areas{{0, 0, width, height}};
            }));
        };
        const auto resize = [&] {
            width = 250;
            height = 180;
            ASSERT_TRUE(set_child_window_pos(window, width, height));
            frame.assign(std::size_t{width} * height, 0xff405060u);
        };
        const struct Step {
            const char* what;
            std::function<void()> before;
            Areas told;
            Areas put;
        } steps[] = {
            {"first frame", {}, {small}, {{0, 0, 300, 200}}},
            {"a small change", {}, {small}, {small}},
            {"two areas, one reaching past the frame", {}, {{250, 0, 400, 10}, {0, 190, 300, 200}},
             {{250, 0, 300, 10}, {0, 190, 300, 200}}},
            {"nothing changed", {}, {}, {}},
            {"hidden and shown again", hide_and_show, {small}, {{0, 0, 300, 200}}},
            {"before the showing's events are read", {}, {small}, {small}},
            {"exposed", exposures_read, {small}, {small}},
            {"covered and uncovered", cover_and_uncover, {small}, {{0, 0, 300, 200}}},
            {"before the uncovering's events are read", {}, {small}, {small}},
            {"exposed", exposures_read, {small}, {small}},
            {"resized", resize, {small}, {{0, 0, 250, 180}}},
            {"after it", {}, {small}, {small}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.before) step.before();
            for (const PixelArea& area : step.told) paint(area);
            ASSERT_TRUE(invalidate_child_window(window, frame, step.told));
            EXPECT_EQ(Areas(window.last_put_areas().begin(), window.last_put_areas().end()), step.put);
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), window.last_frame().begin(), window.last_frame().end()));
            EXPECT_TRUE(run_until(screen_shows_frame));
        }
        made = check_parent_window(static_cast<std::uint32_t>(host), 1, 1);  // drops the window
        display_->destroy(host);
    }
}

TEST_F(DisplayEditorWindow, ATickFindingALockHeldFurtherUpIsSkipped) {
    const Window host = display_->make_top_level(600, 400, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(host, {600, 400});
    ASSERT_TRUE(surface);
    {
        auto held = surface->driver()->lock();
        step_editor_frame(surface->window(), surface->driver());
        EXPECT_FALSE((*held)->started);
    }
    {
        auto held = surface->window()->lock();
        step_editor_frame(surface->window(), surface->driver());
    }
    EXPECT_EQ(passes(*surface), 0u);
    step_editor_frame(surface->window(), surface->driver());
    EXPECT_GT(passes(*surface), 0u) << "the first free tick draws without input";
}

// A host that processes a 16 ms block of one instance after every tick of its run loop, as a host's audio
// thread does beside its UI thread, with the transport and the input in the test's hands.
class ProcessingHost {
public:
    explicit ProcessingHost(test_host::HostRunLoop& run_loop) : run_loop_(run_loop) {
        testing::start_processing(*component_, *component_, 48000, kTickFrames);
        run_loop_.after_tick = [this] { process(); };
    }
    ~ProcessingHost() { run_loop_.after_tick = nullptr; }

    const std::shared_ptr<PluginSession>& session() const { return component_->session(); }
    void process() {
        if (signal) {
            buffers_.fill_input(kTickFrames, position_);
        } else {
            buffers_.silence_input(kTickFrames);
        }
        buffers_.transport(playing);
        buffers_.data.numSamples = kTickFrames;
        static_cast<vst3::IAudioProcessor&>(*component_).process(buffers_.data);
        position_ += kTickFrames;
    }

    bool playing = true;
    bool signal = true;

private:
    static constexpr int kTickFrames = 768;
    test_host::HostRunLoop& run_loop_;
    testing::OwnedComponent component_{build_plugin_component()};
    testing::BlockBuffers buffers_{kTickFrames};
    std::int64_t position_ = 0;
};

TEST_F(DisplayEditorWindow, AnIdleOrUnseenEditorDrawsNothingAndAnyChangeDrawsOnTheNextTick) {
    ProcessingHost host(run_loop_);
    auto sink = std::make_shared<HostEditSink>(host.session(), link_);
    sink->set_direct(true);
    const Window parent = display_->make_top_level(1080, 680, "Veltrane editor");
    std::unique_ptr<ChildWindowSurface> surface = open(parent, {1080, 680}, true, sink);
    ASSERT_TRUE(surface);
    const AnalysisTaps& taps = *host.session()->taps;
    const auto passes_over = [&](std::chrono::milliseconds duration) {
        const std::uint64_t before = passes(*surface);
        run_loop_.run_for(duration);
        return passes(*surface) - before;
    };
    // Ticks until the editor drew a frame; 0 when it drew none within a second.
    const auto ticks_until_frame = [&] {
        const std::uint64_t start_ticks = run_loop_.ticks();
        const std::uint64_t start = passes(*surface);
        run_loop_.run_for(1000ms, [&] { return passes(*surface) != start; });
        return passes(*surface) != start ? run_loop_.ticks() - start_ticks : 0;
    };

    run_loop_.run_for(10s, [&] { return passes(*surface) >= 5; });  // the studio builds
    EXPECT_GT(passes_over(1000ms), 1u) << "playing: the meters move";

    // Stopped, with the host's silence: quiet once the meters have fallen.
    host.playing = false;
    host.signal = false;
    // Falling meters draw now and then until the feed pauses, half a second after they last moved.
    settle({surface.get()}, 60);
    const std::uint64_t reels = taps.played_frames.load();
    EXPECT_EQ(passes_over(1000ms), 0u);
    EXPECT_EQ(taps.played_frames.load(), reels) << "the reels stand still";

    // Input: a frame on the tick after its block.
    host.signal = true;
    const std::uint64_t ticks = ticks_until_frame();
    EXPECT_GE(ticks, 1u);
    EXPECT_LE(ticks, 2u);

    // Unmapped by the host while it plays: no frame, and the processor stops filling the rings.
    host.playing = true;
    display_->set_mapped(parent, false);
    EXPECT_EQ(passes_over(200ms), 0u) << "unmapped";
    const std::uint64_t fed = taps.meters.pushed_count();
    EXPECT_EQ(passes_over(500ms), 0u) << "unmapped";
    EXPECT_EQ(taps.meters.pushed_count(), fed) << "nothing analysed for a window nobody sees";
    display_->set_mapped(parent, true);
    EXPECT_GT(ticks_until_frame(), 0u) << "mapped again";

    // Fully covered by another window.
    const Window cover = display_->make_top_level(1300, 900, "cover");
    EXPECT_LE(passes_over(200ms), 1u) << "covered";
    EXPECT_EQ(passes_over(500ms), 0u) << "covered";
    display_->destroy(cover);
    EXPECT_GT(ticks_until_frame(), 0u) << "uncovered";

    // Zero-sized.
    surface->apply({WindowCommand::Kind::resize, 0, 680});
    EXPECT_EQ(passes_over(500ms), 0u) << "zero-sized";
    surface->apply({WindowCommand::Kind::resize, 1080, 680});
    EXPECT_GT(ticks_until_frame(), 0u) << "sized again";
    display_->destroy(parent);
}

// The whole host session through the view: attach to the host's window, frames, then the host destroys its
// window before removing the view. Nothing reaches the process's Xlib error handler and the host goes on.
TEST_F(DisplayEditorWindow, AViewInAHostWindowThatIsDestroyedBeforeRemovedEndsQuietly) {
    PluginComponent* component = build_plugin_component();
    vst3::IPlugView* view = component->createView("editor");
    test_host::HostPlugFrame frame(&run_loop_);
    ASSERT_EQ(view->setFrame(&frame), vst3::kResultOk);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(std::uintptr_t{0x7ffffff0}), "X11EmbedWindowID"),
              vst3::kResultFalse)
        << "an unknown window";
    const Window host = display_->make_top_level(1080, 680, "Veltrane editor");
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(std::uintptr_t{host}), "X11EmbedWindowID"), vst3::kResultOk);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> shown;
    const auto frame_shown = [&] {
        const Window child = display_->first_child(host);
        if (child == 0) return false;
        shown = display_->read_pixels(child, width, height);
        return !std::all_of(shown.begin(), shown.end(), [](std::uint32_t p) { return p == 0; });
    };
    ASSERT_NE(display_->first_child(host), 0u);
    EXPECT_TRUE(run_until(frame_shown)) << "a frame shows";
    EXPECT_EQ(width, 1080u);

    // A new frame while attached leaves the timer and the handler with the run loop they were given to.
    test_host::HostRunLoop other_run_loop;
    test_host::HostPlugFrame other_frame(&other_run_loop);
    ASSERT_EQ(view->setFrame(&other_frame), vst3::kResultOk);
    EXPECT_EQ(run_loop_.timer_count(), 1u);
    EXPECT_EQ(run_loop_.handler_count(), 1u);
    EXPECT_EQ(other_run_loop.timer_count(), 0u);

    display_->destroy(host);
    run_loop_.run_for(100ms);
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_EQ(other_frame.held(), 0);
    EXPECT_EQ(run_loop_.timer_count(), 0u);
    EXPECT_EQ(run_loop_.handler_count(), 0u);
    EXPECT_EQ(view->release(), 0u);
    component->terminate();
    component->release();
    EXPECT_EQ(frame.held(), 0);
    EXPECT_EQ(run_loop_.held(), 0);
    const Window next = display_->make_top_level(200, 100, "The host goes on");
    display_->destroy(next);
}

// While the child window's timer ticks, a host write of the blend is told at the next tick, not from inside the
// host's call; once the view is removed, the host's own write tells it.
TEST_F(DisplayEditorWindow, AHostWriteIsToldAtTheTickWhileTheWindowTicksAndFromTheCallAfter) {
    test_host::MockComponentHandler handler;
    PluginComponent* component = build_plugin_component();
    ASSERT_EQ(component->setComponentHandler(&handler), vst3::kResultOk);
    vst3::IPlugView* view = component->createView("editor");
    test_host::HostPlugFrame frame(&run_loop_);
    ASSERT_EQ(view->setFrame(&frame), vst3::kResultOk);
    const Window host = display_->make_top_level(1080, 680, "Veltrane editor");
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(std::uintptr_t{host}), "X11EmbedWindowID"), vst3::kResultOk);

    const std::vector<test_host::HandlerCall> restart = {
        {test_host::HandlerCall::restart_component, 0, 0.0, vst3::kParamValuesChanged}};
    const auto restarted = [&] {
        return std::find(handler.calls.begin(), handler.calls.end(), restart.front()) != handler.calls.end();
    };
    ASSERT_EQ(component->setParamNormalized(39, 1.0), vst3::kResultOk);
    EXPECT_FALSE(restarted()) << "nothing from inside the host's call";
    EXPECT_TRUE(run_until(restarted)) << "the tick tells the host";

    EXPECT_EQ(view->removed(), vst3::kResultOk);
    handler.calls.clear();
    ASSERT_EQ(component->setParamNormalized(39, 0.0), vst3::kResultOk);
    EXPECT_EQ(handler.calls, restart);
    EXPECT_EQ(view->release(), 0u);
    component->terminate();
    component->release();
    display_->destroy(host);
}

}  // namespace
}  // namespace veltrane::plugin
