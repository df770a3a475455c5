/*
 * Keeps the welcome flag, the recent projects and the starred presets in step with persisted
 * memory. The startup functions read each value once, put a default in place of a missing one and,
 * for recent projects and numeric stars, drop entries that no longer fit. After that the caller
 * owns the list in memory, and the note and toggle functions change it and write it back whole, so
 * a change made past them is not stored until the next such call.
 */
#include "app/state/app_values.h"

#include <algorithm>

#include "app/state/project_path.h"
#include "base/unicode_text.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

// Removes every entry equal to the value when there is one, else appends it.
template <typename T, typename V>
void toggle_entry(std::vector<T>& list, const V& value) {
    // std::erase returns how many entries it removed, so 0 means the value was absent and is to be
    // added.
    if (std::erase(list, value) == 0) list.emplace_back(value);
}

}  // namespace

std::optional<bool> persisted_welcome_flag(PersistedMemory& memory) {
    return memory.get<bool>(persisted_id(kWelcomeMemoryKey));
}
std::optional<std::vector<std::string>> persisted_recent_projects(PersistedMemory& memory) {
    return memory.get<std::vector<std::string>>(persisted_id(kRecentProjectsMemoryKey));
}
std::optional<std::vector<std::string>> persisted_voice(PersistedMemory& memory) {
    return memory.get<std::vector<std::string>>(persisted_id(kVoiceStarsMemoryKey));
}
std::optional<std::vector<uint64_t>> persisted_stars(PersistedMemory& memory) {
    return memory.get<std::vector<uint64_t>>(persisted_id(kStarsMemoryKey));
}

void store_welcome_flag(PersistedMemory& memory) { memory.insert(persisted_id(kWelcomeMemoryKey), true); }
void store_recent_projects(PersistedMemory& memory, const std::vector<std::string>& paths) {
    memory.insert(persisted_id(kRecentProjectsMemoryKey), paths);
}
void store_voice(PersistedMemory& memory, const std::vector<std::string>& preset_ids) {
    memory.insert(persisted_id(kVoiceStarsMemoryKey), preset_ids);
}
void store_stars(PersistedMemory& memory, const std::vector<uint64_t>& indices) {
    memory.insert(persisted_id(kStarsMemoryKey), indices);
}

bool startup_shows_welcome(PersistedMemory& memory, bool file_given) {
    // Only a stored true hides the welcome; a missing value and a stored false both show it.
    return !file_given && persisted_welcome_flag(memory) != true;
}

std::vector<std::string> startup_recent_projects(PersistedMemory& memory) {
    std::vector<std::string> recent = persisted_recent_projects(memory).value_or(std::vector<std::string>{});
    // Filtered before the cut, so entries that are dropped do not use up places in the shortened
    // list.
    retain_project_paths(recent);
    if (recent.size() > kMaxRecentProjects) recent.resize(kMaxRecentProjects);
    return recent;
}

std::vector<std::string> startup_voice_stars(PersistedMemory& memory) {
    return persisted_voice(memory).value_or(std::vector<std::string>{});
}

std::vector<uint64_t> startup_stars(PersistedMemory& memory) {
    std::vector<uint64_t> stars = persisted_stars(memory).value_or(std::vector<uint64_t>{});
    std::erase_if(stars, [](uint64_t index) { return index >= static_cast<uint64_t>(kFactoryPresetCount); });
    // std::unique removes only neighbouring duplicates, so the list is sorted first: 9, 3, 3
    // becomes 3, 9.
    std::sort(stars.begin(), stars.end());
    stars.erase(std::unique(stars.begin(), stars.end()), stars.end());
    return stars;
}

void note_welcome_prompt(PersistedMemory& memory, bool showing_before, bool showing_after) {
    // Stored only at the moment the prompt goes away, not on each frame without it.
    if (showing_before && !showing_after) store_welcome_flag(memory);
}

void note_recent_project(PersistedMemory& memory, std::vector<std::string>& recent, std::string_view path) {
    // A path that is not valid UTF-8 is not added, but the list is still written below.
    if (is_valid_utf8(path)) {
        // Removing the path first moves a known project to the front instead of listing it twice;
        // the cut then drops the oldest.
        std::erase(recent, path);
        recent.insert(recent.begin(), std::string(path));
        if (recent.size() > kMaxRecentProjects) recent.resize(kMaxRecentProjects);
    }
    store_recent_projects(memory, recent);
}

void clear_recent_projects(PersistedMemory& memory, std::vector<std::string>& recent) {
    recent.clear();
    store_recent_projects(memory, recent);
}

void toggle_star(PersistedMemory& memory, std::vector<uint64_t>& stars, uint64_t preset_index) {
    // A new star goes to the end, so the list is in order only after startup_stars.
    toggle_entry(stars, preset_index);
    store_stars(memory, stars);
}

void toggle_voice_star(PersistedMemory& memory, std::vector<std::string>& stars, std::string_view preset_text) {
    toggle_entry(stars, preset_text);
    store_voice(memory, stars);
}

std::string preset_star_text(const std::array<uint8_t, 16>& preset_id) {
    // Long division by ten of the big-endian number, one decimal digit per round.
    std::array<uint8_t, 16> number = preset_id;
    std::string digits;
    // Starts true so that at least one round runs and the number zero gives "0" instead of an
    // empty text.
    bool nonzero = true;
    while (nonzero) {
        unsigned remainder = 0;
        nonzero = false;
        for (uint8_t& byte : number) {
            const unsigned value = remainder * 256 + byte;
            // The remainder is at most 9, so the value is at most 9 * 256 + 255 = 2559 and the
            // quotient 255 still fits the byte.
            byte = static_cast<uint8_t>(value / 10);
            remainder = value % 10;
            nonzero = nonzero || byte != 0;
        }
        digits.push_back(static_cast<char>('0' + remainder));
    }
    // The digits come out lowest first. An id ending in the bytes 1 and 44, with zeros before
    // them, is 300: the rounds give 0, 0 and 3, and reversing yields "300".
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace veltrane
