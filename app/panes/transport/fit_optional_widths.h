#pragma once
// The fitting rule of the transport bar and the toolbar: which of a row's optional elements get their wide
// form, so that the row fits the window whenever it can. Pure; any thread.

#include <array>
#include <cstddef>
#include <span>

namespace veltrane {

// An element's two widths in points; a sound element has 0 <= narrow <= wide, both finite.
struct OptionalWidth {
    float narrow = 0.0f;
    float wide = 0.0f;
};

// Writes, per element in order, whether its wide form still fits in `available` after every element's
// narrow form and the wide forms before it were taken (zero of either sign left over counts as fitting).
// The flags always form a prefix. Any element that is not sound makes every flag false. `fits` has the
// size of `elements`.
void fit_optional_widths(float available, std::span<const OptionalWidth> elements, std::span<bool> fits);

template <std::size_t N>
std::array<bool, N> fit_optional_widths(float available, const std::array<OptionalWidth, N>& elements) {
    std::array<bool, N> fits{};
    fit_optional_widths(available, std::span<const OptionalWidth>(elements), std::span<bool>(fits));
    return fits;
}

}  // namespace veltrane
