#include "app/panes/transport/fit_optional_widths.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"

namespace veltrane {

namespace {

bool sound(const OptionalWidth& element) {
    return std::isfinite(element.narrow) && std::isfinite(element.wide) && element.narrow >= 0.0f &&
           element.narrow <= element.wide;
}

}  // namespace

void fit_optional_widths(float available, std::span<const OptionalWidth> elements, std::span<bool> fits) {
    VELTRANE_CHECK(fits.size() == elements.size());
    std::fill(fits.begin(), fits.end(), false);
    if (!std::all_of(elements.begin(), elements.end(), sound)) return;
    float left = available;
    for (const OptionalWidth& element : elements) left -= element.narrow;
    for (size_t i = 0; i < elements.size(); ++i) {
        left -= elements[i].wide - elements[i].narrow;
        // Once one wide form does not fit, `left` only shrinks, so none after it does.
        fits[i] = left >= 0.0f;
    }
}

}  // namespace veltrane
