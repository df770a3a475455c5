/*
 * Carries success or failure through a return value. fail() wraps an error in a Failure, which
 * converts to a Result whose error type can be built from it, so the failing function need not
 * name the value type. Callers test ok() before using value() or error(), since both check the
 * state first. The void form holds a flag and an error instead of a variant.
 */
#pragma once
// Result<T, E>: either a value or an error record. Operations that can fail return one; no exception
// crosses a subsystem boundary.

#include <utility>
#include <variant>

#include "base/check.h"

namespace veltrane {

template <typename E>
struct Failure {
    E error;
};

// The error type is decayed, so an lvalue argument is copied into the Failure and a temporary is
// moved.
template <typename E>
Failure<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    // The alternative is chosen by index, so T and E may be the same type.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & {
        VELTRANE_CHECK(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        VELTRANE_CHECK(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        VELTRANE_CHECK(ok());
        return std::get<0>(std::move(state_));
    }
    const E& error() const {
        VELTRANE_CHECK(!ok());
        return std::get<1>(state_);
    }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, E> state_;
};

// Result of an operation that only succeeds or fails.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F>
    Result(Failure<F> failure) : error_(E(std::move(failure.error))), ok_(false) {}

    bool ok() const noexcept { return ok_; }
    explicit operator bool() const noexcept { return ok_; }
    const E& error() const {
        VELTRANE_CHECK(!ok_);
        return error_;
    }

private:
    // Also built on success, so E needs a default constructor here.
    E error_{};
    bool ok_ = true;
};

}  // namespace veltrane
