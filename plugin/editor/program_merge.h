#pragma once
// How the editor's edit joins a Program someone else wrote to the cell meanwhile (host automation, a host
// program change): the user's change is carried over onto the cell's Program as narrowly as it can be told.

#include "engine/api/program.h"

namespace veltrane::plugin {

// `before` is the Program the editor last applied, `edited` the editor's Program now, `host` the cell's.
// - Only the morph or the selected scene changed: the host's Program with the edited morph (set_program_morph).
// - Only parameters of the selected scene changed (same morph, selection and preset marker, the other scene
//   untouched): the host's Program with each changed id, 0 to 38 in order, set to the edited value
//   (set_program_value); a NaN counts as changed.
// - Anything else: the edited Program.
Program merge_program_edit(const Program& before, const Program& edited, Program host);

}  // namespace veltrane::plugin
