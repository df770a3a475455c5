#pragma once
// Persisted memory of this process only, without a UI context: the toolkit's memory with its saved
// form handed in and out as entries. It serves tests and runs without a window.

#include <vector>

#include "app/state/persisted_memory.h"

namespace veltrane {

class InMemoryPersistedMemory final : public PersistedMemory {
public:
    InMemoryPersistedMemory() = default;
    // Starts from the saved form of an earlier run.
    explicit InMemoryPersistedMemory(std::vector<toolkit::SavedEntry> saved) { memory_.restore(std::move(saved)); }

    // Every entry in its saved form, ordered by id and type tag.
    std::vector<toolkit::SavedEntry> save() const { return memory_.saved_entries(); }

protected:
    toolkit::Memory& memory() override { return memory_; }

private:
    toolkit::Memory memory_;
};

}  // namespace veltrane
