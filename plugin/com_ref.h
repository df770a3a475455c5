#pragma once
// One counted reference to a COM-style object, given back (release) when the handle goes out of scope, so a
// failure between taking a reference and giving it back never leaks it. Used for the host's objects the
// plug-in holds and for the plug-in's own objects in the test host.

#include <utility>

#include "plugin/host_call.h"
#include "plugin/vst3/funknown.h"

namespace veltrane::plugin {

template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    explicit ComRef(Interface* adopted) noexcept : pointer_(adopted) {}
    ComRef(ComRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { reset(); }

    // Takes a new reference to `object` (null gives an empty handle). The object's addRef may fail; then no
    // reference was taken and the failure goes on to the caller.
    static ComRef share(Interface* object) {
        if (object != nullptr) call_host([&] { return object->addRef(); });
        return ComRef(object);
    }

    // Another reference to the same object.
    ComRef share() const { return share(pointer_); }

    Interface* get() const noexcept { return pointer_; }
    Interface* operator->() const noexcept { return pointer_; }
    Interface& operator*() const noexcept { return *pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // Gives the reference back now and returns the count the object reported.
    vst3::uint32 release() { return std::exchange(pointer_, nullptr)->release(); }

private:
    void reset(Interface* next = nullptr) {
        if (Interface* previous = std::exchange(pointer_, next)) previous->release();
    }

    Interface* pointer_ = nullptr;
};

// Asks `object` for the interface `iid`; an empty handle when it does not answer, or answers null.
template <typename Interface>
ComRef<Interface> query_interface(vst3::FUnknown* object, const vst3::Uid& iid) {
    void* answer = nullptr;
    if (call_host([&] { return object->queryInterface(iid.tuid(), &answer); }) != vst3::kResultOk) return {};
    return ComRef<Interface>(static_cast<Interface*>(answer));
}

}  // namespace veltrane::plugin
