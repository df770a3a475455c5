// Host parameter calls on a component built in this process, where the test can reach its session and host
// link: queued editor edits before a read, a cell held busy by a stalled writer, and the host told to read
// every value again when its write of the blend moved them, from its own call or an open editor's tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/mixbus/factory_presets.h"
#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/view_host_state.h"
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

const std::vector<HandlerCall> kOneRestart = {{HandlerCall::restart_component, 0, 0.0, vst3::kParamValuesChanged}};

// A component with the host's handler, and the frame and run loop an editor would tick on. The host's objects
// come first: they outlive the references the component takes.
struct HostedComponent {
    HostedComponent() { EXPECT_EQ(component->setComponentHandler(&handler), vst3::kResultOk); }
    ~HostedComponent() {
        unhook_host_run_loop(view);
        component->terminate();
    }

    // Hooks a timer into the run loop as an open frame-surface editor does, or takes it out as its closing does.
    void tick_as_open_editor(bool open) {
        if (!open) return unhook_host_run_loop(view);
        std::optional<RunLoopHook> hook = register_run_loop_timer(frame, component->host_link(), component->session());
        ASSERT_TRUE(hook);
        replace_run_loop_hook(view, std::move(hook));
    }

    test_host::MockComponentHandler handler;
    test_host::MockRunLoop run_loop;
    test_host::MockPlugFrame frame{&run_loop};
    OwnedComponent component{build_plugin_component()};
    ViewHostState view;
};

TEST(HostParametersInProcess, AHostWriteThatMovesOtherValuesGetsOneRestartFromTheCallOrTheNextTick) {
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
    for (const bool editor_open : {false, true}) {
        SCOPED_TRACE(editor_open ? "an open editor ticks" : "no editor");
        HostedComponent host;
        host.tick_as_open_editor(editor_open);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            host.handler.calls.clear();
            ASSERT_EQ(host.component->setParamNormalized(row.id, row.value), vst3::kResultOk);
            // Without an editor the host hears from its own call, with one from the tick.
            EXPECT_EQ(host.handler.calls, row.restart && !editor_open ? kOneRestart : std::vector<HandlerCall>{});
            if (row.shown != nullptr) {
                const std::vector<double> expected = host_view_of(*row.shown);
                for (vst3::ParamID id = 0; id < kParamCount; ++id) {
                    EXPECT_NEAR(host.component->getParamNormalized(id), expected[id], 1e-6) << "id " << id;
                }
            }
            host.run_loop.tick();
            host.run_loop.tick();
            EXPECT_EQ(host.handler.calls, row.restart ? kOneRestart : std::vector<HandlerCall>{});
        }
    }
}

TEST(HostParametersInProcess, WritesBetweenTwoTicksOfAnOpenEditorGetOneRestart) {
    HostedComponent host;
    host.tick_as_open_editor(true);
    for (const double blend : {1.0, 0.0, 1.0}) {
        ASSERT_EQ(host.component->setParamNormalized(kBlendParameterId, blend), vst3::kResultOk);
    }
    EXPECT_TRUE(host.handler.calls.empty());
    host.run_loop.tick();
    host.run_loop.tick();
    EXPECT_EQ(host.handler.calls, kOneRestart);

    // Once the editor has closed, the host's write tells it again.
    host.handler.calls.clear();
    host.tick_as_open_editor(false);
    ASSERT_EQ(host.component->setParamNormalized(kBlendParameterId, 0.0), vst3::kResultOk);
    EXPECT_EQ(host.handler.calls, kOneRestart);
}

// A host that reads and writes values from inside the restart, as hosts refreshing their view of the values
// do: the restart is not sent again from inside itself, and what the inner write moved reaches the host with
// its next call.
TEST(HostParametersInProcess, AHostCallingBackFromTheRestartStartsNoOther) {
    HostedComponent host;
    int depth = 0;
    int deepest = 0;
    host.handler.on_restart_component = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        for (vst3::ParamID id = 0; id <= kBlendParameterId; ++id) (void)host.component->getParamNormalized(id);
        EXPECT_EQ(host.component->setParamNormalized(kBlendParameterId, 0.0), vst3::kResultOk);
        --depth;
    };
    ASSERT_EQ(host.component->setParamNormalized(kBlendParameterId, 1.0), vst3::kResultOk);
    EXPECT_EQ(host.handler.calls, kOneRestart);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(host.component->getParamNormalized(kBlendParameterId), 0.0) << "the inner write stands";

    host.handler.on_restart_component = nullptr;
    host.handler.calls.clear();
    ASSERT_EQ(host.component->setParamNormalized(kBlendParameterId, 0.0), vst3::kResultOk);
    EXPECT_EQ(host.handler.calls, kOneRestart) << "the inner write's move, told with the next call";
    host.handler.calls.clear();
    ASSERT_EQ(host.component->setParamNormalized(kBlendParameterId, 0.0), vst3::kResultOk);
    EXPECT_TRUE(host.handler.calls.empty());
}

}  // namespace
}  // namespace veltrane::plugin
