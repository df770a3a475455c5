// The component's life cycle as a host drives it through the built bundle, against a mock handler that
// counts the references the plug-in takes.
#include <gtest/gtest.h>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

class ComponentLifeCycleTest : public LoadedPlugin {
protected:
    void SetUp() override {
        LoadedPlugin::SetUp();
        component_ = create<IComponent>(kIComponentIid);
        ASSERT_TRUE(component_);
        controller_ = query_interface<IEditController>(component_.get(), kIEditControllerIid);
        ASSERT_TRUE(controller_);
    }

    // Declared before the component so they outlive every reference it holds.
    MockComponentHandler handler_;
    MockComponentHandler other_handler_;
    Ref<IComponent> component_;
    Ref<IEditController> controller_;
};

TEST_F(ComponentLifeCycleTest, HostDrivenLifeCycleGivesBackEveryReference) {
    EXPECT_EQ(component_->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller_->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
    EXPECT_EQ(handler_.held(), 1);

    EXPECT_EQ(controller_->terminate(), kResultOk);
    EXPECT_EQ(handler_.held(), 0) << "terminate releases the handler";
    EXPECT_EQ(component_->terminate(), kResultOk);

    EXPECT_EQ(component_->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller_->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
    EXPECT_EQ(handler_.held(), 1) << "initialize opens the link again";

    controller_.release();
    EXPECT_EQ(handler_.held(), 1);
    EXPECT_EQ(component_.release(), 0u);
    EXPECT_EQ(handler_.held(), 0) << "destruction releases the handler";
}

TEST_F(ComponentLifeCycleTest, AfterTerminateTheHandlerIsNotTaken) {
    ASSERT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
    ASSERT_EQ(component_->terminate(), kResultOk);

    EXPECT_EQ(controller_->setComponentHandler(&other_handler_), kResultOk);
    EXPECT_EQ(other_handler_.add_ref_calls(), 0);
    EXPECT_EQ(handler_.held(), 0);

    // initialize through the position-0 table reopens the link as well.
    auto base = query_interface<IPluginBase>(component_.get(), kIPluginBaseIid);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->initialize(nullptr), kResultOk);
    EXPECT_EQ(controller_->setComponentHandler(&other_handler_), kResultOk);
    EXPECT_EQ(other_handler_.held(), 1);
    EXPECT_EQ(base->terminate(), kResultOk);
    EXPECT_EQ(other_handler_.held(), 0);
}

TEST_F(ComponentLifeCycleTest, NewHandlerReleasesThePreviousAndNullClearsTheSlot) {
    ASSERT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
    ASSERT_EQ(controller_->setComponentHandler(&other_handler_), kResultOk);
    EXPECT_EQ(handler_.held(), 0);
    EXPECT_EQ(other_handler_.held(), 1);
    ASSERT_EQ(controller_->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(other_handler_.held(), 0);
}

// A failure inside the guarded slot (a failed check or any other exception) answers kResultFalse and
// leaves the stored handler as it was; nothing reaches the host.
TEST_F(ComponentLifeCycleTest, HandlerWhoseAddRefFailsIsRefused) {
    ASSERT_EQ(controller_->setComponentHandler(&handler_), kResultOk);
    for (AddRefFailure failure : {AddRefFailure::failed_check, AddRefFailure::runtime_error}) {
        other_handler_.add_ref_failure = failure;
        tresult result = kResultOk;
        EXPECT_NO_THROW(result = controller_->setComponentHandler(&other_handler_));
        EXPECT_EQ(result, kResultFalse);
        EXPECT_EQ(other_handler_.held(), 0);
        EXPECT_EQ(handler_.held(), 1);
    }
}

}  // namespace
}  // namespace veltrane::plugin::test_host
