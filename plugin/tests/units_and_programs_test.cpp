// Units, the factory program list and each program's data, through the built bundle.
#include <gtest/gtest.h>

#include <string>

#include "core/mixbus/factory_presets.h"
#include "plugin/state/plugin_state.h"
#include "plugin/vst3/component.h"
#include "plugin/vst3/units.h"
#include "plugin/tests/host/mock_stream.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

// Asks the built plug-in for its units, its factory programs and their data through the VST3
// interfaces and checks the answers against tables and the linked preset library. Names arrive as
// UTF-16 ending in a zero and are narrowed character by character, which is right for ASCII text
// only. The fixture creates one component per test and queries it for the other two interfaces.
// Program data is loaded back through setState and read again through getState, so a program must
// survive the full round trip.
std::string units_ascii(const String128 field) {
    const std::u16string text(field);
    return std::string(text.begin(), text.end());
}

class UnitsAndProgramsTest : public LoadedPlugin {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the component is created from the plug-in it loads.
        LoadedPlugin::SetUp();
        component_ = create<IComponent>(kIComponentIid);
        ASSERT_TRUE(component_);
        // Both interfaces are queried from the one component, so a state set through component_
        // shows up in what units_ answers.
        units_ = query_interface<IUnitInfo>(component_.get(), kIUnitInfoIid);
        program_data_ = query_interface<IProgramListData>(component_.get(), kIProgramListDataIid);
        ASSERT_TRUE(units_ && program_data_);
    }

    // The attribute's text, or the refusal's result as text.
    std::string attribute(int32 program, const char* id) {
        String128 text{};
        // A refusal is turned into text, so one string comparison covers both outcomes. Further
        // down, "result 1" stands for an attribute that is not there and "result 2" for a program
        // out of range.
        const tresult result = units_->getProgramInfo(0, program, id, text);
        return result == kResultOk ? units_ascii(text) : "result " + std::to_string(result);
    }

    Program current_program() {
        MockStream stream;
        EXPECT_EQ(component_->getState(&stream), kResultOk);
        // The first four bytes of the stream come before the part the parser takes, so they are
        // skipped.
        std::optional<Program> program = parse_plugin_state(stream.bytes.substr(4));
        EXPECT_TRUE(program);
        // A failed parse has already been reported above; the default program lets the test go on
        // without reading an empty optional.
        return program.value_or(Program{});
    }

    Ref<IComponent> component_;
    Ref<IUnitInfo> units_;
    Ref<IProgramListData> program_data_;
};

TEST_F(UnitsAndProgramsTest, UnitTable) {
    // The row number is also the unit's id. Only the first row, the root, has no parent (-1) and
    // carries program list 0; the others hang below it and have no list (-1).
    const struct {
        const char* name;
        UnitID parent;
        ProgramListID list;
    } rows[] = {
        {"Veltrane", -1, 0}, {"Tone", 0, -1},   {"Dynamic EQ", 0, -1}, {"Dynamics", 0, -1},
        {"Colour", 0, -1},   {"Stereo", 0, -1}, {"Limiter", 0, -1},
    };
    for (int32 index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        UnitInfo info{};
        ASSERT_EQ(units_->getUnitInfo(index, &info), kResultOk);
        EXPECT_EQ(info.id, index);
        EXPECT_EQ(units_ascii(info.name), rows[index].name);
        EXPECT_EQ(info.parentUnitId, rows[index].parent);
        EXPECT_EQ(info.programListId, rows[index].list);
    }
    UnitInfo info{};
    // Seven units have indices 0 to 6, so 7 and -1 are the nearest indices on either side that
    // must be refused.
    EXPECT_EQ(units_->getUnitInfo(7, &info), kInvalidArgument);
    EXPECT_EQ(units_->getUnitInfo(-1, &info), kInvalidArgument);
    EXPECT_EQ(units_->getUnitInfo(0, nullptr), kInvalidArgument);
}

TEST_F(UnitsAndProgramsTest, ProgramList) {
    ProgramListInfo info{};
    ASSERT_EQ(units_->getProgramListInfo(0, &info), kResultOk);
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(units_ascii(info.name), "Veltrane");
    EXPECT_EQ(info.programCount, 72);
    EXPECT_EQ(units_->getProgramListInfo(1, &info), kInvalidArgument);
    EXPECT_EQ(units_->getProgramListInfo(0, nullptr), kInvalidArgument);

    // The order matters: a preset's style number is the index into this list.
    const char* const categories[] = {"Pop",   "Rock",  "Club", "Beats",      "Soul",  "Acoustic",
                                      "Score", "Heavy", "Jazz", "Electronic", "Drums", "Repair"};
    for (int32 program = 0; program < 72; ++program) {
        SCOPED_TRACE(program);
        String128 name{};
        ASSERT_EQ(units_->getProgramName(0, program, name), kResultOk);
        // The linked preset library gives the expected name, so the bundle and the library must
        // agree on every program's place.
        EXPECT_EQ(units_ascii(name), factory_preset_name(program));
        EXPECT_EQ(attribute(program, "Category"), categories[compact_factory_presets()[program].style]);
    }
    String128 name{};
    ASSERT_EQ(units_->getProgramName(0, 71, name), kResultOk);
    // A name written out here, since the loop above would still pass if the library and the bundle
    // changed together.
    EXPECT_EQ(units_ascii(name), "Recover Hit");
    EXPECT_EQ(units_->getProgramName(0, 72, name), kInvalidArgument);
    EXPECT_EQ(units_->getProgramName(0, -1, name), kInvalidArgument);
    EXPECT_EQ(units_->getProgramName(1, 0, name), kInvalidArgument);
    EXPECT_EQ(units_->getProgramName(0, 0, nullptr), kInvalidArgument);
}

TEST_F(UnitsAndProgramsTest, ProgramAttributes) {
    EXPECT_EQ(attribute(0, "Category"), "Pop");
    EXPECT_EQ(attribute(71, "Category"), "Repair");
    // With no state loaded yet the answer is -1. After a load it is the preset's number, as the
    // round-trip test shows.
    EXPECT_EQ(attribute(0, "OstrelActivePreset"), "-1");
    // The attribute is answered on program 0 but not on program 5, although it speaks of the
    // instance and not of one program.
    EXPECT_EQ(attribute(5, "OstrelActivePreset"), "result 1");
    // Attribute ids are compared with their case: a small first letter is an unknown attribute.
    EXPECT_EQ(attribute(0, "category"), "result 1");
    EXPECT_EQ(attribute(72, "Category"), "result 2");
    String128 text{};
    EXPECT_EQ(units_->getProgramInfo(0, 0, nullptr, text), kInvalidArgument);
    EXPECT_EQ(units_->getProgramInfo(0, 0, "Category", nullptr), kInvalidArgument);
    EXPECT_EQ(units_->getProgramInfo(1, 0, "Category", text), kInvalidArgument);
}

TEST_F(UnitsAndProgramsTest, EveryProgramsDataLoadsAsItsPreset) {
    for (int32 n = 0; n < 72; ++n) {
        SCOPED_TRACE(n);
        MockStream data;
        // The stream filled here goes straight into setState, just as a host would pass on a
        // program's data.
        ASSERT_EQ(program_data_->getProgramData(0, n, &data), kResultOk);
        ASSERT_EQ(component_->setState(&data), kResultOk);

        const Program program = current_program();
        Patch expected_a = factory_preset_patches()[n];
        // The program is expected to hold Input and Bypass at 0 whatever the preset says, so both
        // are overwritten in the expected patch.
        set_patch_value(expected_a, ParamId::Input, 0.0f);
        set_patch_value(expected_a, ParamId::Bypass, 0.0f);
        EXPECT_EQ(program.scenes[0], (Scene{expected_a, static_cast<uint8_t>(n)}));
        // The second scene does not depend on n: it holds preset 0 in each program.
        EXPECT_EQ(program.scenes[1], (Scene{factory_preset_patches()[0], 0}));
        EXPECT_EQ(program.morph, 0.0f);
        EXPECT_EQ(program.selected, SceneSlot::A);
        // Asked on program 0 in each pass, the attribute follows the state just loaded: after
        // program 19 it reads "19".
        EXPECT_EQ(attribute(0, "OstrelActivePreset"), std::to_string(n));
    }
}

TEST_F(UnitsAndProgramsTest, ProgramDataRefusals) {
    MockStream data;
    EXPECT_EQ(program_data_->getProgramData(0, -1, &data), kInvalidArgument);
    EXPECT_EQ(program_data_->getProgramData(0, 72, &data), kInvalidArgument);
    EXPECT_EQ(program_data_->getProgramData(1, 0, &data), kInvalidArgument);
    EXPECT_EQ(program_data_->getProgramData(0, 0, nullptr), kInvalidArgument);
    // One stream went through the refused calls and is still empty, so a refusal writes nothing
    // before it returns.
    EXPECT_TRUE(data.bytes.empty());
    EXPECT_EQ(program_data_->setProgramData(0, 0, &data), kNotImplemented);

    // The stream is still empty at this point, so its bytes start with this program's data and the
    // same four-byte skip applies.
    ASSERT_EQ(program_data_->getProgramData(0, 19, &data), kResultOk);
    const std::optional<Program> program = parse_plugin_state(data.bytes.substr(4));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->scenes[0].preset, 19);
    EXPECT_EQ(program->scenes[1].preset, 0);
}

}  // namespace
}  // namespace veltrane::plugin::test_host
