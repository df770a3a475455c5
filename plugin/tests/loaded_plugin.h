#pragma once
// The fixture of the tests that drive the built bundle like a host: the module is loaded for each test and
// the factory taken from it.

#include <gtest/gtest.h>

#include "plugin/tests/host/plugin_test_host.h"

namespace veltrane::plugin::test_host {

inline std::filesystem::path built_bundle() { return std::filesystem::path(VELTRANE_BINARY_DIR) / "bin/Veltrane.vst3"; }

class LoadedPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = PluginModule::load(built_bundle());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        module_ = std::move(loaded.value());
        factory_ = module_->factory();
        ASSERT_TRUE(factory_);
    }

    // A new component answering `iid`, or an empty Ref.
    template <typename Interface>
    Ref<Interface> create(const vst3::Uid& iid) {
        void* object = nullptr;
        if (factory_->createInstance(vst3::kVeltraneClassId.tuid(), iid.tuid(), &object) != vst3::kResultOk) return {};
        return Ref<Interface>(static_cast<Interface*>(object));
    }

    // Declared first so it is destroyed last, after every reference into it.
    std::unique_ptr<PluginModule> module_;
    Ref<vst3::IPluginFactory> factory_;
};

}  // namespace veltrane::plugin::test_host
