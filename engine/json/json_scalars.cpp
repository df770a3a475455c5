/*
 * Converts single tokens into floats, unsigned integers, booleans and strings. Each reader takes
 * one token, checks its kind and writes its output only on success. Number tokens carry their
 * text, so the conversions parse it here and decide range and rounding themselves; they rely on
 * text that already follows JSON's number grammar, and front() needs it non-empty.
 */
#include "engine/json/json_scalars.h"

#include <charconv>
#include <cmath>

namespace veltrane {
namespace {

bool is_integer_text(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

// The decimal exponent of the first significant digit, for telling overflow from underflow when a
// number lies beyond every double. Saturates instead of overflowing.
int64_t decimal_magnitude(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        // The cap of 2^40 keeps the next multiplication by ten well inside 64 bits, however many
        // digits follow.
        for (const char c : digits) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), int64_t{1} << 40);
        if (negative) exponent = -exponent;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    // For "0.0012e5" point is 1 and first is 4, so position is -3 and the result 2, matching
    // 1.2e2; "123.4" gives 2.
    const int64_t position = first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point);
    return position + exponent;
}

double json_number_to_f64(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // from_chars reports overflow and underflow with the same code, so the magnitude tells them
    // apart: "1e400" becomes infinity, "-1e-400" becomes -0.0.
    if (error == std::errc::result_out_of_range) {
        const double magnitude = decimal_magnitude(text) > 0 ? HUGE_VAL : 0.0;
        return text.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

// Rounds to the nearest float; a value at or beyond the midpoint above the largest float becomes an
// infinity, as IEEE rounding does (a plain cast would be undefined there).
float round_to_f32(double value) {
    // Halfway between the largest float, 0x1.fffffep127, and 2^128.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (std::fabs(value) >= kOverflow) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

}  // namespace

float json_number_to_f32(std::string_view text) {
    // Going straight from integer to float rounds once. Through a double, 2^53 + 2^29 + 1 would
    // first lose its 1 and then round down to 2^53 instead of up. Integers too big for 64 bits
    // fall through to the double path.
    if (is_integer_text(text)) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (text.front() == '-') {
            // An integer has no negative zero, so "-0" is given its sign back explicitly.
            int64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc{})
                return value == 0 ? -0.0f : static_cast<float>(value);
        } else {
            uint64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc{}) return static_cast<float>(value);
        }
    }
    return round_to_f32(json_number_to_f64(text));
}

bool read_json_f32(JsonCursor& in, float& out) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind != JsonTokenKind::Number) return in.fail_invalid_type(*token, "f32");
    out = json_number_to_f32(token->text);
    return true;
}

bool read_json_unsigned(JsonCursor& in, uint64_t max, std::string_view expected, uint64_t& out) {
    const JsonToken* token = in.next();
    if (!token) return false;
    // 1.0 and 1e2 are refused by their spelling, even though their values are whole.
    if (token->kind != JsonTokenKind::Number || !is_integer_text(token->text))
        return in.fail_invalid_type(*token, expected);
    const std::string& text = token->text;
    uint64_t value = 0;
    // "-0" counts as zero and leaves value at 0; other negative integers fail below as an invalid
    // value, not an invalid type.
    const bool negative_zero = text.front() == '-' && text.find_first_not_of("-0") == std::string::npos;
    const bool parsed = negative_zero || (text.front() != '-' &&
                                          std::from_chars(text.data(), text.data() + text.size(), value).ec ==
                                              std::errc{});
    if (!parsed || value > max)
        return in.fail_at(*token, "invalid value: number " + text + ", expected " + std::string(expected));
    out = value;
    return true;
}

bool read_json_bool(JsonCursor& in, bool& out) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind == JsonTokenKind::True || token->kind == JsonTokenKind::False) {
        out = token->kind == JsonTokenKind::True;
        return true;
    }
    return in.fail_invalid_type(*token, "a boolean");
}

bool read_json_string(JsonCursor& in, std::string& out) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind != JsonTokenKind::String) return in.fail_invalid_type(*token, "a string");
    out = token->text;
    return true;
}

}  // namespace veltrane
