#pragma once
// Laid-out text kept while it is used, so an unchanged label costs one lookup a frame. Open addressing with
// linear probing over the job's hash, a power of two in size and at most half full: a lookup reads a slot
// and the galley it points at, whose own job is the key. Belongs to one context's fonts and its UI thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/text/text_layout.h"

namespace veltrane::toolkit {

class GalleyCache {
public:
    GalleyCache();

    // The galley kept for the job at the scale, marked used in `frame`; null when none is kept.
    std::shared_ptr<const Galley> find(const LayoutJob& job, float pixels_per_point, uint64_t frame);
    // Keeps a galley that `find` did not have, as used in `frame`.
    void add(std::shared_ptr<const Galley> galley, uint64_t frame);
    // Forgets the galleys used neither in `frame` nor in the one before.
    void drop_unused(uint64_t frame);
    size_t size() const { return count_; }

private:
    struct Slot {
        uint64_t hash = 0;
        uint64_t used_frame = 0;
        std::shared_ptr<const Galley> galley;  // null: free
    };

    void grow();
    // Frees the slot, moving back the galleys whose probes pass it.
    void erase(size_t slot);
    Slot& free_slot(uint64_t hash);

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace veltrane::toolkit
