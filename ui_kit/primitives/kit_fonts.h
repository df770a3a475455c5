#pragma once
// The kit's fonts: Inter at three weights in front of the toolkit's default fonts, the kit's own button
// and emphasis families, and the CJK font as the last fallback of every family the kit uses.

#include "toolkit/context.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/primitives/cjk_font.h"

namespace veltrane::ui_kit {

inline const char* const kEmphasisFamily = "lumbra-emphasis";
inline const char* const kButtonFamily = "lumbra-button";
inline const char* const kCjkFont = "lumbra-cjk";

// The built-in Inter at the weight ("wght"), with "opsz" 14 (skipped by an Inter without that axis).
toolkit::FontData make_variable_font_instance(float weight);
// Buttons take "lumbra-button" and headings "lumbra-emphasis"; sizes stay, missing entries stay missing.
void set_kit_text_families(toolkit::Style& style);
// Adds "lumbra-cjk" last to the proportional, monospace, button and emphasis families; without CJK
// bytes nothing is added.
void install_cjk_fallback(toolkit::FontDefinitions& fonts, const CjkFontBytes& cjk);
// Everything above for one context, once while its UI state is built: its fonts, and the text families
// of its dark and light styles.
void install_kit_fonts(toolkit::Context& context, const CjkFontBytes& cjk = cjk_font_bytes());

}  // namespace veltrane::ui_kit
