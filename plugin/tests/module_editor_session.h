#pragma once
// One host session of a built bundle for the tests that run the module in a process of their own: the bundle
// loaded, its editor shown on a frame surface until idle and closed, ModuleExit, the library unloaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "base/test_support/process_census.h"
#include "plugin/tests/host/frame_surface_host.h"
#include "plugin/tests/host/mock_plug_frame.h"
#include "plugin/tests/loaded_plugin.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin::test_host {

struct EditorSession {
    std::uint64_t digest = 0;  // of the last frame
    size_t children = 0;       // of this process, with the editor closed and the module still loaded
};

inline EditorSession editor_session(const std::filesystem::path& bundle) {
    using namespace vst3;
    auto loaded = PluginModule::load(bundle);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    if (!loaded.ok()) return {};
    std::unique_ptr<PluginModule> module = std::move(loaded.value());
    EditorSession session;
    {
        Ref<IPluginFactory> factory = module->factory();
        void* object = nullptr;
        EXPECT_EQ(factory->createInstance(kVeltraneClassId.tuid(), kIEditControllerIid.tuid(), &object), kResultOk);
        Ref<IEditController> controller(static_cast<IEditController*>(object));
        EXPECT_EQ(controller->initialize(nullptr), kResultOk);
        {
            FrameSurfaceHost host(FrameSurfaceHost::Waiting::real_time);
            MockRunLoop run_loop;
            MockPlugFrame frame(&run_loop);
            Ref<IPlugView> view(controller->createView("editor"));
            EXPECT_EQ(view->setFrame(&frame), kResultOk);
            FrameSurfaceDescriptor descriptor = host.descriptor();
            EXPECT_EQ(view->attached(&descriptor, "OstrelFrameSurface"), kResultOk);
            EXPECT_TRUE(host.until_idle());
            {
                std::lock_guard lock(host.mutex);
                if (!host.presents.empty()) session.digest = host.presents.back().digest;
            }
            EXPECT_EQ(view->removed(), kResultOk);
            EXPECT_EQ(view->setFrame(nullptr), kResultOk);
        }
        EXPECT_EQ(controller->terminate(), kResultOk);
    }
    session.children = test::child_processes().size();
    EXPECT_TRUE(module->close());
    return session;
}

}  // namespace veltrane::plugin::test_host
