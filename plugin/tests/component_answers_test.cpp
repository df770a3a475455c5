// The component's fixed answers, asked through the built bundle as a host asks them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/units.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

// One component and each of its interfaces.
struct Tables {
    // The object itself; the five interfaces below are queried from it in SetUp, so what one call
    // stores can be read back by a later one.
    Ref<IComponent> component;
    Ref<IAudioProcessor> processor;
    Ref<IEditController> controller;
    Ref<IUnitInfo> units;
    Ref<IProgramListData> program_data;
    Ref<IProcessContextRequirements> context_requirements;
};

// Creates one component through the loaded bundle and queries its other interfaces once, so the
// tests can call any of them without checking for null. A fatal failure in SetUp makes the test
// framework skip the test body, which is what keeps the table of questions from calling through an
// empty Ref.
class ComponentAnswersTest : public LoadedPlugin {
protected:
    void SetUp() override {
        // A fatal assertion in the base SetUp returns from that call only, so the component is
        // still checked below.
        LoadedPlugin::SetUp();
        tables_.component = create<IComponent>(kIComponentIid);
        ASSERT_TRUE(tables_.component);
        // A borrowed pointer for the queries; tables_.component keeps the reference that holds the
        // object alive.
        FUnknown* object = tables_.component.get();
        tables_.processor = query_interface<IAudioProcessor>(object, kIAudioProcessorIid);
        tables_.controller = query_interface<IEditController>(object, kIEditControllerIid);
        tables_.units = query_interface<IUnitInfo>(object, kIUnitInfoIid);
        tables_.program_data = query_interface<IProgramListData>(object, kIProgramListDataIid);
        tables_.context_requirements =
            query_interface<IProcessContextRequirements>(object, kIProcessContextRequirementsIid);
        ASSERT_TRUE(tables_.processor && tables_.controller && tables_.units && tables_.program_data &&
                    tables_.context_requirements);
    }

    // A member of the derived fixture, so its references are dropped before the LoadedPlugin base
    // is destroyed.
    Tables tables_;
};

TEST_F(ComponentAnswersTest, FixedAnswers) {
    // A real buffer, so the refusal of getProgramPitchName cannot be blamed on a null pointer.
    String128 name{};
    // Starts at a value other than the expected 0, so the row that reads it back proves
    // getUnitByBus wrote it.
    UnitID unit = 99;
    // One row for each question: a label for the failure message, the call and its answer. The
    // name and unit locals are declared first because some rows capture them by reference.
    const struct {
        const char* slot;
        // Answers widen to int64, so status codes, counts and ids fit one table and one
        // comparison.
        std::function<int64(Tables&)> ask;
        // The unit rows hang together: with 7 units the ids run from 0 to 6, so 7 and -1 are
        // refused and the selection stays at 0, then 6 is accepted and read back, and 0 restores
        // the start.
        int64 expected;
    } cases[] = {
        {"getControllerClassId(null)", [](Tables& t) { return t.component->getControllerClassId(nullptr); },
         kInvalidArgument},
        {"setIoMode(0)", [](Tables& t) { return t.component->setIoMode(0); }, kResultOk},
        {"setIoMode(2)", [](Tables& t) { return t.component->setIoMode(2); }, kResultOk},
        {"getLatencySamples", [](Tables& t) { return t.processor->getLatencySamples(); }, 384},
        {"getParameterCount", [](Tables& t) { return t.controller->getParameterCount(); }, 40},
        {"getUnitCount", [](Tables& t) { return t.units->getUnitCount(); }, 7},
        {"getProgramListCount", [](Tables& t) { return t.units->getProgramListCount(); }, 1},
        {"hasProgramPitchNames", [](Tables& t) { return t.units->hasProgramPitchNames(0, 0); }, kResultFalse},
        {"getProgramPitchName", [&](Tables& t) { return t.units->getProgramPitchName(0, 0, 60, name); },
         kInvalidArgument},
        {"setUnitProgramData", [](Tables& t) { return t.units->setUnitProgramData(0, 0, nullptr); },
         kInvalidArgument},
        {"getSelectedUnit at first", [](Tables& t) { return t.units->getSelectedUnit(); }, 0},
        {"selectUnit(7)", [](Tables& t) { return t.units->selectUnit(7); }, kInvalidArgument},
        {"selectUnit(-1)", [](Tables& t) { return t.units->selectUnit(-1); }, kInvalidArgument},
        {"getSelectedUnit after refusals", [](Tables& t) { return t.units->getSelectedUnit(); }, 0},
        {"selectUnit(6)", [](Tables& t) { return t.units->selectUnit(6); }, kResultOk},
        {"getSelectedUnit after selectUnit(6)", [](Tables& t) { return t.units->getSelectedUnit(); }, 6},
        {"selectUnit(0)", [](Tables& t) { return t.units->selectUnit(0); }, kResultOk},
        {"getSelectedUnit after selectUnit(0)", [](Tables& t) { return t.units->getSelectedUnit(); }, 0},
        {"getUnitByBus(null)", [](Tables& t) { return t.units->getUnitByBus(kAudio, kInput, 0, 0, nullptr); },
         kInvalidArgument},
        {"getUnitByBus(output)", [&](Tables& t) { return t.units->getUnitByBus(kAudio, kOutput, 0, 1, &unit); },
         kResultOk},
        {"unit of the output bus", [&](Tables&) { return int64{unit}; }, 0},
        {"programDataSupported(0)", [](Tables& t) { return t.program_data->programDataSupported(0); }, kResultTrue},
        {"programDataSupported(1)", [](Tables& t) { return t.program_data->programDataSupported(1); }, kResultFalse},
        {"programDataSupported(-1)", [](Tables& t) { return t.program_data->programDataSupported(-1); },
         kResultFalse},
        {"setProgramData", [](Tables& t) { return t.program_data->setProgramData(0, 0, nullptr); }, kNotImplemented},
        {"getProcessContextRequirements",
         [](Tables& t) { return t.context_requirements->getProcessContextRequirements(); }, 0},
    };
    // In order: later rows see what earlier ones stored.
    for (const auto& c : cases) EXPECT_EQ(c.ask(tables_), c.expected) << c.slot;
}

TEST_F(ComponentAnswersTest, NoControllerClassButSixteenZeroBytes) {
    TUID id;
    // Filled with a nonzero byte first, so zeros found below can only have been written by the
    // call. sizeof counts the whole array because id is a local array and not a parameter.
    std::memset(id, 0xA5, sizeof id);
    // The answer is kResultFalse and yet the buffer is written, so a host that ignores the result
    // reads zeros and not leftovers.
    EXPECT_EQ(tables_.component->getControllerClassId(id), kResultFalse);
    for (std::size_t i = 0; i < sizeof id; ++i) EXPECT_EQ(id[i], 0) << "byte " << i;
}

}  // namespace
}  // namespace veltrane::plugin::test_host
