// Shaping in the program's own process, with HarfBuzz.
#include <vector>

#include "base/check.h"
#include "toolkit/text/font_shaping.h"
#include "toolkit/text/harfbuzz/harfbuzz_font.h"

namespace veltrane::toolkit {

hb_font_t* make_harfbuzz_font(const FontData& data) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.bytes.data()),
                                     static_cast<unsigned>(data.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                     nullptr);
    hb_face_t* face = hb_face_create(blob, data.index);
    // The face holds its own reference to the blob, and the font below holds one to the face.
    // Dropping ours here leaves the font as the single handle the caller has to destroy.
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

// The two HarfBuzz handles of one font. The buffer is reused by each call of shape, so two calls
// on the same object must not overlap.
struct FontShaping::Engine {
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
};

FontShaping::FontShaping(const FontData& font)
    : engine_(std::make_unique<Engine>(Engine{make_harfbuzz_font(font), hb_buffer_create()})) {
    // HarfBuzz hands back an inert buffer rather than null when memory runs out, so the buffer
    // itself is asked.
    VELTRANE_CHECK_MSG(hb_buffer_allocation_successful(engine_->buffer), "HarfBuzz could not make a buffer");
    // Clusters stay one per character unless glyphs really merge them (ligatures), and the cluster of a
    // glyph is its first character's index in the run. Clearing the buffer's contents keeps this.
    hb_buffer_set_cluster_level(engine_->buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
}

FontShaping::~FontShaping() {
    hb_font_destroy(engine_->font);
    hb_buffer_destroy(engine_->buffer);
}

bool FontShaping::shape(float pixels, uint32_t script, std::u32string_view run, std::span<ShapedChar> out) {
    if (run.empty()) return true;
    hb_font_t* font = engine_->font;
    hb_buffer_t* buffer = engine_->buffer;
    hb_buffer_clear_contents(buffer);
    // The direction is fixed to left to right, which makes the clusters ascend in the output; the
    // loop below relies on that to find where a cluster ends. Clearing the buffer dropped these
    // properties, so they are set for each run.
    const hb_segment_properties_t properties{
        HB_DIRECTION_LTR, script == 0 ? HB_SCRIPT_COMMON : static_cast<hb_script_t>(script), nullptr, nullptr, nullptr};
    hb_buffer_set_segment_properties(buffer, &properties);
    const auto length = static_cast<int>(run.size());
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), length, 0, length);
    hb_shape(font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // The font's scale is its units per em unless it is set otherwise. At 14 pixels and a scale of
    // 2048, an advance of 1024 comes out as 7 pixels.
    int x_scale = 0;
    int y_scale = 0;
    hb_font_get_scale(font, &x_scale, &y_scale);
    const float to_pixels_x = pixels / static_cast<float>(x_scale);
    const float to_pixels_y = pixels / static_cast<float>(y_scale);
    for (unsigned g = 0; g < count;) {
        // A cluster: its glyphs, and its characters up to the next cluster's first.
        const unsigned first_char = infos[g].cluster;
        unsigned end_glyph = g + 1;
        while (end_glyph < count && infos[end_glyph].cluster == first_char) ++end_glyph;
        // If "office" is shaped with one glyph for "ffi", the clusters are 0, 1, 4 and 5: the
        // cluster at 1 ends at 4 and covers three characters. The last cluster ends with the run.
        const unsigned end_char = end_glyph < count ? infos[end_glyph].cluster : run.size();
        // Keeps the writes below inside `out`; the characters of a skipped cluster keep the values
        // the caller put there.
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
            // The whole advance is split evenly, so the run keeps its width: a 12 pixel glyph for
            // three characters gives each 4. The last field is true for the first character alone,
            // though all of them carry the glyph's index.
            for (unsigned i = g; i < end_glyph; ++i) advance += positions[i].x_advance;
            const float share = advance * to_pixels_x / static_cast<float>(chars);
            for (unsigned i = 0; i < chars; ++i) {
                out[first_char + i] = {share, positions[g].x_offset * to_pixels_x, positions[g].y_offset * to_pixels_y,
                                       static_cast<uint16_t>(infos[g].codepoint), i == 0};
            }
        }
        g = end_glyph;
    }
    return true;
}

}  // namespace veltrane::toolkit
