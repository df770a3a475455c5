#pragma once
// Every edit the user makes to a Program arrives as one AuditionCommand. The variant's index is the
// command's tag byte.

#include <cstdint>
#include <type_traits>
#include <variant>

#include "core/mixbus/patch.h"
#include "engine/api/program.h"

namespace veltrane {
namespace audition {

struct LoadFactoryPreset {  // into the selected scene
    uint64_t index;
    bool operator==(const LoadFactoryPreset&) const = default;
};
struct SetValue {  // one parameter; a continuous edit
    float value;
    ParamId id;  // 0..38
    bool operator==(const SetValue&) const = default;
};
struct SelectScene {
    SceneSlot scene;
    bool operator==(const SelectScene&) const = default;
};
struct CopyScene {  // the selected scene over the other one
    bool operator==(const CopyScene&) const = default;
};
struct SetMorph {  // a continuous edit
    float position;
    bool operator==(const SetMorph&) const = default;
};
struct BakeMorph {  // the current blend into the selected scene
    bool operator==(const BakeMorph&) const = default;
};
struct ResetSection {  // one stage (0..5) of the selected scene back to its defaults
    ParamSection section;
    bool operator==(const ResetSection&) const = default;
};
struct ResetProgram {
    bool operator==(const ResetProgram&) const = default;
};
struct Undo {
    bool operator==(const Undo&) const = default;
};
struct Redo {
    bool operator==(const Redo&) const = default;
};
struct BeginEdit {  // opens a continuous edit (a dial drag)
    bool operator==(const BeginEdit&) const = default;
};
struct CommitEdit {
    bool operator==(const CommitEdit&) const = default;
};

}  // namespace audition

using AuditionCommand =
    std::variant<audition::LoadFactoryPreset, audition::SetValue, audition::SelectScene, audition::CopyScene,
                 audition::SetMorph, audition::BakeMorph, audition::ResetSection, audition::ResetProgram,
                 audition::Undo, audition::Redo, audition::BeginEdit, audition::CommitEdit>;

static_assert(std::variant_size_v<AuditionCommand> == 12);
static_assert(std::is_same_v<std::variant_alternative_t<10, AuditionCommand>, audition::BeginEdit>);

}  // namespace veltrane
