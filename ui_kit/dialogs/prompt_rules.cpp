/*
 * Decides whether a prompt's text may be confirmed and which message it gets, and fills
 * placeholders in texts. prompt_input_valid and prompt_field_message share the same tests for
 * error, length and blankness, so a change to one rule reaches both. Only the message depends on
 * `touched`: an untouched blank text can be invalid without a message.
 */
#include "ui_kit/dialogs/prompt_rules.h"

#include <algorithm>

#include "toolkit/text/utf8.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/plural_forms.h"

namespace veltrane::ui_kit {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Counts the text as typed, white space at the ends included; a text of exactly the maximum
// passes.
bool over_maximum(const PromptSheet& sheet, std::string_view text) {
    return sheet.max_chars && character_count(text) > *sheet.max_chars;
}

bool has_error(const PromptSheet& sheet) { return sheet.error && !sheet.error->empty(); }

}  // namespace

size_t character_count(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, so the two bytes of "é" (C3 A9) count as one.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string_view trim_white_space(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        const toolkit::DecodedChar c = toolkit::decode_utf8(text, start);
        if (!is_white_space(c.c)) break;
        start += c.length;
    }
    size_t end = start;  // one past the last character that is not white space
    // Goes forward, as UTF-8 is decoded from a character's first byte. For " a b " `end` moves to
    // 2 after "a", stays there over the inner space and moves to 4 after "b". A text of white
    // space only has `start` at its end and gives an empty view.
    for (size_t at = start; at < text.size();) {
        const toolkit::DecodedChar c = toolkit::decode_utf8(text, at);
        at += c.length;
        if (!is_white_space(c.c)) end = at;
    }
    return text.substr(start, end - start);
}

bool prompt_input_valid(const PromptSheet& sheet, std::string_view text) {
    if (has_error(sheet) || over_maximum(sheet, text)) return false;
    return sheet.allow_empty || !trim_white_space(text).empty();
}

std::optional<std::string> prompt_field_message(const PromptSheet& sheet, std::string_view text, bool touched,
                                                const DialogTexts& texts) {
    if (has_error(sheet)) return std::string(*sheet.error);
    if (over_maximum(sheet, text)) {
        return format_count(texts.language, *sheet.max_chars, texts[DialogText::MaximumLength], "max");
    }
    if (touched && !sheet.allow_empty && trim_white_space(text).empty()) return std::string(texts[DialogText::PleaseEnterName]);
    return std::nullopt;
}

std::string fill_placeholder(std::string_view text, std::string_view name, std::string_view value) {
    std::string placeholder("{");
    placeholder.append(name);
    placeholder.push_back('}');
    std::string filled;
    size_t from = 0;
    for (size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
        filled.append(text.substr(from, at - from));
        filled.append(value);
        // Searching goes on in the source text behind the placeholder, never in the inserted
        // value, so a value that contains "{name}" cannot cause an endless loop.
        from = at + placeholder.size();
    }
    filled.append(text.substr(from));
    return filled;
}

}  // namespace veltrane::ui_kit
