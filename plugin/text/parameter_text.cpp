/*
 * Turns plain parameter values into the texts a host displays and reads typed texts back into
 * plain values. Both directions look up the parameter's spec by id and pass the number through
 * clamp_parameter. Reading first trims and normalises the characters, then either matches the
 * words of a switch or strips the unit and hands the rest to the number parser. Text that does not
 * read gives nothing rather than a default value.
 */
#include "plugin/text/parameter_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/check.h"
#include "base/unicode_text.h"
#include "core/mixbus/patch.h"
#include "plugin/automation/host_parameters.h"

namespace veltrane::plugin {
namespace {

// Longer texts are refused. Within 128 characters a number without an exponent stays below 1e128,
// well inside the f64 range, and parse_number relies on that when it tells tiny from huge.
constexpr std::size_t kLongestNumber = 128;

std::string fixed(float value, int decimals, std::string_view suffix) {
    std::array<char, 64> buffer{};
    // Adding 0 turns -0 into 0, so nothing shows "-0.00".
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0f, std::chars_format::fixed, decimals);
    VELTRANE_CHECK(error == std::errc());  // clamped values are short
    std::string text(buffer.data(), end);
    text += suffix;
    return text;
}

// The result views the caller's characters, so they must outlive it.
std::u32string_view trim_white_space(std::u32string_view text) {
    while (!text.empty() && has_white_space_property(text.front())) text.remove_prefix(1);
    while (!text.empty() && has_white_space_property(text.back())) text.remove_suffix(1);
    return text;
}

bool ends_with(std::u32string_view text, std::string_view ascii_suffix) {
    // An empty suffix never matches, so an empty unit label leaves the typed text whole.
    if (ascii_suffix.empty() || text.size() < ascii_suffix.size()) return false;
    const std::u32string_view end = text.substr(text.size() - ascii_suffix.size());
    for (std::size_t i = 0; i < ascii_suffix.size(); ++i)
        if (end[i] != static_cast<char32_t>(ascii_suffix[i])) return false;
    return true;
}

bool equals(std::u32string_view text, std::string_view ascii) {
    return text.size() == ascii.size() && ends_with(text, ascii);
}

// A decimal number over the whole text, with an optional sign. A number too small for an f32 reads as 0 of
// its sign; one too large for it fails.
std::optional<float> parse_number(std::u32string_view text) {
    std::array<char, kLongestNumber> ascii{};
    if (text.empty() || text.size() > ascii.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] > 0x7F) return std::nullopt;
        ascii[i] = static_cast<char>(text[i]);
    }
    const char* first = ascii.data();
    const char* const last = ascii.data() + text.size();
    // from_chars takes a minus sign but no plus sign.
    if (*first == '+') {
        ++first;
        // from_chars would take the minus in "+-5" and read -5, so a second sign is refused here.
        if (first == last || *first == '-' || *first == '+') return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end != last) return std::nullopt;
    if (error == std::errc()) return value;
    if (error != std::errc::result_out_of_range) return std::nullopt;

    // Out of the f32 range: tiny or huge. The text is short enough that only its exponent can take it out of
    // the f64 range, so a failing f64 read is decided by the exponent's sign.
    double wide = 0.0;
    const auto wide_read = std::from_chars(first, last, wide, std::chars_format::general);
    bool tiny = false;
    if (wide_read.ec == std::errc()) {
        // 1e39 fits an f64 and is not below 1, so it counts as huge and fails; 1e-50 is below 1
        // and reads as 0.
        tiny = std::fabs(wide) < 1.0;
    } else {
        const std::string_view number(first, static_cast<std::size_t>(last - first));
        const std::size_t exponent = number.find_first_of("eE");
        // "-1e-400" fails as an f64 too; the minus after the "e" marks it as tiny, and the result
        // is -0.
        tiny = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
    }
    if (!tiny) return std::nullopt;
    return *first == '-' ? -0.0f : 0.0f;
}

}  // namespace

std::string format_host_parameter_value(vst3::ParamID id, float value) {
    const ParamSpec& spec = host_parameter_spec(id);
    const float clamped = clamp_parameter(spec, value);
    switch (spec.unit) {
        case ParamUnit::Percent: return fixed(clamped, 1, "%");
        case ParamUnit::Decibels: return fixed(clamped, 2, " dB");
        case ParamUnit::Milliseconds: return fixed(clamped, 2, " ms");
        case ParamUnit::Hertz:
            if (clamped >= 1000.0f) return fixed(clamped / 1000.0f, 3, " kHz");
            return fixed(clamped, 2, " Hz");
        case ParamUnit::Ratio: return fixed(clamped, 2, ":1");
        case ParamUnit::Switch: return clamped > 0.0f ? "On" : "Off";
    }
    return {};
}

std::optional<float> parse_parameter_text(vst3::ParamID id, std::u32string_view typed) {
    const ParamSpec& spec = host_parameter_spec(id);
    std::u32string text(trim_white_space(typed));
    for (char32_t& c : text) {
        // Only A to Z are folded, which is enough for the lower-case ASCII words and units
        // compared below.
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        if (c == U',') c = U'.';
        if (c == U'\u2212') c = U'-';
    }
    // `rest` views the buffer of `text`, so `text` must not change from here on.
    std::u32string_view rest = trim_white_space(text);

    if (spec.is_switch()) {
        if (equals(rest, "1") || equals(rest, "on")) return 1.0f;
        if (equals(rest, "0") || equals(rest, "off")) return 0.0f;
        return std::nullopt;
    }

    float multiplier = 1.0f;
    const std::string label = to_ascii_lower_case(parameter_unit_label(id));
    // Tested before the plain label: a label of "hz" would match the end of "khz" and leave a "k"
    // that parse_number refuses. "2,8 kHz" arrives here as "2.8 khz", loses three characters and
    // reads as 2.8 times 1000.
    if (spec.unit == ParamUnit::Hertz && ends_with(rest, "khz")) {
        rest.remove_suffix(3);
        multiplier = 1000.0f;
    } else if (ends_with(rest, label)) {
        rest.remove_suffix(label.size());
    }

    const std::optional<float> number = parse_number(trim_white_space(rest));
    if (!number) return std::nullopt;
    const float value = *number * multiplier;
    // from_chars accepts "inf" and "nan", and "1e38 khz" overflows to infinity in the
    // multiplication; none of these may reach the clamp.
    if (!std::isfinite(value)) return std::nullopt;
    return clamp_parameter(spec, value);
}

}  // namespace veltrane::plugin
