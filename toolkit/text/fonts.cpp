#include "toolkit/text/fonts.h"

#include <bit>
#include <functional>

#include "toolkit/text/text_mesh.h"

namespace veltrane::toolkit {
namespace {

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
    return h;
}

}  // namespace

Fonts::Fonts(FontDefinitions definitions) : faces_(std::move(definitions)), glyphs_(faces_, atlas_) {}

std::shared_ptr<const Galley> Fonts::layout(LayoutJob job, float pixels_per_point) {
    const uint64_t hash = job_hash(job, pixels_per_point);
    auto [first, last] = layouts_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (it->second.pixels_per_point == pixels_per_point && it->second.job == job) {
            it->second.used_frame = frame_;
            return it->second.galley;
        }
    }
    auto galley = std::make_shared<const Galley>(layout_text(faces_, job, pixels_per_point));
    layouts_.emplace(hash, CachedLayout{std::move(job), pixels_per_point, galley, frame_});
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
                text->glyphs.vertices.clear();
                text->glyphs.indices.clear();
                if (!text->galley) continue;
                add_text_mesh(*text->galley, text->pos, text->glyphs);
                for (Vertex& v : text->glyphs.vertices) {
                    if (text->override_color) v.color = *text->override_color;
                    if (text->opacity < 1.0f) v.color = scale_colour(v.color, text->opacity);
                }
            }
        }
        if (atlas_.generation() == generation) return;
    }
}

void Fonts::begin_frame(const TextAlphaFromCoverage& curve) {
    ++frame_;
    glyphs_.begin_frame();
    glyphs_.set_alpha_from_coverage(curve);
    std::erase_if(layouts_, [&](const auto& entry) { return entry.second.used_frame + 1 < frame_; });
}

void Fonts::end_frame(TextureManager& textures) { atlas_.send_changes(textures); }

}  // namespace veltrane::toolkit
