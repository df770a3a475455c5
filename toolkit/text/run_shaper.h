#pragma once
// Shaped runs remembered: a run of characters in one font and one script becomes, character by character,
// the glyph and advance the font gives it with its kerning and default features applied (FontShaping).
// Runs are remembered by font, size and text, so laying an unchanged label out again costs a lookup.
// Belongs to one FontFaces and its UI thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/text/font_shaping.h"
#include "toolkit/text/unicode_script.h"

namespace veltrane::toolkit {

class RunShaper {
public:
    // `opened[i]`: whether definitions.fonts[i] could be opened; the others are never shaped with.
    RunShaper(const FontDefinitions& definitions, const std::vector<bool>& opened);
    ~RunShaper();
    RunShaper(const RunShaper&) = delete;
    RunShaper& operator=(const RunShaper&) = delete;

    // The characters of `run` in `font` at `pixels` per em, left to right, one entry per character.
    // `script` is the run's script (`character_script`; 0: none, the font's default system).
    // The span lives until the next call; it is empty when the run could not be shaped (see FontShaping), and such
    // a run is not remembered.
    std::span<const ShapedChar> shape(size_t font, float pixels, uint32_t script, std::u32string_view run);

    // Forgets every shaped run.
    void clear();

private:
    // A remembered run: its characters and its shaped entries lie at [offset, offset + length) of
    // `texts_` and `shaped_`, so remembering a run allocates nothing of its own.
    struct Entry {
        uint32_t font = 0;
        uint32_t pixel_bits = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    // A slot of the hash table: the low half of the run's hash and which entry it is (1-based; 0: free).
    // Slots are kept this small so the table stays in cache while every label of a window is shaped.
    struct Slot {
        uint32_t hash = 0;
        uint32_t entry = 0;
    };

    // The slot holding the run, or the free slot where it belongs.
    Slot& slot_for(uint32_t hash, uint32_t font, uint32_t pixel_bits, std::u32string_view run);
    void grow_slots();

    std::vector<std::unique_ptr<FontShaping>> fonts_;  // parallel to the definitions' fonts; null: not opened
    // Open addressing with linear probing; a power of two in size, at most half full.
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::u32string texts_;
    std::vector<ShapedChar> shaped_;
};

}  // namespace veltrane::toolkit
