#pragma once
// Persisted memory held in this process only: what the toolkit would keep between its saves, with the
// saved form handed in and out as plain records. It serves tests and runs without a toolkit.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/state/persisted_memory.h"

namespace veltrane {

struct SavedPersistedEntry {
    PersistedId id = 0;
    std::string type;  // the codec's type name
    std::string text;

    friend bool operator==(const SavedPersistedEntry&, const SavedPersistedEntry&) = default;
};

class InMemoryPersistedMemory final : public PersistedMemory {
public:
    InMemoryPersistedMemory() = default;
    // Starts from the saved form of an earlier run.
    explicit InMemoryPersistedMemory(const std::vector<SavedPersistedEntry>& saved);

    // Every entry in its saved form, ordered by id and type: typed values are turned into text, entries
    // never touched in this run keep their text.
    std::vector<SavedPersistedEntry> save() const;

protected:
    std::optional<std::any> load(PersistedId id, const PersistedType& type) override;
    void store(PersistedId id, const PersistedType& type, std::any value) override;

private:
    struct Entry {
        const PersistedType* type = nullptr;  // set once the entry holds a typed value
        std::any value;
        std::string saved_text;  // the text from an earlier run, until it is read or replaced
    };

    mutable std::mutex mutex_;
    std::map<std::pair<PersistedId, std::string>, Entry> entries_;
};

}  // namespace veltrane
