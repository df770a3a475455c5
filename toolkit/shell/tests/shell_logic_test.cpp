// The parts of the shell that need no display: window commands, event translation, saved window
// geometry and links.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "toolkit/memory/memory.h"
#include "toolkit/shell/open_url.h"
#include "toolkit/shell/run_native.h"
#include "toolkit/shell/sdl_input.h"
#include "toolkit/shell/window_geometry.h"

namespace veltrane::toolkit::shell {
namespace {

// Records the calls instead of starting a real move or resize, so the commands can be tested
// without a window.
class FakeMover final : public WindowMover {
public:
    void begin_move() override { ++moves; }
    void begin_resize(ResizeDirection d) override { resizes.push_back(d); }
    int moves = 0;
    std::vector<ResizeDirection> resizes;
};

// Both commands travel in one batch and both must be carried out. They go to the mover alone,
// which is why a null window will do.
TEST(WindowCommands, MoveAndResizeGoToTheMover) {
    FakeMover mover;
    LoopState state;
    apply_window_commands({viewport_command::BeginMove{}, viewport_command::BeginResize{ResizeDirection::NorthWest}},
                          nullptr, mover, state);
    EXPECT_EQ(mover.moves, 1);
    EXPECT_EQ(mover.resizes, std::vector<ResizeDirection>{ResizeDirection::NorthWest});
    EXPECT_FALSE(state.quit);
}

// Covers a pending request left unanswered, one cancelled, a Close sent by the app itself, and a
// CancelClose with nothing to cancel, which must change nothing.
TEST(WindowCommands, CloseRequestEndsTheLoopUnlessTheAppCancelsIt) {
    FakeMover mover;
    struct Case {
        bool close_pending;
        std::vector<ViewportCommand> commands;
        bool quit;
    };
    const Case cases[] = {
        {true, {}, true},
        {true, {viewport_command::CancelClose{}}, false},
        {false, {viewport_command::Close{}}, true},
        {false, {viewport_command::CancelClose{}}, false},
    };
    for (const Case& c : cases) {
        // Sets `close_pending` and `quit`; `pointer_handed_over` keeps its default. The state is
        // new for each case, since `quit` would otherwise carry over.
        LoopState state{c.close_pending, false};
        apply_window_commands(c.commands, nullptr, mover, state);
        EXPECT_EQ(state.quit, c.quit);
        EXPECT_FALSE(state.close_pending) << "a request is answered in the frame that saw it";
    }
}

// The scancode stays 0, SDL's unknown key, so the second key of the resulting KeyEvent is empty;
// tests built on this can only check the first.
SDL_Event key_down(SDL_Keycode key, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// Each of the three shortcuts gives a clipboard event and then its KeyEvent, at indices 0–1, 2–3
// and 4–5. Ctrl+Shift+V adds only a KeyEvent at 6, which makes seven. Left and right Ctrl are both
// tried.
TEST(SdlInput, ClipboardShortcutsBecomeCopyCutAndPaste) {
    SdlInputTranslator translator([] { return std::string("pasted"); });
    std::vector<Event> events;
    translator.translate(key_down(SDLK_c, KMOD_LCTRL), events);
    translator.translate(key_down(SDLK_x, KMOD_RCTRL), events);
    translator.translate(key_down(SDLK_v, KMOD_LCTRL), events);
    translator.translate(key_down(SDLK_v, KMOD_LCTRL | KMOD_SHIFT), events);  // not a paste
    ASSERT_EQ(events.size(), 7u);
    EXPECT_TRUE(std::holds_alternative<CopyEvent>(events[0]));
    EXPECT_EQ(std::get<KeyEvent>(events[1]).key, Key::C);
    EXPECT_TRUE(std::get<KeyEvent>(events[1]).modifiers.command);
    EXPECT_TRUE(std::holds_alternative<CutEvent>(events[2]));
    EXPECT_EQ(std::get<PasteEvent>(events[4]).text, "pasted");
    EXPECT_TRUE(std::holds_alternative<KeyEvent>(events[6]));
}

TEST(SdlInput, PreeditThenCommitAndPlainText) {
    // The clipboard function is empty here, which is fine because only a paste asks for it.
    SdlInputTranslator translator({});
    std::vector<Event> events;
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strcpy(e.edit.text, "ni");
    translator.translate(e, events);
    std::strcpy(e.edit.text, "nih");
    translator.translate(e, events);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "\xe4\xbd\xa0");
    translator.translate(e, events);
    std::strcpy(e.text.text, "a");
    translator.translate(e, events);
    using K = ImeEvent::Kind;
    // Enabled comes once although there are two edits, and the committed UTF-8 bytes pass through
    // unchanged. The "a" typed afterwards is the one extra event, a plain TextEvent, because the
    // commit ended the composition.
    const std::vector<std::pair<K, std::string>> expected = {
        {K::Enabled, ""}, {K::Preedit, "ni"}, {K::Preedit, "nih"}, {K::Commit, "\xe4\xbd\xa0"}, {K::Disabled, ""}};
    ASSERT_EQ(events.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<ImeEvent>(events[i]).kind, expected[i].first) << i;
        EXPECT_EQ(std::get<ImeEvent>(events[i]).text, expected[i].second) << i;
    }
    EXPECT_EQ(std::get<TextEvent>(events.back()).text, "a");
}

// Motion and clicks are scaled alike: (100, 40) becomes (50, 20) and (10, 20) becomes (5, 10). The
// two file events append nothing by themselves; the paths come out together, in order, when the
// drop completes. That makes three events from five SDL ones.
TEST(SdlInput, PointerPositionsAreInPointsAndDropsArriveTogether) {
    SdlInputTranslator translator({});
    translator.set_points_per_window_unit(0.5f);  // zoom 2
    std::vector<Event> events;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 40;
    translator.translate(e, events);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    translator.translate(e, events);
    char first[] = "/tmp/a.wav", second[] = "/tmp/b.wav";
    for (char* file : {first, second}) {
        e = {};
        e.type = SDL_DROPFILE;
        e.drop.file = file;
        translator.translate(e, events);
    }
    e = {};
    e.type = SDL_DROPCOMPLETE;
    translator.translate(e, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(std::get<PointerMovedEvent>(events[0]).pos, (Vec2{50, 20}));
    EXPECT_EQ(std::get<PointerButtonEvent>(events[1]).button, PointerButton::Secondary);
    EXPECT_EQ(std::get<PointerButtonEvent>(events[1]).pos, (Vec2{5, 10}));
    EXPECT_EQ(std::get<FilesDroppedEvent>(events[2]).paths, (std::vector<std::string>{"/tmp/a.wav", "/tmp/b.wav"}));
}

// Follows a window drag from the command to the click after it. The test passes the hand-over from
// LoopState to the translator itself, so no loop is needed.
TEST(SdlInput, AfterTheWindowManagerTookThePointerTheNextClickStillArrivesWhole) {
    SdlInputTranslator translator({});
    FakeMover mover;
    LoopState state;
    apply_window_commands({viewport_command::BeginMove{}}, nullptr, mover, state);
    ASSERT_TRUE(state.pointer_handed_over);
    translator.pointer_taken_by_window_manager();

    std::vector<Event> events;
    translator.take_pending(events);
    ASSERT_EQ(events.size(), 1u) << "the toolkit lets go of the button the window manager took";
    EXPECT_FALSE(std::get<PointerButtonEvent>(events[0]).pressed);
    translator.take_pending(events);
    EXPECT_EQ(events.size(), 1u) << "once";

    // SDL still holds the button and drops the next press: only its release arrives.
    events.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 12;
    translator.translate(e, events);
    // One SDL release becomes a press and a release at the same position, so the toolkit sees a
    // full click.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::get<PointerButtonEvent>(events[0]).pressed);
    EXPECT_EQ(std::get<PointerButtonEvent>(events[0]).pos, (Vec2{30, 12}));
    EXPECT_FALSE(std::get<PointerButtonEvent>(events[1]).pressed);

    // From then on presses and releases pass as they come.
    events.clear();
    // The same release again: the flag was used up by the first, so no press is added.
    translator.translate(e, events);
    EXPECT_EQ(events.size(), 1u);
}

// Grab and PointingHand share the hand, and one-sided resize icons fall back to the two-way arrow
// along the same line.
TEST(SdlInput, CursorsMapToSystemCursors) {
    EXPECT_EQ(system_cursor(CursorIcon::Grab), SDL_SYSTEM_CURSOR_HAND);
    EXPECT_EQ(system_cursor(CursorIcon::PointingHand), SDL_SYSTEM_CURSOR_HAND);
    EXPECT_EQ(system_cursor(CursorIcon::Text), SDL_SYSTEM_CURSOR_IBEAM);
    EXPECT_EQ(system_cursor(CursorIcon::ResizeEast), SDL_SYSTEM_CURSOR_SIZEWE);
    EXPECT_EQ(system_cursor(CursorIcon::ResizeSouth), SDL_SYSTEM_CURSOR_SIZENS);
    EXPECT_EQ(system_cursor(CursorIcon::ResizeNorthEast), SDL_SYSTEM_CURSOR_SIZENESW);
    EXPECT_EQ(system_cursor(CursorIcon::ResizeSouthEast), SDL_SYSTEM_CURSOR_SIZENWSE);
}

TEST(WindowGeometry, SavedGeometryIsUsedOnlyWhereItCanBeReached) {
    // Rectangles are given by their corners, so the second monitor is 3200 − 1920 = 1280 wide and
    // 1024 high.
    const std::vector<Rect> monitors = {{{0, 0}, {1920, 1080}}, {{1920, 0}, {3200, 1024}}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        WindowGeometry saved;
        std::optional<WindowGeometry> expected;
    };
    // The 4000 × 3000 window is cut to the second monitor's 1280 × 1024 but keeps its position,
    // even though its right edge then lies at 3280, past 3200. The window at x = 1850 has only 70
    // units on the first monitor and is still left alone. The last two are refused for a width of
    // 50 and for a position that is not a number.
    const Case cases[] = {
        {{{100, 100}, {1180, 760}}, WindowGeometry{{100, 100}, {1180, 760}}},
        {{{2000, 50}, {1180, 760}}, WindowGeometry{{2000, 50}, {1180, 760}}},  // on the second monitor
        {{{2000, 50}, {4000, 3000}}, WindowGeometry{{2000, 50}, {1280, 1024}}},  // shrunk to it
        {{{5000, 100}, {800, 600}}, std::nullopt},  // the monitor is gone
        {{{100, -300}, {800, 600}}, std::nullopt},  // title above the screen
        {{{1850, 100}, {800, 600}}, WindowGeometry{{1850, 100}, {800, 600}}},  // spans two monitors
        {{{100, 100}, {50, 600}}, std::nullopt},
        {{{nan, 100}, {800, 600}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_to_monitors(c.saved, monitors), c.expected) << c.saved.position.x;

    Memory memory;
    // Empty memory gives nothing rather than a default; after a save the same values must come
    // back.
    EXPECT_FALSE(load_window_geometry(memory));
    save_window_geometry(memory, {{10, 20}, {300, 400}});
    EXPECT_EQ(load_window_geometry(memory), (WindowGeometry{{10, 20}, {300, 400}}));
}

// The scheme may be in capitals, but it must be http or https with something after it, and spaces
// and control characters are refused. `open_url` is called only with refused strings, so the test
// never starts a browser.
TEST(OpenUrl, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(is_openable_url("https://example.com/path?q=1"));
    EXPECT_TRUE(is_openable_url("HTTP://example.com"));
    for (const char* refused : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                                "https://example.com/a b", "https://example.com/\n", "--help", "/usr/bin/xterm"}) {
        EXPECT_FALSE(is_openable_url(refused)) << refused;
        EXPECT_FALSE(open_url(refused)) << refused;
    }
}

}  // namespace
}  // namespace veltrane::toolkit::shell
