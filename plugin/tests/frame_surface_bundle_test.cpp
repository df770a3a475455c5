// The built bundle's editor driven as a frame-surface host drives it, in a process of its own so that the
// process's threads before loading and after unloading can be compared. The session also writes the frames
// it was shown, in English and Japanese at scales 1 and 1.5, into build/screenshots/editor/ for people to
// look at.
#include <gtest/gtest.h>

#include <string>

#include "base/test_support/process_threads.h"
#include "base/test_support/run_program.h"
#include "plugin/tests/host/frame_surface_host.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_plug_frame.h"
#include "plugin/tests/loaded_plugin.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

struct EditorShot {
    std::uint32_t language;  // the host's language record
    const char* tag;
    float scale;
    std::uint32_t width;
    std::uint32_t height;
};

constexpr EditorShot kEditorShots[] = {
    {0, "en", 1.0f, 1080, 680},
    {3, "ja", 1.0f, 1080, 680},
    {0, "en", 1.5f, 1620, 1020},
    {3, "ja", 1.5f, 1620, 1020},
};

// One editor session of a host: view, frame and run loop, content scale, attach, frames until idle, a host
// write of the blend (to `blend`), removed.
void show_editor(IEditController& controller, MockComponentHandler& handler, const EditorShot& shot, double blend) {
    SCOPED_TRACE(std::string(shot.tag) + " at " + std::to_string(shot.scale));
    FrameSurfaceHost host(FrameSurfaceHost::Waiting::real_time);
    host.script({{kLanguage, shot.language, 0, 0, 0.0f, 0.0f}});
    MockRunLoop run_loop;
    MockPlugFrame frame(&run_loop);

    Ref<IPlugView> view(controller.createView("editor"));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    void* support = nullptr;
    ASSERT_EQ(view->queryInterface(kIPlugViewContentScaleSupportIid.tuid(), &support), kResultOk);
    Ref<IPlugViewContentScaleSupport> scaling(static_cast<IPlugViewContentScaleSupport*>(support));
    EXPECT_EQ(scaling->setContentScaleFactor(shot.scale), kResultOk);

    FrameSurfaceDescriptor descriptor = host.descriptor();
    ASSERT_EQ(view->attached(&descriptor, "OstrelFrameSurface"), kResultOk);
    EXPECT_TRUE(test_support::has_thread_named("lumbra-editor"));
    ASSERT_TRUE(host.until_idle());
    run_loop.tick();  // the host's run loop delivers queued host edits; the editor made none

    const std::filesystem::path folder = std::filesystem::path(VELTRANE_BINARY_DIR) / "screenshots/editor";
    const std::string name = std::string("editor-") + shot.tag + "-" + (shot.scale == 1.0f ? "1" : "1.5") + ".png";
    EXPECT_TRUE(host.write_last_frame(folder / name));

    // The host writes the A/B blend (id 39) between scenes whose values differ: the run loop's next tick asks
    // it, once, to read every value again.
    handler.calls.clear();
    ASSERT_EQ(controller.setParamNormalized(39, blend), kResultOk);
    run_loop.tick();
    run_loop.tick();
    EXPECT_EQ(handler.calls, (std::vector<HandlerCall>{{HandlerCall::restart_component, 0, 0.0, kParamValuesChanged}}));
    {
        std::lock_guard lock(host.mutex);
        ASSERT_FALSE(host.presents.empty());
        for (const FrameSurfaceHost::Present& present : host.presents) {
            EXPECT_EQ(present.width, shot.width);
            EXPECT_EQ(present.height, shot.height);
            EXPECT_TRUE(present.opaque);
        }
        ASSERT_FALSE(host.cursors.empty());
        EXPECT_EQ(host.cursors.front().presents_before, 1u) << "the first frame reports its cursor";
        EXPECT_EQ(host.foreign_thread_calls, 0) << "every callback on the render thread";
        EXPECT_NE(host.callback_thread, std::this_thread::get_id());
    }

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor")) << "removed returns after the render thread ended";
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    scaling.release();
    EXPECT_EQ(view.release(), 0u);
    EXPECT_EQ(frame.held(), 0) << "the view let go of the host's frame";
}

// Run only inside the process the next test starts: it needs the process's threads to itself.
TEST(FrameSurfaceBundle, DISABLED_WholeHostSession) {
    const std::size_t threads_before = test_support::process_thread_count();
    const plugin::testing::ScopedDataHome data_home("veltrane-bundle-editor");
    {
        auto loaded = PluginModule::load(built_bundle());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        std::unique_ptr<PluginModule> module = std::move(loaded.value());
        {
            Ref<IPluginFactory> factory = module->factory();
            void* object = nullptr;
            ASSERT_EQ(factory->createInstance(kVeltraneClassId.tuid(), kIEditControllerIid.tuid(), &object), kResultOk);
            Ref<IEditController> controller(static_cast<IEditController*>(object));
            ASSERT_EQ(controller->initialize(nullptr), kResultOk);
            MockComponentHandler handler;
            ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
            double blend = 1.0;
            for (const EditorShot& shot : kEditorShots) {
                show_editor(*controller, handler, shot, blend);
                blend = 1.0 - blend;
            }
            EXPECT_EQ(controller->terminate(), kResultOk);
            EXPECT_EQ(handler.held(), 0) << "terminate let go of the handler";
            EXPECT_EQ(controller.release(), 0u);
            EXPECT_EQ(factory.release(), 0u);
        }
        EXPECT_TRUE(module->close()) << "ModuleExit";
    }
    EXPECT_TRUE(test_support::wait_for_thread_count(threads_before)) << "every thread of the plug-in ended";
    EXPECT_FALSE(test_support::has_thread_named("lumbra-editor"));
    EXPECT_FALSE(test_support::has_thread_named("Veltrane files"));
}

TEST(FrameSurfaceBundle, HostSessionInAProcessOfItsOwn) {
    const test::ProgramRun run = test::run_disabled_test_alone("FrameSurfaceBundle.DISABLED_WholeHostSession");
    EXPECT_TRUE(test::passed_alone(run)) << run.output;
}

}  // namespace
}  // namespace veltrane::plugin::test_host
