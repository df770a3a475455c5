#pragma once
// The one program list a host sees: the 72 factory presets, by name and category, each offered as a ready-made
// state whose scene A is the preset.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/api/program.h"

namespace veltrane::plugin {

// The category name of a factory preset index (0 to 71): "Pop", "Rock", ... "Repair".
std::string_view factory_category_name(int preset);

// Factory preset `index` as a scene, marked with its index; nothing for an index outside 0 to 71.
std::optional<Scene> select_factory_program(int index);

// The Program whose state a host gets as program `index`: the default Program with the preset stored into
// scene A (neutral Input, Bypass off), scene B factory preset 0, blend at A.
std::optional<Program> factory_program(int index);

}  // namespace veltrane::plugin
