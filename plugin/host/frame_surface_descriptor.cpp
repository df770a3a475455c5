#include "plugin/host/frame_surface_descriptor.h"

#include <cstring>

namespace veltrane::plugin {

std::optional<FrameSurfaceDescriptor> read_surface_descriptor(const void* parent) {
    if (parent == nullptr) return std::nullopt;
    std::uint32_t header[2];  // version, size
    std::memcpy(header, parent, sizeof header);
    if (header[0] != 1 || header[1] < sizeof(FrameSurfaceDescriptor)) return std::nullopt;

    FrameSurfaceDescriptor descriptor;
    std::memcpy(&descriptor, parent, sizeof descriptor);
    if (descriptor.present == nullptr || descriptor.read_events == nullptr || descriptor.wait == nullptr ||
        descriptor.set_cursor == nullptr) {
        return std::nullopt;
    }
    return descriptor;
}

}  // namespace veltrane::plugin
