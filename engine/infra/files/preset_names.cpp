/*
 * Decides which preset names are acceptable and derives a lower-case key for comparing them.
 * Validation walks the UTF-8 text by code point; the key goes from UTF-8 to UTF-16, is lowered by
 * ICU and converted back. When a conversion fails, the key is the name unchanged, so callers get a
 * usable string in each case.
 */
#include "engine/infra/files/preset_names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

#include "base/unicode_text.h"

namespace veltrane {
namespace {

bool is_forbidden_character(UChar32 c) {
    // Control characters, the line and paragraph separators, and the marks that embed, override or
    // isolate text direction.
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

int32_t byte_length(std::string_view text) { return static_cast<int32_t>(text.size()); }

}  // namespace

bool is_valid_preset_name(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const int32_t length = byte_length(name);
    std::size_t characters = 0;
    UChar32 first = 0, last = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT advances `i` past the sequence and gives a negative value for ill-formed UTF-8.
        // The limit counts code points, so a two-byte "é" is one character.
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || is_forbidden_character(c)) return false;
        if (++characters > kMaxPresetNameCharacters) return false;
        if (characters == 1) first = c;
        last = c;
    }
    return !u_isUWhiteSpace(first) && !u_isUWhiteSpace(last);
}

std::string trim_preset_name(std::string_view name) { return std::string(trim_white_space(name)); }

std::string preset_name_key(std::string_view name) {
    // Names are short; the limit only keeps the arithmetic below in range for text from elsewhere.
    if (name.size() > 1'000'000) return std::string(name);
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    // Large enough for valid input: a UTF-8 sequence never has more UTF-16 units than bytes. The
    // extra unit leaves room for the terminator.
    std::vector<UChar> wide(name.size() + 1);
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &units, name.data(), byte_length(name), &status);
    if (U_FAILURE(status)) return std::string(name);

    // The full mapping can grow a text (İ becomes i and U+0307), so the size is asked for first.
    status = U_ZERO_ERROR;
    // The empty locale is ICU's root locale, so the key doesn't vary with the user's language: "I"
    // becomes "i" on a Turkish system too. Asking with no buffer normally reports an overflow,
    // which is why that status passes.
    const int32_t lowered_units = u_strToLower(nullptr, 0, wide.data(), units, "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(name);
    std::vector<UChar> lowered(static_cast<std::size_t>(lowered_units) + 1);
    // ICU functions return at once when handed a failure status, so it is cleared after each size
    // query.
    status = U_ZERO_ERROR;
    u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), wide.data(), units, "", &status);
    if (U_FAILURE(status)) return std::string(name);

    status = U_ZERO_ERROR;
    int32_t key_bytes = 0;
    u_strToUTF8(nullptr, 0, &key_bytes, lowered.data(), lowered_units, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(name);
    std::string key(static_cast<std::size_t>(key_bytes), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(key.data(), key_bytes, nullptr, lowered.data(), lowered_units, &status);  // no terminator needed
    if (U_FAILURE(status)) return std::string(name);
    return key;
}

}  // namespace veltrane
