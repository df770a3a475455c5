#include "toolkit/text/run_shaper.h"

#include <hb.h>

#include <algorithm>
#include <bit>

#include "base/check.h"

namespace veltrane::toolkit {
namespace {

// Shaped runs kept at most (characters over all runs): beyond, the cache starts again empty.
constexpr size_t kMaxCachedChars = size_t{1} << 18;
constexpr size_t kInitialSlots = 1024;

}  // namespace

hb_font_t* make_harfbuzz_font(const FontData& data) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.bytes.data()),
                                     static_cast<unsigned>(data.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                     nullptr);
    hb_face_t* face = hb_face_create(blob, data.index);
    hb_blob_destroy(blob);
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    std::vector<hb_variation_t> variations;
    for (const FontVariation& v : data.variations) {
        variations.push_back({HB_TAG(v.tag[0], v.tag[1], v.tag[2], v.tag[3]), v.value});
    }
    if (!variations.empty()) hb_font_set_variations(font, variations.data(), static_cast<unsigned>(variations.size()));
    return font;
}

RunShaper::RunShaper(const FontDefinitions& definitions, const std::vector<bool>& opened)
    : fonts_(definitions.fonts.size(), nullptr), buffer_(hb_buffer_create()), slots_(kInitialSlots) {
    VELTRANE_CHECK_MSG(hb_buffer_allocation_successful(buffer_), "HarfBuzz could not make a buffer");
    // Clusters stay one per character unless glyphs really merge them (ligatures), and the cluster of a
    // glyph is its first character's index in the run. Clearing the buffer's contents keeps this.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (opened[i]) fonts_[i] = make_harfbuzz_font(definitions.fonts[i].second);
    }
}

RunShaper::~RunShaper() {
    for (hb_font_t* font : fonts_) hb_font_destroy(font);
    hb_buffer_destroy(buffer_);
}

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

    if (texts_.size() + run.size() > kMaxCachedChars) {
        clear();
        slot = &slot_for(hash, font_key, pixel_bits, run);
    }
    const auto offset = static_cast<uint32_t>(texts_.size());
    texts_.append(run);
    shaped_.resize(texts_.size());
    const std::span<ShapedChar> out = std::span<ShapedChar>(shaped_).subspan(offset, run.size());
    run_harfbuzz(font, pixels, script, run, out);
    entries_.push_back({font_key, pixel_bits, offset, static_cast<uint32_t>(run.size())});
    *slot = {hash, static_cast<uint32_t>(entries_.size())};
    return out;
}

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
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void RunShaper::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    entries_.clear();
    texts_.clear();
    shaped_.clear();
}

void RunShaper::run_harfbuzz(size_t font, float pixels, uint32_t script, std::u32string_view run,
                             std::span<ShapedChar> out) {
    hb_font_t* hb_font = fonts_[font];
    if (run.empty() || hb_font == nullptr) return;
    hb_buffer_t* buffer = buffer_;
    hb_buffer_clear_contents(buffer);
    const hb_segment_properties_t properties{
        HB_DIRECTION_LTR, script == 0 ? HB_SCRIPT_COMMON : static_cast<hb_script_t>(script), nullptr, nullptr, nullptr};
    hb_buffer_set_segment_properties(buffer, &properties);
    const auto length = static_cast<int>(run.size());
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), length, 0, length);
    hb_shape(hb_font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    int x_scale = 0;
    int y_scale = 0;
    hb_font_get_scale(hb_font, &x_scale, &y_scale);
    const float to_pixels_x = pixels / static_cast<float>(x_scale);
    const float to_pixels_y = pixels / static_cast<float>(y_scale);
    for (unsigned g = 0; g < count;) {
        // A cluster: its glyphs, and its characters up to the next cluster's first.
        const unsigned first_char = infos[g].cluster;
        unsigned end_glyph = g + 1;
        while (end_glyph < count && infos[end_glyph].cluster == first_char) ++end_glyph;
        const unsigned end_char = end_glyph < count ? infos[end_glyph].cluster : run.size();
        if (end_char <= first_char || end_char > run.size()) {
            g = end_glyph;
            continue;
        }
        const unsigned chars = end_char - first_char;
        const unsigned glyphs = end_glyph - g;
        if (chars == glyphs) {
            for (unsigned i = 0; i < chars; ++i) {
                const hb_glyph_position_t& p = positions[g + i];
                out[first_char + i] = {p.x_advance * to_pixels_x, p.x_offset * to_pixels_x, p.y_offset * to_pixels_y,
                                       static_cast<uint16_t>(infos[g + i].codepoint), true};
            }
        } else {
            // Glyphs and characters do not pair up: the first glyph stands for the cluster.
            int advance = 0;
            for (unsigned i = g; i < end_glyph; ++i) advance += positions[i].x_advance;
            const float share = advance * to_pixels_x / static_cast<float>(chars);
            for (unsigned i = 0; i < chars; ++i) {
                out[first_char + i] = {share, positions[g].x_offset * to_pixels_x, positions[g].y_offset * to_pixels_y,
                                       static_cast<uint16_t>(infos[g].codepoint), i == 0};
            }
        }
        g = end_glyph;
    }
}

}  // namespace veltrane::toolkit
