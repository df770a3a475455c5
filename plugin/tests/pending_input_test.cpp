// The editor window's pending input without a display: the bounded queue, the buttons it releases, focus,
// the pointer it remembers, and the keysym and modifier tables of the X11 layer.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "plugin/window/pending_input.h"
#include "plugin/window/x11_keys.h"

namespace veltrane::plugin {
namespace {

using toolkit::Event;
using toolkit::Key;
using toolkit::PointerButton;

// Throws on another event type, which fails the test with the index of the type found. Calls whose
// result is dropped are there for this check alone. The reference points into the event, so it is
// valid only as long as that event is.
template <typename T>
const T& as(const Event& event) {
    const T* typed = std::get_if<T>(&event);
    if (typed == nullptr) throw std::runtime_error("unexpected event type " + std::to_string(event.index()));
    return *typed;
}

TEST(PendingInput, AQueueThatWouldPassItsCapacityStartsAgainWithReleasesAndFocus) {
    PendingInput input;
    input.focus_changed(true);
    // Queues two events, a move to the position and then the press, so with the focus event the
    // queue holds three before the loop fills it with moves.
    input.button(PointerButton::Secondary, true, {40.0f, 30.0f}, {});
    while (input.events().size() < kPendingInputCapacity) input.pointer_moved({41.0f, 31.0f}, {});
    ASSERT_EQ(input.events().size(), kPendingInputCapacity);

    // This move no longer fits, so the queued events are discarded. Five remain: the release of
    // the held button at the last remembered position (x 41, not the new 50), pointer gone, focus
    // lost, focus regained because the window still has it, and the move itself. The release keeps
    // the receiver from believing the button is still down after the events in between are lost.
    input.pointer_moved({50.0f, 60.0f}, {});
    const auto& events = input.events();
    ASSERT_EQ(events.size(), 5u);
    const auto& release = as<toolkit::PointerButtonEvent>(events[0]);
    EXPECT_EQ(release.button, PointerButton::Secondary);
    EXPECT_FALSE(release.pressed);
    EXPECT_EQ(release.pos.x, 41.0f);
    as<toolkit::PointerGoneEvent>(events[1]);
    EXPECT_FALSE(as<toolkit::WindowFocusEvent>(events[2]).focused);
    EXPECT_TRUE(as<toolkit::WindowFocusEvent>(events[3]).focused);
    EXPECT_EQ(as<toolkit::PointerMovedEvent>(events[4]).pos.x, 50.0f);
    // The clearing also forgets the held button, in line with the release it queued.
    EXPECT_FALSE(input.held(PointerButton::Secondary));
}

TEST(PendingInput, AnUnfocusedWindowClearedForRoomQueuesOnlyFocusLost) {
    PendingInput input;
    // Each wheel call queues a move and a wheel event, so half the capacity in calls fills the
    // queue and the text below is what overflows it. No button is held and the window never had
    // focus, so neither a release nor a regained focus is queued.
    for (std::size_t i = 0; i < kPendingInputCapacity / 2; ++i) input.wheel({1.0f, 1.0f}, {0.0f, 1.0f}, {});
    input.text("x");
    ASSERT_EQ(input.events().size(), 3u);
    as<toolkit::PointerGoneEvent>(input.events()[0]);
    EXPECT_FALSE(as<toolkit::WindowFocusEvent>(input.events()[1]).focused);
    EXPECT_EQ(as<toolkit::TextEvent>(input.events()[2]).text, "x");
}

TEST(PendingInput, LosingFocusWithTheLeftButtonHeldReleasesItAndClearsModifiers) {
    PendingInput input;
    input.focus_changed(true);
    input.button(PointerButton::Primary, true, {10.0f, 20.0f}, toolkit::Modifiers::with_shift());
    input.pointer_moved({15.0f, 25.0f}, toolkit::Modifiers::with_shift());
    // Empties the queue, so that the events checked below come from the focus change alone. The
    // held button, the pointer position and the modifiers carry over.
    input.take_frame_input(100, 100, 1.0f, 0.0);

    input.focus_changed(false);
    const auto& events = input.events();
    ASSERT_EQ(events.size(), 3u);
    const auto& release = as<toolkit::PointerButtonEvent>(events[0]);
    EXPECT_EQ(release.button, PointerButton::Primary);
    EXPECT_FALSE(release.pressed);
    // The release is placed where the pointer last was, (15, 25), not at the press, (10, 20). It
    // still carries Shift, so the modifiers have to be cleared after it is queued, not before.
    EXPECT_EQ(release.pos.x, 15.0f);
    EXPECT_EQ(release.pos.y, 25.0f);
    EXPECT_TRUE(release.modifiers.shift);
    as<toolkit::PointerGoneEvent>(events[1]);
    EXPECT_FALSE(as<toolkit::WindowFocusEvent>(events[2]).focused);
    EXPECT_TRUE(input.modifiers().is_none());
    EXPECT_FALSE(input.focused());
}

TEST(PendingInput, ReleasingAllButtonsGoesInButtonOrder) {
    PendingInput input;
    // Pressed in the reverse of the expected release order, so releasing in the order of pressing
    // would fail.
    for (PointerButton button : {PointerButton::Extra2, PointerButton::Middle, PointerButton::Primary}) {
        input.button(button, true, {1.0f, 2.0f}, {});
    }
    // Removes the press events from the queue but leaves the three buttons held.
    input.take_frame_input(10, 10, 1.0f, 0.0);
    input.release_all_buttons();
    const auto& events = input.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(as<toolkit::PointerButtonEvent>(events[0]).button, PointerButton::Primary);
    EXPECT_EQ(as<toolkit::PointerButtonEvent>(events[1]).button, PointerButton::Middle);
    EXPECT_EQ(as<toolkit::PointerButtonEvent>(events[2]).button, PointerButton::Extra2);
    as<toolkit::PointerGoneEvent>(events[3]);
}

// Each call gives a pair, the move first, so that the receiver already has the pointer in place
// when the press or the scroll arrives. Here events 0 and 1 belong to (30, 40), events 2 and 3 to
// (32, 44).
TEST(PendingInput, ButtonsAndWheelsComeAfterAMoveToTheirPosition) {
    PendingInput input;
    input.button(PointerButton::Primary, true, {30.0f, 40.0f}, toolkit::Modifiers::with_ctrl());
    input.wheel({32.0f, 44.0f}, {0.0f, 1.0f}, {});
    const auto& events = input.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(as<toolkit::PointerMovedEvent>(events[0]).pos.y, 40.0f);
    EXPECT_TRUE(as<toolkit::PointerButtonEvent>(events[1]).modifiers.command);
    EXPECT_EQ(as<toolkit::PointerMovedEvent>(events[2]).pos.x, 32.0f);
    EXPECT_EQ(as<toolkit::WheelEvent>(events[3]).delta.y, 1.0f);
    EXPECT_EQ(input.last_pointer_position().y, 44.0f);
}

TEST(PendingInput, TextGivesOneEventPerCharacterWithoutControlCharacters) {
    struct Case {
        std::string_view typed;
        std::vector<std::string> events;
    };
    // Text is split by character, not by byte: the three bytes of the fourth case give two events.
    // Control characters are dropped without leaving an empty event, and the two bytes C2 85 count
    // as one of them.
    const Case cases[] = {
        {"\t", {}},
        {"\x7f\xc2\x85\r", {}},          // DEL, a C1 control (NEL), CR
        {"\xf0\x9f\x8e\xb8", {"\xf0\x9f\x8e\xb8"}},  // an emoji: one event
        {"a\xc3\xa9", {"a", "\xc3\xa9"}},
        {"\xff", {"\xef\xbf\xbd"}},      // not UTF-8: the replacement character
    };
    for (const Case& c : cases) {
        PendingInput input;
        input.text(c.typed);
        std::vector<std::string> texts;
        for (const Event& event : input.events()) texts.push_back(as<toolkit::TextEvent>(event).text);
        EXPECT_EQ(texts, c.events) << c.typed;
    }
}

TEST(PendingInput, FrameInputIsInPointsWithTheHeldModifiersAndFocus) {
    PendingInput input;
    input.focus_changed(true);
    input.button(PointerButton::Primary, true, {300.0f, 150.0f}, {});
    input.key(Key::A, true, true, toolkit::Modifiers::with_ctrl());
    // Positions are queued in pixels and divided by the scale when the frame is taken: 300 / 1.5 =
    // 200, 150 / 1.5 = 100, and the width 1200 / 1.5 = 800. The four events are focus, move, press
    // and key, which is why the move has index 1.
    const toolkit::RawInput frame = input.take_frame_input(1200, 800, 1.5f, 2.5);
    EXPECT_TRUE(input.events().empty());
    ASSERT_EQ(frame.events.size(), 4u);
    EXPECT_EQ(as<toolkit::PointerMovedEvent>(frame.events[1]).pos.x, 200.0f);
    EXPECT_EQ(as<toolkit::PointerButtonEvent>(frame.events[2]).pos.y, 100.0f);
    const auto& key = as<toolkit::KeyEvent>(frame.events[3]);
    EXPECT_TRUE(key.repeat);
    // The press passed no modifiers and the key call after it passed Ctrl, so the frame reports
    // the latest state. Ctrl sets the command flag as well, but not the Mac one.
    EXPECT_TRUE(frame.modifiers.ctrl && frame.modifiers.command && !frame.modifiers.mac_cmd);
    EXPECT_EQ(frame.screen_rect.max.x, 800.0f);
    EXPECT_EQ(frame.viewport.native_pixels_per_point, 1.5f);
    EXPECT_TRUE(frame.viewport.focused);
    EXPECT_EQ(frame.time, 2.5);
}

TEST(PendingInput, AReleaseIsNeverARepeat) {
    PendingInput input;
    // The arguments say released and repeated at once; the release wins and the repeat flag is
    // dropped.
    input.key(Key::Z, false, true, {});
    EXPECT_FALSE(as<toolkit::KeyEvent>(input.events()[0]).repeat);
}

TEST(X11Keys, KeysymsMapByTheTable) {
    // Several keysyms may share a key: keypad digits, Enter, minus, decimal point and divide give
    // the same key as their main counterparts, and letters map in either case. A keysym without a
    // key gives nullopt, as with function keys from F21 on, keypad multiply and add, Shift itself
    // and letters outside ASCII.
    const std::pair<std::uint32_t, std::optional<Key>> cases[] = {
        {XKB_KEY_BackSpace, Key::Backspace}, {XKB_KEY_Tab, Key::Tab},
        {XKB_KEY_Return, Key::Enter},        {XKB_KEY_KP_Enter, Key::Enter},
        {XKB_KEY_Escape, Key::Escape},       {XKB_KEY_space, Key::Space},
        {XKB_KEY_Prior, Key::PageUp},        {XKB_KEY_Next, Key::PageDown},
        {XKB_KEY_Home, Key::Home},           {XKB_KEY_End, Key::End},
        {XKB_KEY_Left, Key::ArrowLeft},      {XKB_KEY_Down, Key::ArrowDown},
        {XKB_KEY_Insert, Key::Insert},       {XKB_KEY_Delete, Key::Delete},
        {XKB_KEY_0, Key::Num0},              {XKB_KEY_9, Key::Num9},
        {XKB_KEY_KP_0, Key::Num0},           {XKB_KEY_KP_7, Key::Num7},
        {XKB_KEY_a, Key::A},                 {XKB_KEY_Z, Key::Z},
        {XKB_KEY_minus, Key::Minus},         {XKB_KEY_KP_Subtract, Key::Minus},
        {XKB_KEY_period, Key::Period},       {XKB_KEY_KP_Decimal, Key::Period},
        {XKB_KEY_slash, Key::Slash},         {XKB_KEY_KP_Divide, Key::Slash},
        {XKB_KEY_semicolon, Key::Semicolon}, {XKB_KEY_equal, Key::Equals},
        {XKB_KEY_comma, Key::Comma},         {XKB_KEY_grave, Key::Backtick},
        {XKB_KEY_bracketleft, Key::OpenBracket}, {XKB_KEY_bracketright, Key::CloseBracket},
        {XKB_KEY_backslash, Key::Backslash}, {XKB_KEY_apostrophe, Key::Quote},
        {XKB_KEY_F1, Key::F1},               {XKB_KEY_F20, Key::F20},
        {XKB_KEY_F21, std::nullopt},         {XKB_KEY_F24, std::nullopt},
        {XKB_KEY_KP_Multiply, std::nullopt}, {XKB_KEY_KP_Add, std::nullopt},
        {XKB_KEY_Shift_L, std::nullopt},     {XKB_KEY_adiaeresis, std::nullopt},
    };
    // Hexadecimal, the form in which keysyms are usually listed, makes a failing row easy to find.
    for (const auto& [keysym, key] : cases) EXPECT_EQ(key_for_keysym(keysym), key) << std::hex << keysym;
}

TEST(X11Keys, ControlSetsCtrlAndCommandNeverMacCommand) {
    // The numbers are X11 modifier mask bits: 1 Shift, 4 Control, 8 the first modifier, taken here
    // as Alt. The lock and Super bits must leave the result empty, or shortcuts would stop
    // matching while Num Lock is on. The last row has state 13, all three held, and the one false
    // flag in it is the Mac command.
    const std::pair<std::uint16_t, toolkit::Modifiers> cases[] = {
        {0, {}},
        {1, toolkit::Modifiers::with_shift()},
        {4, toolkit::Modifiers::with_ctrl()},
        {8, toolkit::Modifiers::with_alt()},
        {2 | 16 | 64, {}},  // Caps Lock, Num Lock, Super
        {1 | 4 | 8, {true, true, true, false, true}},
    };
    for (const auto& [state, modifiers] : cases) EXPECT_EQ(modifiers_of_state(state), modifiers) << state;
}

}  // namespace
}  // namespace veltrane::plugin
