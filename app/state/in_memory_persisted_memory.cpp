/*
 * Holds persisted values in a map keyed by id and type name, all behind one mutex. An entry
 * restored from an earlier run starts as saved text and is parsed by the first load that succeeds;
 * from then on it holds the live value, which save turns back into text.
 */
#include "app/state/in_memory_persisted_memory.h"

namespace veltrane {

InMemoryPersistedMemory::InMemoryPersistedMemory(const std::vector<SavedPersistedEntry>& saved) {
    for (const SavedPersistedEntry& entry : saved) entries_[{entry.id, entry.type}].saved_text = entry.text;
}

std::vector<SavedPersistedEntry> InMemoryPersistedMemory::save() const {
    std::lock_guard lock(mutex_);
    std::vector<SavedPersistedEntry> saved;
    for (const auto& [key, entry] : entries_)
        saved.push_back({key.first, key.second, entry.type ? entry.type->to_text(entry.value) : entry.saved_text});
    return saved;
}

std::optional<std::any> InMemoryPersistedMemory::load(PersistedId id, const PersistedType& type) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find({id, std::string(type.name)});
    if (found == entries_.end()) return std::nullopt;
    Entry& entry = found->second;
    if (!entry.type) {
        std::optional<std::any> value = type.from_text(entry.saved_text);
        if (!value) return std::nullopt;  // the text stays as it was, to be saved again unchanged
        // Keeps the address of the caller's type, through which save later writes the value, so
        // that type object must outlive this memory.
        entry.type = &type;
        entry.value = std::move(*value);
        entry.saved_text.clear();
    }
    return entry.value;
}

void InMemoryPersistedMemory::store(PersistedId id, const PersistedType& type, std::any value) {
    std::lock_guard lock(mutex_);
    // Replaces the whole entry, so saved text that was never parsed is dropped.
    entries_[{id, std::string(type.name)}] = Entry{&type, std::move(value), {}};
}

}  // namespace veltrane
