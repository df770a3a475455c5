#pragma once
// The kit's fonts: Inter at three weights in front of the toolkit's default fonts, the kit's own button
// and emphasis families, and the CJK font as the last fallback of every family the kit uses.

#include <cstdint>
#include <span>

#include "toolkit/context.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/fonts/cjk_font.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

inline const char* const kEmphasisFamily = "lumbra-emphasis";
inline const char* const kButtonFamily = "lumbra-button";
inline const char* const kCjkFont = "lumbra-cjk";

// The built-in Inter at the weight ("wght"), with "opsz" 14 (skipped by an Inter without that axis).
toolkit::FontData make_variable_font_instance(float weight);
// Buttons take "lumbra-button" and headings "lumbra-emphasis"; sizes stay, missing entries stay missing.
void set_kit_text_families(toolkit::Style& style);
// The face of the CJK font that draws the language: in the Noto Sans CJK collection the Japanese face for
// Japanese, the Korean face for Korean, the Traditional Chinese face for Traditional Chinese and the
// Simplified Chinese face for every other language, so each reads its own glyph forms (経 in Japanese, 經
// in Traditional Chinese) and punctuation; face 0 of any other font.
uint32_t cjk_face_for_language(std::span<const uint8_t> font, LanguageCode language);
// Adds "lumbra-cjk", in the language's face, last to the proportional, monospace, button and emphasis
// families; without CJK bytes nothing is added.
void install_cjk_fallback(toolkit::FontDefinitions& fonts, const CjkFontBytes& cjk, LanguageCode language);
// Everything above for one context, once while its UI state is built, in the context's active language: its
// fonts, and the text families of its dark and light styles.
void install_kit_fonts(toolkit::Context& context, const CjkFontBytes& cjk = cjk_font_bytes());
// Moves "lumbra-cjk" to the face of the context's active language when the language has changed. Call it
// before a frame draws anything: new fonts replace the context's glyph atlas.
void follow_language_in_cjk_font(toolkit::Context& context);

}  // namespace veltrane::ui_kit
