// The state slots on a component built in this process: queued editor edits, the processor lock, and the
// serialiser's refusal of invalid Programs.
#include <gtest/gtest.h>

#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/state/plugin_state.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_stream.h"

namespace veltrane::plugin {
namespace {

using test_host::HandlerCall;
using test_host::MockStream;

// Gives up the pointer's reference through release() instead of deleting, because a VST 3 object
// is reference counted and decides for itself when it goes.
struct StateComponentReleaser {
    void operator()(PluginComponent* component) const { component->release(); }
};
using StateOwnedComponent = std::unique_ptr<PluginComponent, StateComponentReleaser>;

TEST(PluginStateInProcess, OnlyTheComponentsGetStateDeliversQueuedEdits) {
    StateOwnedComponent component(build_plugin_component());
    test_host::MockComponentHandler handler;
    ASSERT_EQ(component->setComponentHandler(&handler), vst3::kResultOk);
    vst3::IComponent& as_component = *component;
    vst3::IEditController& as_controller = *component;

    // Edit 2 is queued by a sink on the component's own session and host link. The handler has
    // still heard nothing after the controller's getState, so neither send nor that slot delivers.
    // The component's getState then hands over the one begin. A begin changes no value, which is
    // why both streams hold equal bytes.
    HostEditSink queued_sink(component->session(), component->host_link());
    queued_sink.send({HostEditKind::begin, 2, 0.0});
    MockStream controller_stream;
    EXPECT_EQ(as_controller.getState(&controller_stream), vst3::kResultOk);
    EXPECT_TRUE(handler.calls.empty());

    MockStream component_stream;
    EXPECT_EQ(as_component.getState(&component_stream), vst3::kResultOk);
    const std::vector<HandlerCall> delivered = {{HandlerCall::begin_edit, 2}};
    EXPECT_EQ(handler.calls, delivered);
    EXPECT_EQ(component_stream.bytes, controller_stream.bytes);
    // The handler is declared after the component and is therefore destroyed first, so the
    // component is terminated while the handler still exists.
    component->terminate();
}

TEST(PluginStateInProcess, StateSlotsNeverWaitForTheProcessorLock) {
    StateOwnedComponent component(build_plugin_component());
    vst3::IComponent& as_component = *component;
    vst3::IEditController& as_controller = *component;
    // The test thread itself holds the lock for the whole test, so a slot that waited for it would
    // hang here instead of failing an expectation.
    auto held = component->processor().lock();

    MockStream saved;
    EXPECT_EQ(as_component.getState(&saved), vst3::kResultOk);
    MockStream saved_again;
    EXPECT_EQ(as_controller.getState(&saved_again), vst3::kResultOk);
    MockStream loaded(saved.bytes);
    EXPECT_EQ(as_component.setState(&loaded), vst3::kResultOk);
    MockStream loaded_again(saved.bytes);
    EXPECT_EQ(as_controller.setComponentState(&loaded_again), vst3::kResultOk);
}

TEST(PluginStateInProcess, SerialiserRefusesInvalidPrograms) {
    Program morph_too_far = default_program();
    morph_too_far.morph = 1.0001f;
    Program marker_too_high = default_program();
    // Each Program differs from the default in one field, and the default itself is accepted
    // below, so a refusal can only come from that field.
    marker_too_high.scenes[1].preset = 72;
    EXPECT_FALSE(serialize_plugin_state(morph_too_far));
    EXPECT_FALSE(serialize_plugin_state(marker_too_high));
    EXPECT_TRUE(serialize_plugin_state(default_program()));
}

}  // namespace
}  // namespace veltrane::plugin
