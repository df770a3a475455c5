#pragma once
// The record a frame-surface host passes as the parent of an editor view: four callbacks of the host and the
// context word it wants back in each. It arrives as raw memory, so its layout is fixed and it is copied only
// after its version, size and callbacks have been checked.

#include <cstdint>
#include <cstddef>
#include <optional>

namespace veltrane::plugin {

struct SurfaceEvent;  // the host's input record, 24 bytes

struct FrameSurfaceDescriptor {
    using PresentCallback = void (*)(std::uint64_t context, const std::uint8_t* pixels, std::uint32_t width,
                                     std::uint32_t height);
    using ReadEventsCallback = std::uint32_t (*)(std::uint64_t context, SurfaceEvent* records,
                                                 std::uint32_t capacity);
    using WaitCallback = bool (*)(std::uint64_t context, std::uint32_t milliseconds);
    using SetCursorCallback = void (*)(std::uint64_t context, std::uint32_t cursor_kind);

    std::uint32_t version;  // 1
    std::uint32_t size;     // bytes in the host's record, at least 48
    std::uint64_t context;
    PresentCallback present;
    ReadEventsCallback read_events;
    WaitCallback wait;
    SetCursorCallback set_cursor;
};
static_assert(offsetof(FrameSurfaceDescriptor, version) == 0);
static_assert(offsetof(FrameSurfaceDescriptor, size) == 4);
static_assert(offsetof(FrameSurfaceDescriptor, context) == 8);
static_assert(offsetof(FrameSurfaceDescriptor, present) == 16);
static_assert(offsetof(FrameSurfaceDescriptor, read_events) == 24);
static_assert(offsetof(FrameSurfaceDescriptor, wait) == 32);
static_assert(offsetof(FrameSurfaceDescriptor, set_cursor) == 40);
static_assert(sizeof(FrameSurfaceDescriptor) == 48);

// A copy of the 48 bytes at `parent`; none for a null parent, a version other than 1, a size below 48 or a
// null callback. Only the version and size are read before they are checked.
std::optional<FrameSurfaceDescriptor> read_surface_descriptor(const void* parent);

}  // namespace veltrane::plugin
