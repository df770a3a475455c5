#pragma once
// Shaping with HarfBuzz: a run of characters in one font and one script becomes, character by character,
// the glyph and advance the font gives it with its kerning and default features (GSUB and GPOS) applied.
// Runs are remembered by font, size and text, so laying an unchanged label out again costs a lookup.
// Belongs to one FontFaces and its UI thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/text/unicode_script.h"

struct hb_buffer_t;
struct hb_font_t;

namespace veltrane::toolkit {

// One character of a shaped run; lengths in pixels at the size the run was shaped at.
struct ShapedChar {
    float advance = 0.0f;
    float x_offset = 0.0f;  // from the pen position, rightward
    float y_offset = 0.0f;  // from the baseline, upward
    uint16_t glyph = 0;     // a font holds at most 65,535 glyphs
    // False for the later characters of a ligature: the first one draws the glyph, and the cluster's
    // advance is shared evenly so a cursor can still stand between them.
    bool ink = true;
};

class RunShaper {
public:
    // `opened[i]`: whether definitions.fonts[i] could be opened; the others are never shaped with.
    RunShaper(const FontDefinitions& definitions, const std::vector<bool>& opened);
    ~RunShaper();
    RunShaper(const RunShaper&) = delete;
    RunShaper& operator=(const RunShaper&) = delete;

    // The characters of `run` in `font` at `pixels` per em, left to right, one entry per character.
    // `script` is the run's script (`character_script`; 0: none, the font's default system).
    // The span lives until the next call.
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
    // Fills `out`, which arrives default-initialised: characters no glyph stands for keep nothing.
    void run_harfbuzz(size_t font, float pixels, uint32_t script, std::u32string_view run,
                      std::span<ShapedChar> out);

    std::vector<hb_font_t*> fonts_;  // parallel to the definitions' fonts; null: not opened
    hb_buffer_t* buffer_ = nullptr;
    // Open addressing with linear probing; a power of two in size, at most half full.
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::u32string texts_;
    std::vector<ShapedChar> shaped_;
};

// A HarfBuzz font over the font's bytes (shared, not copied: the data must outlive it) at its variation
// coordinates; positions come out in font units. The caller destroys it (hb_font_destroy).
hb_font_t* make_harfbuzz_font(const FontData& data);

}  // namespace veltrane::toolkit
