#pragma once
// A text style: one of the five built-in styles every style defines, or one a caller registers under its
// own name (a widget that wants its own font registers it in its region's style and makes the name the
// region's override). Text styles key the style's table, so they are ordered and hashable: the built-in
// styles come first in their fixed order, then the named ones by name.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace veltrane::toolkit {

class TextStyle {
public:
    static const TextStyle Small;
    static const TextStyle Body;
    static const TextStyle Monospace;
    static const TextStyle Button;
    static const TextStyle Heading;

    static TextStyle named(std::string name) { return TextStyle(Kind::Named, std::move(name)); }

    bool is_named() const { return kind_ == Kind::Named; }
    // The registered name; empty for the built-in styles.
    const std::string& name() const { return name_; }

    friend auto operator<=>(const TextStyle&, const TextStyle&) = default;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;

private:
    friend struct std::hash<TextStyle>;
    enum class Kind : uint8_t { Small, Body, Monospace, Button, Heading, Named };

    constexpr explicit TextStyle(Kind kind) : kind_(kind) {}
    TextStyle(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

    Kind kind_;
    std::string name_;
};

inline const TextStyle TextStyle::Small{Kind::Small};
inline const TextStyle TextStyle::Body{Kind::Body};
inline const TextStyle TextStyle::Monospace{Kind::Monospace};
inline const TextStyle TextStyle::Button{Kind::Button};
inline const TextStyle TextStyle::Heading{Kind::Heading};

}  // namespace veltrane::toolkit

template <>
struct std::hash<veltrane::toolkit::TextStyle> {
    size_t operator()(const veltrane::toolkit::TextStyle& style) const noexcept {
        return std::hash<std::string_view>{}(style.name_) * 31 + static_cast<size_t>(style.kind_);
    }
};
