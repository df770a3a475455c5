// IUnitInfo and IProgramListData slots of the plug-in component.
#include "plugin/component/plugin_component.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "core/mixbus/factory_presets.h"
#include "plugin/call_guard.h"
#include "plugin/component/factory_programs.h"
#include "plugin/state/plugin_state.h"
#include "plugin/state/state_stream.h"
#include "plugin/text/host_text.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {
// The root unit and one unit per section of the chain.
constexpr int32 kUnitCount = 7;
// The one program list, of the factory programs.
constexpr ProgramListID kFactoryProgramListId = 0;
constexpr std::string_view kProductName = "Veltrane";

// A row holds no id of its own: the id is the row's position in kUnits.
struct UnitRow {
    std::string_view name;
    UnitID parent;
    ProgramListID program_list;
};

// Indexed by unit id; a parameter of section s lies in unit s + 1, a global one in the root.
constexpr std::array<UnitRow, kUnitCount> kUnits = {{
    {kProductName, kNoParentUnitId, kFactoryProgramListId},
    {"Tone", kRootUnitId, kNoProgramListId},
    {"Dynamic EQ", kRootUnitId, kNoProgramListId},
    {"Dynamics", kRootUnitId, kNoProgramListId},
    {"Colour", kRootUnitId, kNoProgramListId},
    {"Stereo", kRootUnitId, kNoProgramListId},
    {"Limiter", kRootUnitId, kNoProgramListId},
}};

constexpr std::string_view kCategoryAttribute = "Category";
// The factory preset the current Program's effective Patch equals, or -1; asked of program 0 only.
constexpr std::string_view kActivePresetAttribute = "OstrelActivePreset";

// Shared by the slots that look presets up directly; getProgramData leaves the upper bound to
// factory_program instead.
bool is_factory_program(int32 index) { return index >= 0 && index < kFactoryPresetCount; }

// The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough and to_chars cannot
// run out of room. It writes no terminating zero, hence the explicit end.
std::string decimal(int value) {
    std::array<char, 16> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

}  // namespace

int32 PluginComponent::getUnitCount() noexcept { return kUnitCount; }

// Compared unsigned, so negative indices are refused too.
tresult PluginComponent::getUnitInfo(int32 unitIndex, UnitInfo* info) noexcept {
    // Cast to unsigned, -1 becomes 4294967295 and fails the same test as 7.
    if (static_cast<uint32>(unitIndex) >= static_cast<uint32>(kUnitCount) || info == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const UnitRow& row = kUnits[static_cast<std::size_t>(unitIndex)];
        // Index and id are the same number: index 3 reports id 3, Dynamics. Reordering kUnits
        // would therefore change the ids a host sees and detach parameters from their sections.
        info->id = unitIndex;
        info->parentUnitId = row.parent;
        copy_to_string128(row.name, info->name, std::size(info->name));
        info->programListId = row.program_list;
        return kResultOk;
    });
}

int32 PluginComponent::getProgramListCount() noexcept { return 1; }

tresult PluginComponent::getProgramListInfo(int32 listIndex, ProgramListInfo* info) noexcept {
    if (listIndex != 0 || info == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        info->id = kFactoryProgramListId;
        copy_to_string128(kProductName, info->name, std::size(info->name));
        // Tells the host which program indices are valid, so it must agree with the bounds in
        // getProgramName, getProgramInfo and getProgramData.
        info->programCount = kFactoryPresetCount;
        return kResultOk;
    });
}

tresult PluginComponent::getProgramName(ProgramListID listId, int32 programIndex, String128 name) noexcept {
    if (listId != kFactoryProgramListId || name == nullptr || !is_factory_program(programIndex))
        return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        // String128 is an array type, so as a parameter name is only a pointer and has lost its
        // size; the capacity is taken from a temporary of the type instead.
        copy_to_string128(factory_preset_name(programIndex), name, std::size(String128{}));
        return kResultOk;
    });
}

// Answers two attributes: the category of any factory program and, for program 0 alone, the preset
// that the current Program matches. Any other attribute, or the second one asked of program 5,
// gives kResultFalse and leaves attributeValue as it was.
tresult PluginComponent::getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                        String128 attributeValue) noexcept {
    if (listId != kFactoryProgramListId || attributeId == nullptr || attributeValue == nullptr ||
        !is_factory_program(programIndex))
        return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const std::string_view attribute(attributeId);
        if (attribute == kCategoryAttribute) {
            copy_to_string128(factory_category_name(programIndex), attributeValue, std::size(String128{}));
            return kResultOk;
        }
        if (attribute != kActivePresetAttribute || programIndex != 0) return kResultFalse;
        // Compares the session's Program as it stands at this call, so the answer follows edits: a
        // match with preset 5 gives "5", no match gives "-1", which cannot be mistaken for preset
        // 0.
        const std::optional<uint8_t> preset = matching_factory_preset(read_program_snapshot(session_->program).program);
        copy_to_string128(decimal(preset ? *preset : -1), attributeValue, std::size(String128{}));
        return kResultOk;
    });
}
// No program has pitch names: this query answers false and the name getter below refuses every
// call.
tresult PluginComponent::hasProgramPitchNames(ProgramListID, int32) noexcept { return kResultFalse; }
tresult PluginComponent::getProgramPitchName(ProgramListID, int32, int16, String128) noexcept {
    return kInvalidArgument;
}

UnitID PluginComponent::getSelectedUnit() noexcept { return selected_unit_; }

// Compared unsigned, so negative ids are refused too.
tresult PluginComponent::selectUnit(UnitID unitId) noexcept {
    // Ids 0 to 6 pass; a refused id leaves the earlier selection in place.
    if (static_cast<uint32>(unitId) >= static_cast<uint32>(kUnitCount)) return kInvalidArgument;
    selected_unit_ = unitId;
    return kResultOk;
}

// Every bus belongs to the root unit.
tresult PluginComponent::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID* unitId) noexcept {
    if (unitId == nullptr) return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

tresult PluginComponent::setUnitProgramData(int32, int32, IBStream*) noexcept { return kInvalidArgument; }

// Agrees with getProgramData, which serves this list and refuses every other id.
tresult PluginComponent::programDataSupported(ProgramListID listId) noexcept {
    return listId == kFactoryProgramListId ? kResultTrue : kResultFalse;
}

// The state a host would get from getState after loading the program.
tresult PluginComponent::getProgramData(ProgramListID listId, int32 programIndex, IBStream* data) noexcept {
    // Only the lower bound is tested here; index 72 passes this line and is refused below, when
    // factory_program returns nothing.
    if (listId != kFactoryProgramListId || data == nullptr || programIndex < 0) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const std::optional<Program> program = factory_program(programIndex);
        if (!program) return kInvalidArgument;
        // The whole state is built in memory before the stream is touched, so a failed
        // serialization writes nothing to the host's stream.
        const std::optional<std::string> payload = serialize_plugin_state(*program);
        if (!payload) return kResultFalse;
        return write_state_stream(data, *payload);
    });
}

tresult PluginComponent::setProgramData(ProgramListID, int32, IBStream*) noexcept { return kNotImplemented; }

}  // namespace veltrane::plugin
