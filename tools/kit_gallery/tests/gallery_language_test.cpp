// The gallery's set-up draws a kit page's CJK text in the face of the page's language, as the program does:
// the pages reviewers read in Japanese and Traditional Chinese must not show the Simplified Chinese forms.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "toolkit/testing/harness.h"
#include "toolkit/text/font_faces.h"
#include "toolkit/text/glyph_raster.h"
#include "tools/kit_gallery/gallery_pages.h"
#include "ui_kit/fonts/tests/font_references.h"

namespace veltrane::tools {
namespace {

using toolkit::FontDefinitions;
using toolkit::FontFaces;
using toolkit::GlyphBitmap;

// The full-width question mark: left in the Simplified Chinese face, centred in the Japanese and Traditional
// Chinese faces.
constexpr char32_t kSample = U'\uFF1F';
constexpr float kPixels = 48.0f;

// The face fontconfig names `family` in the system's Noto Sans CJK collection: the outside reference.
int face_named(const std::string& family) {
    const std::string command = "fc-query --format='%{index} %{family[0]}\\n' '" + std::string(ui_kit::kSystemCjk) + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[256];
    int found = -1;
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        int index = 0, length = 0;
        if (std::sscanf(line, "%d %n", &index, &length) == 1 && std::string(line + length) == family + "\n") found = index;
    }
    if (pipe) ::pclose(pipe);
    return found;
}

GlyphBitmap sample_bitmap(const FontDefinitions& definitions) {
    FontFaces faces(definitions);
    const auto font = faces.font_for(toolkit::proportional_family(), kSample);
    if (!font) return {};
    return toolkit::render_glyph(faces.sized_face(*font, kPixels), faces.glyph_index(*font, kSample), 0.0f);
}

GlyphBitmap reference_bitmap(int face) {
    static const ui_kit::CjkFontBytes collection = ui_kit::system_cjk();
    FontDefinitions definitions;
    definitions.set_font("reference", toolkit::FontData::from_owned(collection.bytes, static_cast<uint32_t>(face)));
    definitions.insert_into_family(toolkit::proportional_family(), "reference", toolkit::FontPriority::Highest);
    return sample_bitmap(definitions);
}

bool same_bitmap(const GlyphBitmap& a, const GlyphBitmap& b) {
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top && a.coverage == b.coverage;
}

TEST(GalleryLanguage, AKitPageDrawsCjkInTheFaceItsLanguageAsksFor) {
    const GalleryPageEntry* page = nullptr;
    for (const GalleryPageEntry& entry : gallery_pages()) {
        if (entry.kit && !page) page = &entry;
    }
    ASSERT_NE(page, nullptr);
    const int simplified = face_named("Noto Sans CJK SC");
    ASSERT_GE(simplified, 0);
    const struct {
        const char* tag;
        const char* family;
    } cases[] = {{"ja", "Noto Sans CJK JP"}, {"zh-Hant", "Noto Sans CJK TC"}, {"zh-Hans", "Noto Sans CJK SC"},
                 {"en", "Noto Sans CJK SC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const int face = face_named(c.family);
        ASSERT_GE(face, 0) << c.family;
        const GlyphBitmap expected = reference_bitmap(face);
        ASSERT_FALSE(expected.coverage.empty()) << "no reference glyph";
        // Only a glyph that differs from the Simplified Chinese one tells the faces apart.
        if (face != simplified) {
            EXPECT_FALSE(same_bitmap(expected, reference_bitmap(simplified)));
        }
        toolkit::testing::Harness harness;
        set_up_gallery_page(harness.context(), *page, c.tag);
        EXPECT_TRUE(same_bitmap(sample_bitmap(harness.context().fonts().definitions()), expected));
    }
}

}  // namespace
}  // namespace veltrane::tools
