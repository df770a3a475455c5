#pragma once
// Hosts pass some structures by reference that may still be null at the binary level (the interface is a C
// vtable underneath). The empty asm hides the reference's origin from the optimiser, so the check survives.

namespace veltrane::plugin {

template <typename T>
bool is_null_reference(T& reference) noexcept {
    T* address = &reference;
    asm("" : "+r"(address));
    return address == nullptr;
}

}  // namespace veltrane::plugin
