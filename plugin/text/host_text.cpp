/*
 * Converts text between the plug-in's UTF-8 and the fixed fields and UTF-16 texts of a host. The
 * UTF-16 writer takes one character at a time from the decoder, which moves forward on each call,
 * so malformed input cannot stall the loop. The reader is stricter: it gives up at the first bad
 * unit instead of replacing it.
 */
#include "plugin/text/host_text.h"

#include <algorithm>
#include <cstdint>

namespace veltrane::plugin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `pos` and moves `pos` past it. A malformed sequence (bad lead byte, missing
// continuation, overlong form, surrogate, beyond U+10FFFF) gives U+FFFD and skips just its lead byte.
char32_t next_character(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    ++pos;
    if (lead < 0x80) return lead;

    int length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    // `pos` is already past the lead byte and at most text.size(), so the subtraction cannot wrap.
    if (text.size() - pos < static_cast<std::size_t>(length - 1)) return kReplacement;
    for (int i = 0; i < length - 1; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    // The overlong C0 80 decodes to 0, below its smallest value 0x80. `pos` still stands just
    // after the lead, so 80 is read next as a bad lead and gives a second U+FFFD.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    pos += length - 1;
    return c;
}

}  // namespace

std::size_t copy_to_string128(std::string_view text, char16_t* field, std::size_t capacity) {
    if (field == nullptr || capacity == 0) return 0;
    std::fill_n(field, capacity, u'\0');
    std::size_t written = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_character(text, pos);
        const std::size_t units = c < 0x10000 ? 1 : 2;
        // With capacity 4 and 3 units written, 3 + 1 >= 4 ends the copy, and the last unit stays
        // the zero from the fill.
        if (written + units >= capacity) break;
        if (units == 1) {
            field[written++] = static_cast<char16_t>(c);
        } else {
            field[written++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            // U+1F600 becomes D83D DE00: 0xF600 >> 10 is 0x3D, and the low ten bits need no
            // subtraction because 0x10000 has none of them set.
            field[written++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return written;
}

void copy_to_char8_field(std::string_view text, char* field, std::size_t size) {
    if (field == nullptr || size == 0) return;
    std::fill_n(field, size, '\0');
    std::copy_n(text.data(), std::min(text.size(), size - 1), field);
}

std::optional<std::u32string> read_host_text(const char16_t* text, std::size_t capacity) {
    std::size_t length = 0;
    while (length < capacity && text[length] != u'\0') ++length;
    // `length` reaches `capacity` only when no zero unit was found; a capacity of 0 also ends
    // here, before `text` is read.
    if (length == capacity) return std::nullopt;

    std::u32string characters;
    characters.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit < 0xD800 || unit > 0xDBFF) {
            characters.push_back(unit);
            continue;
        }
        if (i + 1 == length || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
        characters.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
    }
    return characters;
}

}  // namespace veltrane::plugin
