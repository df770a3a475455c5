/*
 * Tests the font definitions, which are named fonts and ordered families, and then the faces
 * opened from them. The first tests pin the order of the families and who holds the font bytes.
 * The later ones check that a character goes to the first font in its family that can show it, and
 * that data which is no font drops out without harming the rest.
 */
#include "toolkit/text/font_definitions.h"

#include <gtest/gtest.h>

#include "base/tests/expect_check_failure.h"
#include "toolkit/text/embedded_fonts.h"
#include "toolkit/text/font_faces.h"

namespace veltrane::toolkit {
namespace {

std::vector<std::string> names(std::span<const std::string> family) { return {family.begin(), family.end()}; }

TEST(FontDefinitions, DefaultSetListsDejaVuThenSymbolsAndMonospace) {
    const FontDefinitions fonts = default_font_definitions();
    EXPECT_EQ(names(fonts.family(proportional_family())),
              (std::vector<std::string>{"DejaVuSans", "NotoSansSymbols2"}));
    EXPECT_EQ(names(fonts.family(monospace_family())), (std::vector<std::string>{"DejaVuSansMono"}));
    // A family nobody has inserted into is reported as absent.
    EXPECT_FALSE(fonts.has_family(named_family("lumbra-cjk")));
}

TEST(FontDefinitions, InsertAtEitherEndCreatesTheFamilyOnFirstInsert) {
    FontDefinitions fonts = default_font_definitions();
    const FontFamily decor = named_family("decor");
    // The inserts mix both ends, so an implementation that only appended or only prepended would
    // give another order.
    fonts.insert_into_family(decor, "DejaVuSans", FontPriority::Lowest);
    EXPECT_TRUE(fonts.has_family(decor));
    fonts.insert_into_family(decor, "DejaVuSansMono", FontPriority::Highest);
    fonts.insert_into_family(decor, "NotoSansSymbols2", FontPriority::Lowest);
    EXPECT_EQ(names(fonts.family(decor)),
              (std::vector<std::string>{"DejaVuSansMono", "DejaVuSans", "NotoSansSymbols2"}));
    // Inserting a listed font again moves it rather than listing it twice.
    fonts.insert_into_family(decor, "NotoSansSymbols2", FontPriority::Highest);
    EXPECT_EQ(names(fonts.family(decor)),
              (std::vector<std::string>{"NotoSansSymbols2", "DejaVuSansMono", "DejaVuSans"}));
    // An unregistered name must fail the check rather than enter the family.
    EXPECT_CHECK_FAILURE(fonts.insert_into_family(decor, "unknown", FontPriority::Lowest), "registered fonts");
}

TEST(FontDefinitions, OwnedBytesAreSharedNotCopied) {
    const auto span = embedded_font(EmbeddedFont::DejaVuSans);
    // This copies the embedded bytes once into a vector of the test's own, whose address and
    // owners can then be followed.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(span.begin(), span.end());
    FontDefinitions fonts;
    fonts.set_font("copy", FontData::from_owned(bytes));
    EXPECT_EQ(fonts.font("copy")->bytes.data(), bytes->data());
    // One owner is the local pointer, the other the font data inside `fonts`; a third would mean a
    // reference was left behind.
    EXPECT_EQ(bytes.use_count(), 2);
}

TEST(FontFaces, EveryEmbeddedFontOpensAndTheChainFindsTheSubmenuMarker) {
    FontFaces faces(default_font_definitions());
    ASSERT_EQ(faces.font_count(), 3u);
    for (const char* name : {"DejaVuSans", "NotoSansSymbols2", "DejaVuSansMono"}) {
        EXPECT_NE(faces.font_index(name), std::nullopt) << name;
    }
    EXPECT_EQ(faces.font_for(proportional_family(), U'A'), faces.font_index("DejaVuSans"));
    // The marker is expected from the second font of the family, so the search has to move past
    // DejaVuSans.
    EXPECT_EQ(faces.font_for(proportional_family(), U'\u23F5'), faces.font_index("NotoSansSymbols2"));
    // An unknown family gives no font instead of a failed check.
    EXPECT_EQ(faces.font_for(named_family("none"), U'A'), std::nullopt);
}

TEST(FontFaces, BytesThatAreNoFontAreLeftOutOfTheirFamily) {
    // Static storage lets the bytes outlive the faces that are built over them.
    static const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    FontDefinitions fonts = default_font_definitions();
    fonts.set_font("junk", FontData::from_static(junk));
    // Put first in the family, the junk would be asked before DejaVuSans if it had not been left
    // out.
    fonts.insert_into_family(proportional_family(), "junk", FontPriority::Highest);
    FontFaces faces(std::move(fonts));
    EXPECT_EQ(faces.font_index("junk"), std::nullopt);
    EXPECT_EQ(faces.font_for(proportional_family(), U'A'), faces.font_index("DejaVuSans"));
}

}  // namespace
}  // namespace veltrane::toolkit
