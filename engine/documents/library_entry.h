#pragma once
// One preset as the preset library lists it. Kept apart from the library's requests and files so that
// readers of the list need not know them.

#include <string>

#include "core/mixbus/patch.h"
#include "engine/documents/uuid.h"

namespace veltrane {

struct LibraryEntry {
    std::string name;
    Patch patch;
    Uuid id;        // the bundle's file name
    Uuid revision;  // new at every write of the entry
};

}  // namespace veltrane
