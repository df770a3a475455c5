/*
 * Builds the text a slider or dial shows and passes the number to the accessibility node. A
 * caller's formatter replaces the whole text, unit and sign included. The dial path formats first,
 * because that text stands in for an empty label in the report, and sends the reported number
 * through the finite-value fallback.
 */
#include "ui_kit/number_entry/slider_text.h"

#include <cmath>
#include <cstdio>

#include "base/check.h"
#include "base/numbers.h"
#include "ui_kit/i18n/number_texts.h"

namespace veltrane::ui_kit {
namespace {

constexpr uint32_t kMaxDecimals = 65535;
// A signed value shows its "+" only above what rounds to zero at three decimals.
constexpr double kPlusThreshold = 0.0005;

std::string fixed_decimals(double value, uint32_t decimals) {
    // This call only measures: 1.5 at two decimals needs 4 characters. The second call writes
    // them, and its terminator lands on the string's own.
    const int size = std::snprintf(nullptr, 0, "%.*f", static_cast<int>(decimals), value);
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", static_cast<int>(decimals), value);
    // -0.001 at two decimals prints as "-0.00", so the sign can only be judged after rounding.
    drop_negative_zero_sign(text);
    return text;
}

}  // namespace

std::string format_slider_value(double value, uint32_t decimals, const std::string& unit, bool is_signed,
                                const SliderFormatter& formatter) {
    // Checked before the formatter is tried, so the limit holds even when the decimals go unused.
    VELTRANE_CHECK(decimals <= kMaxDecimals);
    if (formatter) return formatter(value);
    std::string text = is_signed && value > kPlusThreshold ? "+" : "";
    text += fixed_decimals(value, decimals);
    if (!unit.empty()) text += " " + unit;
    return text;
}

void report_slider_info(toolkit::Ui& ui, const toolkit::Response& response, bool enabled, double value,
                        const std::string& label) {
    toolkit::AccessNode node;
    node.id = response.id;
    node.role = toolkit::AccessRole::Slider;
    node.label = label;
    node.enabled = enabled;
    node.value = format_number<double>(value);
    ui.ctx().describe(std::move(node));
}

double shown_slider_value(float value, const std::optional<ValueScale>& scale) {
    if (std::isfinite(value)) return value;
    return scale ? clamp_to_range(*scale, value) : 0.0;
}

std::string dial_value_text(const DialDescription& dial, toolkit::Ui& ui, const toolkit::Response& response,
                            const std::optional<ValueScale>& scale) {
    std::string text = format_slider_value(dial.value, dial.decimals, dial.unit, dial.is_signed, dial.formatter);
    report_slider_info(ui, response, ui.is_enabled(), shown_slider_value(dial.value, scale),
                       dial.label.empty() ? text : dial.label);
    return text;
}

}  // namespace veltrane::ui_kit
