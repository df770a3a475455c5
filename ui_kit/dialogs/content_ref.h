#pragma once
// A borrowed callable for the content a dialog piece runs: no allocation, no ownership. The callable
// must outlive the call it is handed to, which a lambda written in the call's arguments always does.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace veltrane::ui_kit {

template <typename Signature>
class ContentRef;

template <typename R, typename... Args>
class ContentRef<R(Args...)> {
public:
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ContentRef> && std::is_invocable_r_v<R, F&, Args...>)
    ContentRef(F&& callable)  // NOLINT: converts from any fitting callable, as a function parameter should
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          call_(&call<std::remove_reference_t<F>>) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    template <typename F>
    static R call(void* object, Args... args) {
        return std::invoke(*static_cast<F*>(object), std::forward<Args>(args)...);
    }

    void* object_;
    R (*call_)(void*, Args...);
};

}  // namespace veltrane::ui_kit
