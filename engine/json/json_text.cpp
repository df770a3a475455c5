/*
 * Appends floats and strings to a buffer as JSON text. A finite float is first printed in
 * scientific form, then taken apart into sign, digits and decimal exponent, and the exponent alone
 * picks positional or exponent layout. One template serves both widths, so that the shortest
 * digits are worked out for the value's own type.
 */
#include "engine/json/json_text.h"

#include <charconv>
#include <cmath>

#include "base/check.h"

namespace veltrane {

namespace {

template <typename Float>
void append_json_float(std::string& out, Float value) {
    // JSON has no notation for these values.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Scientific form gives the shortest round-trip digits and the exponent, e.g. "-1.25e-07".
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    VELTRANE_CHECK(error == std::errc{});
    std::string_view text(buffer, static_cast<size_t>(end - buffer));

    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string digits(1, text[0]);
    if (e > 1) digits.append(text.substr(2, e - 2));  // the digits after the point
    int exponent = 0;
    // from_chars takes a minus but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    if (exponent >= -6 && exponent <= 12) {
        if (exponent < 0) {
            out += "0.";
            // 1.25e-03 has digits "125" and gets two zeros: 0.00125.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
            return;
        }
        // With digits "125", exponent 1 gives 12.5 and exponent 3 gives 1250.0.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
        return;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    // Drops the zero padding of to_chars: "e-07" becomes e-7.
    out += std::to_string(std::abs(exponent));
}

}  // namespace

void append_json_f32(std::string& out, float value) { append_json_float(out, value); }
void append_json_f64(std::string& out, double value) { append_json_float(out, value); }

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // escaped as controls.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

}  // namespace veltrane
