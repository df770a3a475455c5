/*
 * Merges live persisted values and unread saved forms into one list for saving, and refills the
 * saved forms from such a list.
 */
#include "toolkit/memory/memory.h"

#include <algorithm>

namespace veltrane::toolkit {

std::vector<SavedEntry> Memory::saved_entries() const {
    std::vector<SavedEntry> entries;
    entries.reserve(saved_.size());
    for (const auto& [key, bytes] : saved_) entries.push_back({key.first, key.second, bytes});
    for (const auto& [key, entry] : live_) {
        // Temporary values have no encoder and are skipped.
        if (entry.encode != nullptr) entries.push_back(entry.encode(key.id, *entry.slot));
    }
    std::sort(entries.begin(), entries.end(), [](const SavedEntry& a, const SavedEntry& b) {
        return a.id != b.id ? a.id < b.id : a.tag < b.tag;
    });
    return entries;
}

void Memory::restore(std::vector<SavedEntry> entries) {
    saved_.clear();
    // For a repeated id and tag, the last entry wins.
    for (SavedEntry& entry : entries) saved_[{entry.id, std::move(entry.tag)}] = std::move(entry.bytes);
}

}  // namespace veltrane::toolkit
