// Host parameter calls on a component built in this process, where the test can reach its session and host
// link: queued editor edits before a read, and a cell held busy by a stalled writer.
#include <gtest/gtest.h>

#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/tests/host/mock_component_handler.h"

namespace veltrane::plugin {
namespace {

using test_host::HandlerCall;

struct ComponentReleaser {
    void operator()(PluginComponent* component) const { component->release(); }
};
using OwnedComponent = std::unique_ptr<PluginComponent, ComponentReleaser>;

TEST(HostParametersInProcess, ReadingDeliversQueuedEditsFirst) {
    OwnedComponent component(build_plugin_component());
    test_host::MockComponentHandler handler;
    ASSERT_EQ(component->setComponentHandler(&handler), vst3::kResultOk);
    // A frame-surface editor's sink queues its edits for the UI thread.
    HostEditSink sink(component->session(), component->host_link());
    sink.send({HostEditKind::begin, 4, 0.0});
    sink.send({HostEditKind::perform, 4, 0.75});
    EXPECT_TRUE(handler.calls.empty());
    handler.on_begin_edit = [&] { EXPECT_EQ(component->setParamNormalized(4, 0.75), vst3::kResultOk); };

    EXPECT_EQ(component->getParamNormalized(4), 0.75) << "the handler's edit came before the read";
    const std::vector<HandlerCall> delivered = {{HandlerCall::begin_edit, 4}, {HandlerCall::perform_edit, 4, 0.75}};
    EXPECT_EQ(handler.calls, delivered);
    component->terminate();
}

TEST(HostParametersInProcess, SetGivesUpWhileTheCellIsBusy) {
    OwnedComponent component(build_plugin_component());
    ProgramSnapshotCell& cell = component->session()->program;
    cell.generation.store(1);
    EXPECT_EQ(component->setParamNormalized(0, 0.2), vst3::kResultFalse);
    cell.generation.store(2);
    EXPECT_EQ(component->setParamNormalized(0, 0.2), vst3::kResultOk);
    EXPECT_NEAR(component->getParamNormalized(0), 0.2, 1e-6);
    EXPECT_EQ(snapshot_generation(cell), 4u);

    // A value within 2e-7 of the current one writes nothing.
    EXPECT_EQ(component->setParamNormalized(0, component->getParamNormalized(0) + 1e-7), vst3::kResultOk);
    EXPECT_EQ(snapshot_generation(cell), 4u);
}

}  // namespace
}  // namespace veltrane::plugin
