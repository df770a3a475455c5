#pragma once
// A preset library entry's key as the actions carry it: the entry's UUID, then its revision, so a key names
// one version of one entry.

#include <algorithm>

#include "app/state/ui_action.h"
#include "engine/documents/preset_library.h"

namespace veltrane {

inline LibraryKey library_key(const LibraryEntry& entry) {
    LibraryKey key{};
    std::copy(entry.id.bytes.begin(), entry.id.bytes.end(), key.begin());
    std::copy(entry.revision.bytes.begin(), entry.revision.bytes.end(), key.begin() + 16);
    return key;
}

}  // namespace veltrane
