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
};
struct SetValue {  // one parameter; a continuous edit
    float value;
    ParamId id;  // 0..38
};
struct SelectScene {
    SceneSlot scene;
};
struct CopyScene {};  // the selected scene over the other one
struct SetMorph {     // a continuous edit
    float position;
};
struct BakeMorph {};  // the current blend into the selected scene
struct ResetSection {  // one stage (0..5) of the selected scene back to its defaults
    ParamSection section;
};
struct ResetProgram {};
struct Undo {};
struct Redo {};
struct BeginEdit {};  // opens a continuous edit (a dial drag)
struct CommitEdit {};

}  // namespace audition

using AuditionCommand =
    std::variant<audition::LoadFactoryPreset, audition::SetValue, audition::SelectScene, audition::CopyScene,
                 audition::SetMorph, audition::BakeMorph, audition::ResetSection, audition::ResetProgram,
                 audition::Undo, audition::Redo, audition::BeginEdit, audition::CommitEdit>;

static_assert(std::variant_size_v<AuditionCommand> == 12);
static_assert(std::is_same_v<std::variant_alternative_t<10, AuditionCommand>, audition::BeginEdit>);

}  // namespace veltrane
