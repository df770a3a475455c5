#pragma once
// Widget ids: 64-bit values derived from a parent id and a salt with one fixed hash. Ids key the context
// memory and the persisted memory, so the derivation must never change: a changed hash would orphan
// every user's saved settings. No derivation yields 0.

#include <cstdint>
#include <string_view>

namespace veltrane::toolkit {

class WidgetId {
public:
    // The id of a top-level name ("vlt.route", "lumbra-theme").
    static WidgetId from_text(std::string_view text);
    // The id of a top-level number.
    static WidgetId from_number(uint64_t number);

    // Child ids. Each kind of salt hashes with its own marker, so the text "1" and the number 1 give
    // different children.
    WidgetId child(std::string_view text) const;
    WidgetId child_number(uint64_t number) const;
    WidgetId child_pair(uint64_t first, uint64_t second) const;
    WidgetId child_indexed(std::string_view text, uint64_t index) const;

    constexpr uint64_t value() const { return value_; }
    friend constexpr bool operator==(WidgetId, WidgetId) = default;

private:
    constexpr explicit WidgetId(uint64_t value) : value_(value) {}
    uint64_t value_;
};

}  // namespace veltrane::toolkit
