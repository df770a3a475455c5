/*
 * Turns a laid-out galley into textured quads, two triangles per glyph, with positions in points
 * and texture coordinates as fractions of the atlas. Positions are snapped in physical pixels and
 * then divided back to points. Looking a glyph up can change the atlas while quads are being
 * written, so the entry point compares the atlas generation before and after, and emits everything
 * a second time if it moved.
 */
#include "toolkit/text/text_mesh.h"

#include <cmath>

namespace veltrane::toolkit {
namespace {

void add_quads(const Galley& galley, Vec2 pos, FontFaces& faces, GlyphCache& glyphs, const FontAtlas& atlas,
               Mesh& mesh) {
    const float ppp = galley.pixels_per_point;
    // Read once, before any glyph lookup: if the atlas changes size in the loop these scales are
    // stale, and only a fresh call picks up the new ones.
    const float u_scale = 1.0f / static_cast<float>(atlas.width());
    const float v_scale = 1.0f / static_cast<float>(atlas.height());
    for (const Row& row : galley.rows) {
        // The row shares one baseline on a whole pixel: at 2 pixels per point, 22.3 points is 44.6
        // pixels and becomes 45.
        const float baseline = std::round((pos.y + row.baseline) * ppp);
        for (const PlacedGlyph& placed : row.glyphs) {
            if (!placed.ink) continue;
            const FontData& data = faces.data(placed.font);
            const float pen = (pos.x + row.rect.min.x + placed.x + placed.offset.x) * ppp;
            float whole = std::round(pen);
            uint32_t bin = 0;
            if (data.subpixel_positioning) {
                whole = std::floor(pen);
                // The fraction of the pen picks the bin: with 4 bins, a pen at 12.6 gives whole 12
                // and bin 2. The modulo keeps the bin in range should the fraction round up to 1.
                bin = static_cast<uint32_t>((pen - whole) * kSubpixelBins) % kSubpixelBins;
            }
            const AtlasGlyph& glyph = glyphs.glyph(placed.font, placed.glyph_index, placed.pixels, bin);
            // Nothing to draw, but later glyphs keep their places because the layout already fixed
            // each pen position.
            if (glyph.rect.width == 0) continue;
            const float y_offset = std::round(
                (data.tweak.y_offset_factor * placed.pixels / ppp + data.tweak.y_offset + placed.offset.y) * ppp);
            const float left = (whole + static_cast<float>(glyph.left)) / ppp;
            const float top = (baseline + y_offset - static_cast<float>(glyph.top)) / ppp;
            const Rect quad{{left, top},
                            {left + static_cast<float>(glyph.rect.width) / ppp,
                             top + static_cast<float>(glyph.rect.height) / ppp}};
            const Rect uv{{glyph.rect.x * u_scale, glyph.rect.y * v_scale},
                          {(glyph.rect.x + glyph.rect.width) * u_scale, (glyph.rect.y + glyph.rect.height) * v_scale}};
            const Color32 color = galley.job.sections[placed.section].format.color;
            const uint32_t a = mesh.add_vertex(quad.min, color, uv.min);
            const uint32_t b = mesh.add_vertex({quad.max.x, quad.min.y}, color, {uv.max.x, uv.min.y});
            const uint32_t c = mesh.add_vertex(quad.max, color, uv.max);
            const uint32_t d = mesh.add_vertex({quad.min.x, quad.max.y}, color, {uv.min.x, uv.max.y});
            mesh.add_triangle(a, b, c);
            mesh.add_triangle(a, c, d);
        }
    }
}

}  // namespace

void tessellate_text(const Galley& galley, Vec2 pos, FontFaces& faces, GlyphCache& glyphs, const FontAtlas& atlas,
                     Mesh& mesh) {
    // A galley kept from before the fonts were replaced names fonts and glyphs these faces do not have.
    if (galley.faces_serial != faces.serial()) return;
    // The mesh may already hold other shapes, so a second pass must cut back to these sizes, not
    // clear it.
    const size_t vertices = mesh.vertices.size();
    const size_t indices = mesh.indices.size();
    const uint64_t generation = atlas.generation();
    add_quads(galley, pos, faces, glyphs, atlas, mesh);
    if (atlas.generation() != generation) {
        // The atlas grew or was rebuilt on the way: the glyphs are all in it now, at their final places.
        mesh.vertices.resize(vertices);
        mesh.indices.resize(indices);
        add_quads(galley, pos, faces, glyphs, atlas, mesh);
    }
}

}  // namespace veltrane::toolkit
