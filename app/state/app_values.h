#pragma once
// The application's own small values in persisted memory, beside the route (route_persistence.h): the
// welcome flag, the recent projects and the two lists of starred presets. Readers return a copy, none when
// nothing readable is stored; writers replace the whole entry. The start-up readers apply the rules the
// application starts with; the change helpers edit the application's own copy and store it whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/persisted_memory.h"

namespace veltrane {

inline constexpr std::string_view kWelcomeMemoryKey = "vlt.welcome";
inline constexpr std::string_view kRecentProjectsMemoryKey = "vlt.recent.projects";
inline constexpr std::string_view kVoiceStarsMemoryKey = "vlt.voicestars";
inline constexpr std::string_view kStarsMemoryKey = "vlt.stars";

inline constexpr size_t kMaxRecentProjects = 8;

std::optional<bool> persisted_welcome_flag(PersistedMemory& memory);
std::optional<std::vector<std::string>> persisted_recent_projects(PersistedMemory& memory);
std::optional<std::vector<std::string>> persisted_voice(PersistedMemory& memory);
std::optional<std::vector<uint64_t>> persisted_stars(PersistedMemory& memory);

// Stores true: the welcome prompt has been closed. It is never set back.
void store_welcome_flag(PersistedMemory& memory);
void store_recent_projects(PersistedMemory& memory, const std::vector<std::string>& paths);
void store_voice(PersistedMemory& memory, const std::vector<std::string>& preset_ids);
void store_stars(PersistedMemory& memory, const std::vector<uint64_t>& indices);

// Start-up. The welcome prompt shows when no file was given and the stored flag is not true; with a file
// given the flag is not read at all.
bool startup_shows_welcome(PersistedMemory& memory, bool file_given);
// The stored list without empty entries and non-project paths, cut to the first eight.
std::vector<std::string> startup_recent_projects(PersistedMemory& memory);
// The stored list as stored.
std::vector<std::string> startup_voice_stars(PersistedMemory& memory);
// The stored indices below the catalogue size, ascending, each once.
std::vector<uint64_t> startup_stars(PersistedMemory& memory);

// Per frame: stores the flag when the prompt was showing before the page was drawn and is not after it.
void note_welcome_prompt(PersistedMemory& memory, bool showing_before, bool showing_after);

// After a project was opened or saved: the path moves to the front (every equal entry removed), the list
// is cut to eight and stored. A path that is not valid UTF-8 is not added; the list is stored still.
void note_recent_project(PersistedMemory& memory, std::vector<std::string>& recent, std::string_view path);
void clear_recent_projects(PersistedMemory& memory, std::vector<std::string>& recent);

// The star toggles: every equal entry removed when present, else appended; the whole list is stored.
void toggle_star(PersistedMemory& memory, std::vector<uint64_t>& stars, uint64_t preset_index);
void toggle_voice_star(PersistedMemory& memory, std::vector<std::string>& stars, std::string_view preset_text);

// A user preset's identifier as starred: the decimal text, without leading zeros, of its 16 bytes read as
// one unsigned big-endian number.
std::string preset_star_text(const std::array<uint8_t, 16>& preset_id);

}  // namespace veltrane
