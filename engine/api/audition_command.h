#pragma once
// Every edit the user makes to a Program arrives as one AuditionCommand. The variant's index is the
// command's tag byte. Two commands are equal when their kinds and fields are (floats by value).

#include <cstdint>
#include <type_traits>
#include <variant>

#include "core/mixbus/patch.h"
#include "engine/api/program.h"

namespace veltrane {
namespace audition {

struct LoadFactoryPreset {  // into the selected scene
    uint64_t index;
    friend bool operator==(const LoadFactoryPreset&, const LoadFactoryPreset&) = default;
};
struct SetValue {  // one parameter; a continuous edit
    float value;
    ParamId id;  // 0..38
    friend bool operator==(const SetValue&, const SetValue&) = default;
};
struct SelectScene {
    SceneSlot scene;
    friend bool operator==(const SelectScene&, const SelectScene&) = default;
};
struct CopyScene {  // the selected scene over the other one
    friend bool operator==(const CopyScene&, const CopyScene&) = default;
};
struct SetMorph {  // a continuous edit
    float position;
    friend bool operator==(const SetMorph&, const SetMorph&) = default;
};
struct BakeMorph {  // the current blend into the selected scene
    friend bool operator==(const BakeMorph&, const BakeMorph&) = default;
};
struct ResetSection {  // one stage (0..5) of the selected scene back to its defaults
    ParamSection section;
    friend bool operator==(const ResetSection&, const ResetSection&) = default;
};
struct ResetProgram {
    friend bool operator==(const ResetProgram&, const ResetProgram&) = default;
};
struct Undo {
    friend bool operator==(const Undo&, const Undo&) = default;
};
struct Redo {
    friend bool operator==(const Redo&, const Redo&) = default;
};
struct BeginEdit {  // opens a continuous edit (a dial drag)
    friend bool operator==(const BeginEdit&, const BeginEdit&) = default;
};
struct CommitEdit {
    friend bool operator==(const CommitEdit&, const CommitEdit&) = default;
};

}  // namespace audition

using AuditionCommand =
    std::variant<audition::LoadFactoryPreset, audition::SetValue, audition::SelectScene, audition::CopyScene,
                 audition::SetMorph, audition::BakeMorph, audition::ResetSection, audition::ResetProgram,
                 audition::Undo, audition::Redo, audition::BeginEdit, audition::CommitEdit>;

static_assert(std::variant_size_v<AuditionCommand> == 12);
static_assert(std::is_same_v<std::variant_alternative_t<10, AuditionCommand>, audition::BeginEdit>);

}  // namespace veltrane
