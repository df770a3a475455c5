// The module's text through the bundle's shaper program, in a host session: the editor draws with it, draws
// unshaped when the program is missing (and says so once), and no program outlives the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "base/test_support/process_census.h"
#include "base/test_support/run_program.h"
#include "base/test_support/scratch_folder.h"
#include "plugin/shaping/shaper_process.h"
#include "plugin/tests/host/frame_surface_host.h"
#include "plugin/tests/host/mock_plug_frame.h"
#include "plugin/tests/loaded_plugin.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;
using test::child_processes;

struct EditorSession {
    std::uint64_t digest = 0;  // of the last frame
    size_t children = 0;       // of this process, with the editor closed and the module still loaded
};

// The bundle loaded, its editor shown in English until idle and closed, the module unloaded.
EditorSession editor_session(const std::filesystem::path& bundle) {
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
    session.children = child_processes().size();
    EXPECT_TRUE(module->close());
    return session;
}

// Run only inside the process the next test starts: the module's static objects and this process's children
// must be its own.
TEST(ModuleShaping, DISABLED_EditorSessionsWithAndWithoutTheProgram) {
    const plugin::testing::ScopedDataHome data_home("veltrane-module-shaping");
    const std::set<std::string> children_before = child_processes();
    const EditorSession shaped = editor_session(built_bundle());
    EXPECT_EQ(shaped.children, children_before.size() + 1) << "the shaper program runs while the module is loaded";
    EXPECT_EQ(editor_session(built_bundle()).digest, shaped.digest) << "the same frame again";

    const test::ScratchFolder folder("module-shaping");
    const std::filesystem::path copy = folder / "Veltrane.vst3";
    std::filesystem::copy(built_bundle(), copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path library_folder = bundle_library_path(copy).parent_path();
    ASSERT_TRUE(std::filesystem::remove(library_folder / kShaperProgramName));
    const EditorSession unshaped = editor_session(copy);
    EXPECT_EQ(unshaped.children, children_before.size());
    EXPECT_NE(unshaped.digest, 0u);
    EXPECT_NE(unshaped.digest, shaped.digest) << "kerning is gone";

    EXPECT_EQ(child_processes(), children_before) << "every shaper program was collected";
}

TEST(ModuleShaping, SessionsInAProcessOfTheirOwn) {
    const test::ProgramRun run =
        test::run_disabled_test_alone("ModuleShaping.DISABLED_EditorSessionsWithAndWithoutTheProgram");
    EXPECT_TRUE(test::passed_alone(run)) << run.output;
    const std::string said = "text is drawn unshaped from now on";
    const size_t first = run.output.find(said);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(said, first + 1), std::string::npos) << "said once: " << run.output;
}

}  // namespace
}  // namespace veltrane::plugin::test_host
