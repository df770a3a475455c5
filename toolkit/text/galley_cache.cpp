#include "toolkit/text/galley_cache.h"

#include <bit>
#include <functional>

namespace veltrane::toolkit {
namespace {

constexpr size_t kMinGalleySlots = 256;

uint64_t mix(uint64_t h, uint64_t value) { return (h ^ value) * 0x100000001B3ull; }

uint64_t job_hash(const LayoutJob& job, float pixels_per_point) {
    uint64_t h = std::hash<std::string>{}(job.text);
    h = mix(h, std::bit_cast<uint32_t>(pixels_per_point));
    h = mix(h, std::bit_cast<uint32_t>(job.wrap.max_width));
    h = mix(h, job.wrap.max_rows);
    for (const LayoutSection& section : job.sections) {
        h = mix(h, section.byte_begin);
        h = mix(h, section.byte_end);
        h = mix(h, std::bit_cast<uint32_t>(section.format.font_id.size));
        h = mix(h, std::hash<std::string>{}(section.format.font_id.family.name));
        h = mix(h, section.format.color.word());
    }
    // The multiplications carry low bits upward only; the slot comes from the low bits.
    return h ^ (h >> 32);
}

}  // namespace

GalleyCache::GalleyCache() : slots_(kMinGalleySlots) {}

std::shared_ptr<const Galley> GalleyCache::find(const LayoutJob& job, float pixels_per_point, uint64_t frame) {
    const uint64_t hash = job_hash(job, pixels_per_point);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].galley; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.hash == hash && slot.galley->pixels_per_point == pixels_per_point && slot.galley->job == job) {
            slot.used_frame = frame;
            return slot.galley;
        }
    }
    return nullptr;
}

void GalleyCache::add(std::shared_ptr<const Galley> galley, uint64_t frame) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const uint64_t hash = job_hash(galley->job, galley->pixels_per_point);
    free_slot(hash) = {hash, frame, std::move(galley)};
    ++count_;
}

void GalleyCache::drop_unused(uint64_t frame) {
    for (size_t i = 0; i < slots_.size();) {
        if (slots_[i].galley && slots_[i].used_frame + 1 < frame) {
            erase(i);  // a later galley may have moved here: the slot is looked at again
        } else {
            ++i;
        }
    }
}

void GalleyCache::erase(size_t hole) {
    --count_;
    slots_[hole] = {};
    // The galleys after the hole, up to the next free slot, move back into it when their probe starts at or
    // before it, so no probe meets a free slot before the galley it looks for.
    const size_t mask = slots_.size() - 1;
    for (size_t i = (hole + 1) & mask; slots_[i].galley; i = (i + 1) & mask) {
        const size_t home = slots_[i].hash & mask;
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = std::move(slots_[i]);
            hole = i;
        }
    }
}

void GalleyCache::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (Slot& slot : old) {
        if (slot.galley) free_slot(slot.hash) = std::move(slot);
    }
}

GalleyCache::Slot& GalleyCache::free_slot(uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].galley) i = (i + 1) & mask;
    return slots_[i];
}

}  // namespace veltrane::toolkit
