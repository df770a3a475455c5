#pragma once
// The bytes a host keeps in its project for one instance: the instance's Program in a compact JSON envelope,
//
//   {"product":"veltrane","version":1,"data":Program}
//
// read back strictly: exactly those three members, once each and in any order, "version" an unsigned 16-bit 1,
// nothing but white space after the object, and a valid Program. The reader also takes the 8-byte program
// reference record "MXBS", 01 00, n, n ^ 0xFF, which stands for factory preset n in scene A.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/api/program.h"

namespace veltrane::plugin {

// The most payload bytes a state may hold, in either direction.
inline constexpr std::size_t kMaxStatePayloadBytes = 16384;

// The envelope's bytes, or nothing for an invalid Program.
std::optional<std::string> serialize_plugin_state(const Program& program);

// The Program of a payload: a program reference record, else the JSON envelope.
std::optional<Program> parse_plugin_state(std::string_view bytes);

// The factory preset index of a program reference record.
std::optional<std::uint8_t> parse_program_reference(std::string_view bytes);

// The Program of a JSON envelope.
std::optional<Program> parse_state_json(std::string_view bytes);

}  // namespace veltrane::plugin
