/*
 * Answers a request for a shaped run from a hash table, or shapes it once and remembers it.
 * Characters and shaped results lie in two parallel arrays, an entry names a stretch of both, and
 * a slot names an entry. A miss appends to the arrays first and fills the slot last, so a failed
 * run can be taken back by cutting the arrays. At the character limit everything is dropped
 * together.
 */
#include "toolkit/text/run_shaper.h"

#include <algorithm>
#include <bit>

namespace veltrane::toolkit {
namespace {

// Shaped runs kept at most (characters over all runs): beyond, the cache starts again empty.
constexpr size_t kMaxCachedChars = size_t{1} << 18;
constexpr size_t kInitialSlots = 1024;

}  // namespace

RunShaper::RunShaper(const FontDefinitions& definitions, const std::vector<bool>& opened)
    : fonts_(definitions.fonts.size()), slots_(kInitialSlots) {
    // `opened` is read at every font's index, so it must be at least as long as the font list.
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (opened[i]) fonts_[i] = std::make_unique<FontShaping>(definitions.fonts[i].second);
    }
}

RunShaper::~RunShaper() = default;

std::span<const ShapedChar> RunShaper::shape(size_t font, float pixels, uint32_t script, std::u32string_view run) {
    if (run.empty()) return {};
    const auto font_key = static_cast<uint32_t>(font);
    const auto pixel_bits = std::bit_cast<uint32_t>(pixels);
    uint64_t mixed = std::hash<std::u32string_view>{}(run);
    mixed = (mixed ^ font_key) * 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ pixel_bits) * 0x9E3779B97F4A7C15ull;
    const auto hash = static_cast<uint32_t>(mixed ^ (mixed >> 29));
    // Room for one more run is made before the lookup, so a miss fills the slot the lookup found.
    if ((entries_.size() + 1) * 2 > slots_.size()) grow_slots();
    Slot* slot = &slot_for(hash, font_key, pixel_bits, run);
    if (slot->entry != 0) {
        const Entry& found = entries_[slot->entry - 1];
        return std::span<const ShapedChar>(shaped_).subspan(found.offset, found.length);
    }

    // Clearing empties the table, so the slot found earlier may lie past a now free one where a
    // later probe would stop; it is looked up again. A single run above the limit is still stored,
    // alone.
    if (texts_.size() + run.size() > kMaxCachedChars) {
        clear();
        slot = &slot_for(hash, font_key, pixel_bits, run);
    }
    const auto offset = static_cast<uint32_t>(texts_.size());
    texts_.append(run);
    shaped_.resize(texts_.size());
    const std::span<ShapedChar> out = std::span<ShapedChar>(shaped_).subspan(offset, run.size());
    // With no opened font the call is skipped, and the default entries made by the resize are
    // returned and remembered.
    if (fonts_[font] != nullptr && !fonts_[font]->shape(pixels, script, run, out)) {
        texts_.resize(offset);
        shaped_.resize(offset);
        return {};
    }
    entries_.push_back({font_key, pixel_bits, offset, static_cast<uint32_t>(run.size())});
    *slot = {hash, static_cast<uint32_t>(entries_.size())};
    return out;
}

// The loop ends because the table is at most half full, so a probe meets a free slot. Equal hashes
// are not trusted: font, size and text are compared too.
RunShaper::Slot& RunShaper::slot_for(uint32_t hash, uint32_t font, uint32_t pixel_bits, std::u32string_view run) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.entry == 0) return slot;
        if (slot.hash != hash) continue;
        const Entry& entry = entries_[slot.entry - 1];
        if (entry.font == font && entry.pixel_bits == pixel_bits && entry.length == run.size() &&
            std::u32string_view(texts_).substr(entry.offset, entry.length) == run) {
            return slot;
        }
    }
}

void RunShaper::grow_slots() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    // Entries keep their numbers and differ from one another, so the stored hash is enough to
    // place a slot again.
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

// Slots hold indices into the entries, and entries hold offsets into the arrays, so all four are
// emptied together. The table keeps its grown size.
void RunShaper::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    entries_.clear();
    texts_.clear();
    shaped_.clear();
}

}  // namespace veltrane::toolkit
