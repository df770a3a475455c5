// Loading the built bundle as a Linux host does, from its folder alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

TEST(PluginModule, FindsTheLibraryInsideTheBundle) {
    const auto library = bundle_library_path(built_bundle());
    EXPECT_EQ(library, built_bundle() / "Contents/x86_64-linux/Veltrane.so");
    EXPECT_TRUE(std::filesystem::is_regular_file(library));
    EXPECT_EQ(bundle_library_path("/plugins/Veltrane.vst3/"), bundle_library_path("/plugins/Veltrane.vst3"));
}

TEST(PluginModule, ReportsAMissingBundle) {
    auto loaded = PluginModule::load(std::filesystem::path(VELTRANE_BINARY_DIR) / "no-such/Other.vst3");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("Other.so"), std::string::npos) << loaded.error();
}

// A whole host session, three times in one process: load, entry, factory, the class, instances under both
// usual ids, everything released, exit, unload.
TEST(PluginModule, LoadsAndUnloadsRepeatedly) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto loaded = PluginModule::load(built_bundle());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        PluginModule& module = *loaded.value();
        {
            Ref<IPluginFactory> factory = module.factory();
            ASSERT_TRUE(factory);
            PClassInfo info{};
            ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
            EXPECT_STREQ(info.name, "Veltrane");

            for (const Uid& iid : {kIComponentIid, kIEditControllerIid}) {
                void* object = nullptr;
                ASSERT_EQ(factory->createInstance(info.cid, iid.tuid(), &object), kResultOk);
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(static_cast<FUnknown*>(object)->release(), 0u);
            }
            EXPECT_EQ(factory.release(), 0u);
        }
        EXPECT_TRUE(module.close()) << "ModuleExit";
    }
}

}  // namespace
}  // namespace veltrane::plugin::test_host
