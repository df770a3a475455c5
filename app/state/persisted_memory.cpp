/*
 * Hashes a text to its id with 64-bit FNV-1a, reading bytes as unsigned whatever the platform's
 * char.
 */
#include "app/state/persisted_memory.h"

namespace veltrane {

PersistedId persisted_id(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace veltrane
