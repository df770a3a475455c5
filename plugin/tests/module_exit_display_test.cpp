// What the module leaves behind once a Linux host has shown its editor in an X11 window, closed it, released
// everything and called ModuleExit: no child program, no thread, no open descriptor, and after dlclose not
// even the library. The editor draws on the host's own thread, as in a real host. CTest runs these under
// Xvfb; without a display they are skipped.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "base/test_support/process_census.h"
#include "base/test_support/process_threads.h"
#include "base/test_support/run_program.h"
#include "plugin/tests/host/x11_test_host.h"
#include "plugin/tests/loaded_plugin.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace std::chrono_literals;
using namespace vst3;
using test::child_processes;

struct Census {
    std::set<std::string> children;
    std::size_t descriptors = 0;
    std::size_t threads = 0;
};

Census take_census() { return {child_processes(), test::open_descriptors(), test_support::process_thread_count()}; }

void expect_as_before(const Census& before, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(test_support::wait_for_thread_count(before.threads)) << "threads left running";
    const Census now = take_census();
    EXPECT_EQ(now.children, before.children) << "a child program outlives the module";
    EXPECT_EQ(now.descriptors, before.descriptors) << "descriptors left open";
}

// One editor of a new instance shown in a host window until it has drawn text (so the shaper program runs),
// then closed and every object released.
void show_and_close_editor(PluginModule& module, HostDisplay& display, const Census& before) {
    Ref<IPluginFactory> factory = module.factory();
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(kVeltraneClassId.tuid(), kIEditControllerIid.tuid(), &object), kResultOk);
    Ref<IEditController> controller(static_cast<IEditController*>(object));
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    {
        HostRunLoop run_loop;
        HostPlugFrame frame(&run_loop);
        Ref<IPlugView> view(controller->createView("editor"));
        ASSERT_TRUE(view);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
        ViewRect size{};
        view->getSize(&size);
        const XWindow window = display.make_top_level(static_cast<std::uint32_t>(size.right - size.left),
                                                      static_cast<std::uint32_t>(size.bottom - size.top),
                                                      "Veltrane editor (module exit)");
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(window), "X11EmbedWindowID"), kResultOk);
        const auto drew_text = [&] {
            if (child_processes().size() <= before.children.size()) return false;
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            const std::vector<std::uint32_t> shown = display.read_pixels(window, width, height);
            return std::any_of(shown.begin(), shown.end(), [](std::uint32_t pixel) { return pixel != 0; });
        };
        run_loop.run_for(20s, drew_text);
        EXPECT_TRUE(drew_text()) << "the editor drew no text";
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(view->setFrame(nullptr), kResultOk);
        display.destroy(window);
        EXPECT_EQ(run_loop.held(), 0);
    }
    EXPECT_EQ(controller->terminate(), kResultOk);
}

// Run only inside the process the next test starts: this process's children, threads and descriptors, and the
// module's static objects, must be its own.
TEST(DisplayPluginModule, DISABLED_LeavesNothingBehindAfterExit) {
    const testing::ScopedDataHome data_home("veltrane-module-exit");
    std::unique_ptr<HostDisplay> display = HostDisplay::open();
    if (!display) GTEST_SKIP() << "no display";
    const std::filesystem::path library = bundle_library_path(built_bundle());
    const Census before = take_census();

    // A whole host session: the library goes away with everything it started.
    {
        auto loaded = PluginModule::load(built_bundle());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        show_and_close_editor(*loaded.value(), *display, before);
        EXPECT_TRUE(loaded.value()->close());
    }
    expect_as_before(before, "after the first session");
    EXPECT_FALSE(test::is_mapped(library)) << "the library stays loaded after dlclose";

    // The library held by a second handle stays loaded through ModuleExit; ModuleEntry again makes it work
    // as before, and the next ModuleExit stops what it started again.
    void* held = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(held, nullptr) << dlerror();
    for (const char* round : {"first round on one library", "second round on one library"}) {
        SCOPED_TRACE(round);
        auto loaded = PluginModule::load(built_bundle());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        show_and_close_editor(*loaded.value(), *display, before);
        EXPECT_TRUE(loaded.value()->close());
        expect_as_before(before, round);
    }
    dlclose(held);
    EXPECT_FALSE(test::is_mapped(library));
    EXPECT_EQ(display->errors(), std::vector<std::string>{}) << "an X error reached the process's handler";
}

TEST(DisplayPluginModule, LeavesNothingBehindAfterExitInAProcessOfItsOwn) {
    if (!HostDisplay::open()) GTEST_SKIP() << "no display";
    const test::ProgramRun run =
        test::run_disabled_test_alone("DisplayPluginModule.DISABLED_LeavesNothingBehindAfterExit");
    EXPECT_TRUE(test::passed_alone(run)) << run.output;
}

}  // namespace
}  // namespace veltrane::plugin::test_host
