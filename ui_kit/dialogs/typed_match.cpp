/*
 * Walks both texts in step, decoding one UTF-8 character from each, and derives both verdicts from
 * the count of equal leading characters.
 */
#include "ui_kit/dialogs/typed_match.h"

#include "toolkit/text/utf8.h"
#include "ui_kit/dialogs/prompt_rules.h"

namespace veltrane::ui_kit {

TypedMatch match_typed_text(std::string_view token, std::string_view typed) {
    TypedMatch match{0, character_count(typed), character_count(token), false, false};
    for (size_t a = 0, b = 0; a < token.size() && b < typed.size();) {
        const toolkit::DecodedChar x = toolkit::decode_utf8(token, a), y = toolkit::decode_utf8(typed, b);
        if (x.c != y.c) break;
        ++match.prefix;
        a += x.length;
        b += y.length;
    }
    // With the word "DELETE", typing "DEx" gives prefix 2 of 3 typed, a mismatch; "DE" or nothing
    // sets neither flag.
    match.mismatch = match.prefix < match.typed;
    match.complete = match.prefix >= match.typed && match.prefix == match.token;
    return match;
}

}  // namespace veltrane::ui_kit
