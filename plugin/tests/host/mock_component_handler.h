/*
 * Stands in for the host when a plug-in reports edits and restarts: each method appends one
 * HandlerCall to a shared list and answers kResultOk, so a test can compare the whole sequence
 * afterwards. Two optional hooks let a test act from inside a call.
 */
#pragma once
// A host's IComponentHandler that records every call in order.

#include <functional>
#include <vector>

#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/host/mock_unknown.h"

namespace veltrane::plugin::test_host {

// Equality covers all four fields, and those a method does not use keep their defaults, so an
// expected {end_edit, 7} matches a recorded endEdit(7).
struct HandlerCall {
    enum Method { begin_edit, perform_edit, end_edit, restart_component };
    Method method;
    vst3::ParamID id = 0;
    double value = 0.0;      // performEdit only
    vst3::int32 flags = 0;   // restartComponent only
    friend bool operator==(const HandlerCall&, const HandlerCall&) = default;
};

class MockComponentHandler final : public MockUnknown<vst3::IComponentHandler> {
public:
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIComponentHandlerIid});
    }

    vst3::tresult beginEdit(vst3::ParamID id) override {
        calls.push_back({HandlerCall::begin_edit, id});
        // Calls the hook makes back into this handler land after this entry, which keeps the list
        // in the order the calls began.
        if (on_begin_edit) on_begin_edit();
        return vst3::kResultOk;
    }
    vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override {
        calls.push_back({HandlerCall::perform_edit, id, value});
        return vst3::kResultOk;
    }
    vst3::tresult endEdit(vst3::ParamID id) override {
        calls.push_back({HandlerCall::end_edit, id});
        return vst3::kResultOk;
    }
    vst3::tresult restartComponent(vst3::int32 flags) override {
        calls.push_back({HandlerCall::restart_component, 0, 0.0, flags});
        if (on_restart_component) on_restart_component();
        return vst3::kResultOk;
    }

    std::vector<HandlerCall> calls;
    // Run inside every beginEdit and restartComponent, after the call is recorded.
    std::function<void()> on_begin_edit;
    std::function<void()> on_restart_component;
};

}  // namespace veltrane::plugin::test_host
