#pragma once
// The application's values in the GUI toolkit's persisted memory. Entries are keyed by the toolkit's
// widget id made from a text (`persisted_id`) together with the value's type, so a value is only found
// when it is asked for with the type it was stored with. A value type is storable when the toolkit has a
// `toolkit::PersistCodec` for it; the saved form and when it is written are the toolkit's.

#include <optional>
#include <string_view>
#include <utility>

#include "toolkit/memory/memory.h"
#include "toolkit/widget_id.h"

namespace veltrane {

using PersistedId = toolkit::WidgetId;

inline PersistedId persisted_id(std::string_view text) { return toolkit::WidgetId::from_text(text); }

// Values are read and written on the UI thread only; the memory behind them belongs to that thread.
class PersistedMemory {
public:
    virtual ~PersistedMemory() = default;

    // A copy of the value under (id, T); none when nothing is stored there or its saved form does not
    // read back as a T.
    template <toolkit::Persistable T>
    std::optional<T> get(PersistedId id) {
        return memory().read_persisted<T>(id);
    }

    // Replaces the entry under (id, T) with a copy of the value, to be saved with the memory.
    template <toolkit::Persistable T>
    void insert(PersistedId id, T value) {
        memory().write_persisted(id, std::move(value));
    }

protected:
    virtual toolkit::Memory& memory() = 0;
};

}  // namespace veltrane
