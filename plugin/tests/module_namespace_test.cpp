// A module that a host unloads and loads again opens libzip in the link namespace its first load made instead
// of a new one each time (a process has only 16), and the preset library it reads through libzip still works.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>

#include "base/test_support/process_census.h"
#include "base/test_support/run_program.h"
#include "core/mixbus/patch.h"
#include "engine/documents/preset_library.h"
#include "engine/jobs/preset_worker.h"
#include "plugin/tests/module_editor_session.h"
#include "plugin/tests/scoped_data_home.h"

namespace veltrane::plugin::test_host {
namespace {

using test::loaded_copies;

constexpr const char* kLibzip = "libzip.so.4";

// The file of the test program's own libzip, which it links like any host's library.
std::filesystem::path own_libzip() {
    void* handle = dlopen(kLibzip, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return {};
    link_map* map = nullptr;
    const bool found = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0;
    std::filesystem::path file = found ? map->l_name : "";
    dlclose(handle);
    return file;
}

// Run only inside the process the next test starts: the namespaces and mappings must be this process's alone.
TEST(ModuleNamespace, DISABLED_ReloadedModuleOpensLibzipInTheNamespaceItMadeBefore) {
    const plugin::testing::ScopedDataHome data_home("veltrane-module-namespace");
    const std::filesystem::path module_library = bundle_library_path(built_bundle());
    const std::filesystem::path libzip = own_libzip();
    ASSERT_FALSE(libzip.empty()) << "the test program links libzip";
    ASSERT_EQ(loaded_copies(libzip), 1u);

    const std::uint64_t empty_library = editor_session(built_bundle()).digest;
    ASSERT_EQ(loaded_copies(libzip), 1u) << "an empty preset library needs no libzip";

    // One preset in the library, written with the test program's own libzip.
    const auto folder = preset_library_folder();
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(handle_preset_request(preset_library_spec(*folder), library_request::Save{"Namespaces"},
                                      default_patch()).ok());

    std::uint64_t listed = 0;
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        const std::uint64_t digest = editor_session(built_bundle()).digest;
        if (load == 1) listed = digest;
        EXPECT_NE(digest, empty_library) << "the editor lists the preset";
        EXPECT_EQ(digest, listed) << "the preset library reads as after the first load";
        EXPECT_EQ(loaded_copies(libzip), 2u) << "one copy beside the program's own, in the module's namespace";
        EXPECT_FALSE(test::is_mapped(module_library)) << "the module stays loaded after dlclose";
    }
}

TEST(ModuleNamespace, ReloadsInAProcessOfItsOwn) {
    const test::ProgramRun run =
        test::run_disabled_test_alone("ModuleNamespace.DISABLED_ReloadedModuleOpensLibzipInTheNamespaceItMadeBefore");
    EXPECT_TRUE(test::passed_alone(run)) << run.output;
}

}  // namespace
}  // namespace veltrane::plugin::test_host
