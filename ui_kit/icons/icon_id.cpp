#include "ui_kit/icons/icon_id.h"

#include <array>

namespace veltrane::ui_kit {

std::string_view icon_name(IconId icon) {
    static constexpr std::array<std::string_view, kIconCount> kNames = {
#define VELTRANE_ICON_TEXT(name) #name,
        VELTRANE_ICON_NAMES(VELTRANE_ICON_TEXT)
#undef VELTRANE_ICON_TEXT
    };
    const auto index = static_cast<size_t>(icon);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace veltrane::ui_kit
