// Host parameter calls on a component built in this process, where the test can reach its session and host
// link: queued editor edits before a read, a cell held busy by a stalled writer, and the host told to read
// every value again when its write of the blend moved them.
#include <gtest/gtest.h>

#include "core/mixbus/factory_presets.h"
#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/run_loop_timer.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_plug_frame.h"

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

// The host's normalised value of each Patch id in `patch`, by the Patch's own ranges.
std::vector<double> host_view_of(const Patch& patch) {
    std::vector<double> values;
    for (std::size_t i = 0; i < kParamCount; ++i) {
        const auto id = static_cast<ParamId>(i);
        values.push_back(normalize_parameter(param_spec(id), patch_value(patch, id)));
    }
    return values;
}

TEST(HostParametersInProcess, AHostWriteThatMovesOtherValuesGetsOneRestartAtTheNextTick) {
    // The host's objects first: they outlive the references the component takes.
    test_host::MockComponentHandler handler;
    test_host::MockRunLoop run_loop;
    OwnedComponent component(build_plugin_component());
    ASSERT_EQ(component->setComponentHandler(&handler), vst3::kResultOk);
    // The tick of an open editor's run loop.
    ComRef<vst3::ITimerHandler> timer = create_run_loop_timer(component->host_link(), component->session());
    ASSERT_EQ(run_loop.registerTimer(timer.get(), 16), vst3::kResultOk);

    // The default Program: scene A the default Patch with the limiter off, scene B factory preset 0.
    Patch scene_a = default_patch();
    set_patch_value(scene_a, ParamId::LimiterEnabled, 0.0f);
    const Patch scene_b = factory_preset_patches()[0];
    ASSERT_NE(host_view_of(scene_a), host_view_of(scene_b));
    const struct {
        const char* name;
        vst3::ParamID id;
        double value;
        const Patch* shown;  // the Patch every Patch id then reads as, when the row checks it
        bool restart;
    } rows[] = {
        {"the blend to B", kBlendParameterId, 1.0, &scene_b, true},
        {"the blend to B again", kBlendParameterId, 1.0, &scene_b, false},
        {"the blend back to A", kBlendParameterId, 0.0, &scene_a, true},
        {"a value of scene A", 4, 0.8, nullptr, false},
        {"the blend half-way", kBlendParameterId, 0.5, nullptr, true},
        {"a value with the blend half-way: the blend moves to the scene", 4, 0.3, nullptr, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        handler.calls.clear();
        ASSERT_EQ(component->setParamNormalized(row.id, row.value), vst3::kResultOk);
        EXPECT_TRUE(handler.calls.empty()) << "nothing is sent from inside the host's call";
        if (row.shown != nullptr) {
            const std::vector<double> expected = host_view_of(*row.shown);
            for (vst3::ParamID id = 0; id < kParamCount; ++id) {
                EXPECT_NEAR(component->getParamNormalized(id), expected[id], 1e-6) << "id " << id;
            }
        }
        run_loop.tick();
        run_loop.tick();
        const std::vector<test_host::HandlerCall> restart = {
            {test_host::HandlerCall::restart_component, 0, 0.0, vst3::kParamValuesChanged}};
        EXPECT_EQ(handler.calls, row.restart ? restart : std::vector<test_host::HandlerCall>{});
    }
    run_loop.unregisterTimer(timer.get());
}

}  // namespace
}  // namespace veltrane::plugin
