#pragma once
// The input a frame-surface host writes for the editor: fixed 24-byte records, turned one by one into the
// toolkit's events. Every record, used or skipped, first sets the modifiers that later events and the frame
// carry; a language record is kept for the next frame instead of becoming an event.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "toolkit/input/event.h"
#include "toolkit/input/modifiers.h"
#include "toolkit/viewport/platform_output.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::plugin {

struct SurfaceEvent {
    std::uint32_t type;
    std::uint32_t argument;   // button index (types 2 and 3), language (type 12)
    std::uint32_t modifiers;  // bit 0 shift, bit 1 ctrl, bit 2 alt, bit 3 command
    std::uint32_t code;       // key code (types 6 and 7), Unicode scalar value (type 8)
    float x;                  // pointer position in points, or horizontal wheel delta
    float y;
};
static_assert(offsetof(SurfaceEvent, type) == 0);
static_assert(offsetof(SurfaceEvent, argument) == 4);
static_assert(offsetof(SurfaceEvent, modifiers) == 8);
static_assert(offsetof(SurfaceEvent, code) == 12);
static_assert(offsetof(SurfaceEvent, x) == 16);
static_assert(offsetof(SurfaceEvent, y) == 20);
static_assert(sizeof(SurfaceEvent) == 24);

enum SurfaceEventType : std::uint32_t {
    kPointerMoved = 1,
    kButtonPressed = 2,
    kButtonReleased = 3,
    kPointerLeft = 4,
    kWheel = 5,
    kKeyPressed = 6,
    kKeyReleased = 7,
    kText = 8,
    kLanguage = 12,
};

// How many records one poll reads at most.
inline constexpr std::uint32_t kSurfaceEventCapacity = 64;

// "No language waiting": the language of the next frame is left alone.
inline constexpr std::uint32_t kNoPendingLanguage = ui_kit::language::None;

// What reading records keeps from one record to the next, and from poll to poll.
struct SurfaceInputState {
    toolkit::Modifiers modifiers;
    std::uint32_t pending_language = kNoPendingLanguage;
};

// The modifiers of a record's bits; mac command is never set.
toolkit::Modifiers surface_modifiers(std::uint32_t bits) noexcept;

// Sets the state's modifiers from the record, then gives its toolkit event, or none for a skipped record or
// a language record (which sets the pending language: a supported code as given, anything else English).
std::optional<toolkit::Event> translate_surface_event(const SurfaceEvent& record, SurfaceInputState& state);

// The kind a frame-surface host shows for a cursor the UI asks for: arrow 0, pointing hand 1, text 2,
// vertical 3, horizontal 4, grab 5, grabbing 6; every other cursor is the arrow.
std::uint32_t surface_cursor_kind(toolkit::CursorIcon icon) noexcept;

}  // namespace veltrane::plugin
