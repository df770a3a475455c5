#pragma once
// Reference counting for the test host's own objects. They live in the test's scope, so their count only
// tracks the references the plug-in takes and gives back: held() is 0 when the plug-in holds none.

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <stdexcept>

#include "base/check.h"
#include "plugin/vst3/funknown.h"

namespace veltrane::plugin::test_host {

// How a mock's addRef fails, when it is told to.
enum class AddRefFailure { none, failed_check, runtime_error };

template <typename Interface>
class MockUnknown : public Interface {
public:
    vst3::uint32 addRef() override {
        add_ref_calls_.fetch_add(1);
        switch (add_ref_failure) {
            case AddRefFailure::none: break;
            case AddRefFailure::failed_check: VELTRANE_CHECK_MSG(false, "mock addRef fails a check");
            case AddRefFailure::runtime_error: throw std::runtime_error("mock addRef throws");
        }
        return static_cast<vst3::uint32>(held_.fetch_add(1) + 1);
    }

    vst3::uint32 release() override {
        const long remaining = held_.fetch_sub(1) - 1;
        if (remaining < 0) ADD_FAILURE() << "released more references than were taken";
        return static_cast<vst3::uint32>(remaining);
    }

    // References taken and not given back.
    long held() const { return held_.load(); }
    // Every addRef call, including those that failed.
    long add_ref_calls() const { return add_ref_calls_.load(); }

    AddRefFailure add_ref_failure = AddRefFailure::none;

protected:
    ~MockUnknown() = default;

    // queryInterface for an object that answers `ids` with itself.
    vst3::tresult answer_as_self(const vst3::TUID iid, void** obj, std::initializer_list<vst3::Uid> ids) {
        if (obj == nullptr) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (iid == nullptr) return vst3::kInvalidArgument;
        for (const vst3::Uid& id : ids) {
            if (id.matches(iid)) {
                addRef();
                *obj = static_cast<Interface*>(this);
                return vst3::kResultOk;
            }
        }
        return vst3::kNoInterface;
    }

private:
    std::atomic<long> held_{0};
    std::atomic<long> add_ref_calls_{0};
};

}  // namespace veltrane::plugin::test_host
