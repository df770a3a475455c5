#pragma once
// A context's text: its font definitions with their FreeType faces, the glyph atlas (managed texture 0)
// and laid-out text cached while it is used. Belongs to one context and its UI thread.

#include <memory>
#include <vector>

#include "toolkit/paint/layers.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/text/galley_cache.h"
#include "toolkit/text/glyph_cache.h"
#include "toolkit/text/text_layout.h"

namespace veltrane::toolkit {

class Fonts {
public:
    explicit Fonts(FontDefinitions definitions);

    const FontDefinitions& definitions() const { return faces_.definitions(); }
    FontFaces& faces() { return faces_; }

    // The job laid out; the same job at the same scale gives the same galley while it is used every frame.
    std::shared_ptr<const Galley> layout(LayoutJob job, float pixels_per_point);
    // The galley's glyph quads with its top left at `pos`, added to `mesh` (font texture).
    void add_text_mesh(const Galley& galley, Vec2 pos, Mesh& mesh);
    // Makes the glyph quads of every text shape in the layers; called once the frame's shapes are known,
    // before the atlas changes go out.
    void prepare_text_shapes(std::vector<LayerShapes>& layers);

    // Frame bounds: coverage curve of the style in force; atlas changes go to the textures at the end.
    void begin_frame(const TextAlphaFromCoverage& curve);
    void end_frame(TextureManager& textures);

private:
    FontFaces faces_;
    FontAtlas atlas_;
    GlyphCache glyphs_;
    GalleyCache galleys_;
    uint64_t frame_ = 1;
};

}  // namespace veltrane::toolkit
