/*
 * Ties the faces, glyph cache, atlas and laid-out text together over a frame. begin_frame moves
 * the frame count on, layout hands out galleys, prepare_text_shapes turns them into quads, and
 * end_frame sends the atlas changes, so it must come after the quads are made.
 */
#include "toolkit/text/fonts.h"

#include "toolkit/text/text_mesh.h"

namespace veltrane::toolkit {

// glyphs_ is built from faces_ and atlas_, so both must stay declared before it.
Fonts::Fonts(FontDefinitions definitions) : faces_(std::move(definitions)), glyphs_(faces_, atlas_) {}

std::shared_ptr<const Galley> Fonts::layout(LayoutJob job, float pixels_per_point) {
    if (auto kept = galleys_.find(job, pixels_per_point, frame_)) return kept;
    auto galley = std::make_shared<const Galley>(layout_text(faces_, std::move(job), pixels_per_point));
    galleys_.add(galley, frame_);
    return galley;
}

void Fonts::add_text_mesh(const Galley& galley, Vec2 pos, Mesh& mesh) {
    tessellate_text(galley, pos, faces_, glyphs_, atlas_, mesh);
}

void Fonts::prepare_text_shapes(std::vector<LayerShapes>& layers) {
    // Quads made before the atlas grew or was rebuilt point at old texel places: then all are made again,
    // when every glyph of the frame is in the atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas_.generation();
        for (LayerShapes& layer : layers) {
            for (ClippedShape& clipped : layer.shapes) {
                auto* text = std::get_if<TextShape>(&clipped.shape);
                if (!text) continue;
                // add_text_mesh appends, so old quads go first; a shape without a galley ends up
                // with none.
                text->glyphs.vertices.clear();
                text->glyphs.indices.clear();
                if (!text->galley) continue;
                add_text_mesh(*text->galley, text->pos, text->glyphs);
                for (Vertex& v : text->glyphs.vertices) {
                    // The override comes before the opacity, whose effect it would otherwise
                    // overwrite.
                    if (text->override_color) v.color = *text->override_color;
                    if (text->opacity < 1.0f) v.color = scale_colour(v.color, text->opacity);
                }
            }
        }
        if (atlas_.generation() == generation) return;
    }
}

void Fonts::begin_frame(const TextAlphaFromCoverage& curve) {
    // The count moves first, so drop_unused gets the new frame's number.
    ++frame_;
    glyphs_.begin_frame();
    glyphs_.set_alpha_from_coverage(curve);
    galleys_.drop_unused(frame_);
}

void Fonts::end_frame(TextureManager& textures) { atlas_.send_changes(textures); }

}  // namespace veltrane::toolkit
