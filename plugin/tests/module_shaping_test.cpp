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
#include "plugin/tests/module_editor_session.h"
#include "plugin/tests/scoped_data_home.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;
using test::child_processes;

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
