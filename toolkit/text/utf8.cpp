/*
 * Converts between UTF-8 and UTF-32 one character at a time through the base decoder and encoder,
 * with U+FFFD standing in for whatever can't be decoded or encoded.
 */
#include "toolkit/text/utf8.h"

#include "base/unicode_text.h"

namespace veltrane::toolkit {

DecodedChar decode_utf8(std::string_view text, size_t at) {
    size_t next = at;
    const char32_t c = next_code_point(text, next);
    return {c == kIllFormed ? U'\uFFFD' : c, next - at};
}

std::u32string to_utf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const DecodedChar d = decode_utf8(text, at);
        out.push_back(d.c);
        at += d.length;
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    // Surrogates and values past 0x10FFFF have no UTF-8 form, so they are swapped before encoding.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    append_code_point(out, c);
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) append_utf8(out, c);
    return out;
}

}  // namespace veltrane::toolkit
