/*
 * Turns one row of text, written in a small notation for icon shapes, into calls on the icon
 * primitives. The row is first brought to ASCII, then cut into shapes; the first word of each
 * shape picks the primitive, and the rest is cut into points, radii and segment counts. Angles and
 * curve parameters go through a small expression parser. The pieces are views into the one ASCII
 * string, so that string must live until the last shape is drawn. Text that does not read as a
 * number or a point is reported as a non-fatal test failure.
 */
#include "ui_kit/icons/tests/icon_row_notation.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ui_kit/icons/icon_primitives.h"

namespace veltrane::ui_kit::testing {
namespace {

using toolkit::Vec2;

// The notation's symbols in ASCII: minus, dashes, arrows, times, π and the middle dot of products.
std::string plain(std::string_view text) {
    std::string out(text);
    const std::pair<std::string_view, std::string_view> symbols[] = {
        {"\u2212", "-"}, {"\u2013", " to "}, {"\u2192", " -> "}, {"\u00d7", "x"}, {"\u03c0", "pi"}, {"\u00b7", "*"}};
    for (const auto& [from, to] : symbols) {
        // The search goes on behind the inserted text, so a replacement is not scanned again. The
        // spaces put round arrows and dashes make "0→π" split at the same separator as "0 → π";
        // the extra spaces are trimmed later.
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
            out.replace(at, from.size(), to);
        }
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Every part is trimmed, and text without the separator comes back as one part, even when it is
// empty, so callers can use the first and last part without a check.
std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator)) {
        parts.push_back(trim(s.substr(0, at)));
        s.remove_prefix(at + separator.size());
    }
    parts.push_back(trim(s));
    return parts;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

float number(std::string_view s) {
    s = trim(s);
    double value = 0.0;
    // from_chars takes no leading space and can stop early, so the text is trimmed first and the
    // end is compared as well: "3 r2" reads 3 but still fails the test.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    EXPECT_TRUE(error == std::errc{} && end == s.data() + s.size()) << "not a number: '" << s << "'";
    return static_cast<float>(value);
}

Vec2 point(std::string_view s) {
    const auto xy = split(s, ",");
    EXPECT_EQ(xy.size(), 2u) << "not a point: '" << s << "'";
    return xy.size() == 2 ? Vec2{number(xy[0]), number(xy[1])} : Vec2{};
}

// "rA" or "rAxB" after the kind's points: the text after the last " r".
std::string_view radius_field(std::string_view s) {
    return s.substr(s.rfind(" r") + 2);
}

// Strips a trailing " rR" from the last item of a point list and returns R, else the default.
float take_radius(std::vector<std::string_view>& items, float fallback) {
    // The item is shortened in place, so this must run before the items are read as points: "4,4
    // r0.5" gives 0.5 and leaves "4,4".
    std::string_view& last = items.back();
    const size_t at = last.find(" r");
    if (at == std::string_view::npos) return fallback;
    const float r = number(last.substr(at + 2));
    last = trim(last.substr(0, at));
    return r;
}

// "(N)" at the end.
int segments(std::string_view s) {
    return static_cast<int>(number(s.substr(s.rfind('(') + 1, s.rfind(')') - s.rfind('(') - 1)));
}

// "(v = a..b)" at the end: the variable's name and range.
struct Range {
    std::string name;
    // Both bounds are inclusive: (k = 0..5) is six values. The defaults make an empty range.
    int first = 0;
    int last = -1;
};
Range range(std::string_view s) {
    const std::string_view inside = s.substr(s.rfind('(') + 1, s.rfind(')') - s.rfind('(') - 1);
    const auto name_and_bounds = split(inside, "=");
    const auto bounds = split(name_and_bounds[1], "..");
    return {std::string(name_and_bounds[0]), static_cast<int>(number(bounds[0])), static_cast<int>(number(bounds[1]))};
}

std::string_view between(std::string_view s, std::string_view from, std::string_view to) {
    const size_t a = s.find(from) + from.size();
    return trim(s.substr(a, s.find(to, a) - a));
}

// The members of a "through:" list: points, computed circle points, sampled curves.
void collect_points(std::string_view list, IconPoints& out) {
    const auto items = split(list, "; ");
    // The index is needed because a curve's own points are separated by "; " too, so one curve
    // takes up four items.
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = items[i];
        if (item.find("points") != std::string_view::npos) {
            // "N points [on the circle] about x,y rR at angles EXPR (v = a..b)"
            const Vec2 centre = point(between(item, "about ", " r"));
            const float r = number(between(item, " r", " at angles"));
            const Range v = range(item);
            // The expression ends at the first space followed by a parenthesis, so a parenthesis
            // inside it must follow without a space, as in pi(k+1)/3.
            const std::string_view expr = between(item, "at angles ", " (");
            EXPECT_EQ(number(item.substr(0, item.find(' '))), static_cast<float>(v.last - v.first + 1)) << item;
            for (int k = v.first; k <= v.last; ++k) {
                const double angle = evaluate_expression(expr, v.name, k);
                out.push({static_cast<float>(centre.x + r * std::cos(angle)),
                          static_cast<float>(centre.y + r * std::sin(angle))});
            }
        } else if (starts_with(item, "curve ")) {
            // "curve p0; p1; p2; p3 [sampled] at t = EXPR (v = a..b)" spans four items.
            const Vec2 p0 = point(item.substr(6));
            const Vec2 p1 = point(items[i + 1]);
            const Vec2 p2 = point(items[i + 2]);
            const std::string_view tail = items[i + 3];
            const Vec2 p3 = point(tail.substr(0, tail.find(' ')));
            const Range v = range(tail);
            const std::string_view expr = between(tail, "t = ", " (");
            // The range decides which samples are taken: t = k/8 with k = 1..8 gives eight points
            // and leaves out p0, where t is 0.
            for (int k = v.first; k <= v.last; ++k) {
                const double t = evaluate_expression(expr, v.name, k);
                const double s = 1.0 - t;
                const auto mix = [&](float a, float b, float c, float d) {
                    return static_cast<float>(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d);
                };
                out.push({mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y)});
            }
            // Three more items belong to this curve; the loop's own step then moves past the last
            // of them.
            i += 3;
        } else if (starts_with(item, "the point ")) {
            out.push(point(item.substr(10)));
        } else {
            out.push(point(item));
        }
    }
}

// poly, outline, filled: a plain list with an optional radius before or after it, or "[rR] through: …".
void point_list_shape(std::string_view kind, std::string_view rest, const IconPen& pen) {
    const float fallback = kind == "poly" ? kPolylineRadius : kOutlineRadius;
    IconPoints points;
    float radius = fallback;
    // This form is tested first because it may also begin with r: in "r0.5 through: ..." the test
    // for a leading r would take the words after the radius for points.
    if (const size_t through = rest.find("through:"); through != std::string_view::npos) {
        const std::string_view head = trim(rest.substr(0, through));
        if (!head.empty()) radius = number(head.substr(1));
        collect_points(rest.substr(through + 8), points);
    } else if (rest.front() == 'r') {  // "rR p; p; …"
        const size_t space = rest.find(' ');
        radius = number(rest.substr(1, space - 1));
        for (const std::string_view item : split(rest.substr(space + 1), "; ")) points.push(point(item));
    } else {
        auto items = split(rest, "; ");
        radius = take_radius(items, fallback);
        for (const std::string_view item : items) points.push(point(item));
    }
    if (kind == "poly") icon_polyline(pen, points, radius);
    if (kind == "outline") icon_closed_outline(pen, points, radius);
    if (kind == "filled") icon_filled_polygon(pen, points, radius);
}

void rect_shape(std::string_view kind, std::string_view rest, const IconPen& pen) {
    const auto corners = split(rest, " to ");
    std::string_view second = corners[1];
    float radius = kRectRadius;
    // The radius is cut off before the corner is read: "3,3 to 17,17 r2" leaves "17,17" and 2.
    if (const size_t r = second.find(" r"); r != std::string_view::npos) {
        radius = number(second.substr(r + 2));
        second = second.substr(0, r);
    }
    const Vec2 a = point(corners[0]);
    const Vec2 b = point(second);
    if (kind == "rect") icon_rect_stroke(pen, a.x, a.y, b.x, b.y, radius);
    if (kind == "rect-mid") icon_rect_stroke_middle(pen, a.x, a.y, b.x, b.y, radius);
    if (kind == "filled-rect") icon_filled_rect(pen, a.x, a.y, b.x, b.y, radius);
}

void draw_shape(std::string_view shape, const IconPen& pen) {
    const std::string_view kind = shape.substr(0, shape.find(' '));
    const std::string_view rest = trim(shape.substr(kind.size()));
    if (kind == "line") {
        const auto ends = split(rest, " -> ");
        const size_t w = ends[1].find(" w");
        const Vec2 a = point(ends[0]);
        const Vec2 b = point(ends[1].substr(0, w));
        icon_line(pen, a.x, a.y, b.x, b.y,
                  w == std::string_view::npos ? kIconStrokeUnits : number(ends[1].substr(w + 2)));
    } else if (kind == "poly" || kind == "outline" || kind == "filled") {
        point_list_shape(kind, rest, pen);
    } else if (kind == "rect" || kind == "rect-mid" || kind == "filled-rect") {
        rect_shape(kind, rest, pen);
    } else if (kind == "ring" || kind == "dot") {
        const Vec2 c = point(rest.substr(0, rest.find(' ')));
        const float r = number(radius_field(rest));
        kind == "ring" ? icon_ring(pen, c.x, c.y, r) : icon_dot(pen, c.x, c.y, r);
    } else if (kind == "arc" || kind == "e-arc" || kind == "ellipse") {
        // "x,y rR a0 -> a1 (N)", "x,y rAxB a0 -> a1 (N)", "x,y rAxB (N)"
        const auto fields = split(rest.substr(0, rest.rfind('(')), " ");
        const Vec2 c = point(fields[0]);
        const auto radii = split(fields[1].substr(1), "x");
        const float rx = number(radii[0]);
        const float ry = radii.size() > 1 ? number(radii[1]) : rx;
        const int n = segments(rest);
        if (kind == "ellipse") {
            icon_ellipse(pen, c.x, c.y, rx, ry, n);
            return;
        }
        // The angles run from the radii to the first parenthesis, so they are written without
        // parentheses of their own.
        const auto angles = split(between(rest, fields[1], "("), " -> ");
        const auto a0 = static_cast<float>(evaluate_expression(angles[0]));
        const auto a1 = static_cast<float>(evaluate_expression(angles[1]));
        kind == "arc" ? icon_arc(pen, c.x, c.y, rx, a0, a1, n) : icon_elliptic_arc(pen, c.x, c.y, rx, ry, a0, a1, n);
    } else if (kind == "curve") {
        const auto items = split(rest.substr(0, rest.rfind('(')), "; ");
        EXPECT_EQ(items.size(), 4u) << shape;
        const Vec2 p[] = {point(items[0]), point(items[1]), point(items[2]), point(items[3])};
        icon_bezier(pen, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, segments(rest));
    } else {
        ADD_FAILURE() << "a shape the notation does not have: '" << shape << "'";
    }
}

// Recursive descent over the plain text.
class Expression {
public:
    // Each level of the grammar is a method: a sum is made of products, a product of factors, and
    // a factor may hold a whole sum in parentheses. One position moves forward through the text,
    // so an object can be parsed once.
    Expression(std::string_view text, std::string_view variable, double value)
        : s_(text), variable_(variable), value_(value) {}
    double parse() {
        const double v = sum();
        skip();
        EXPECT_EQ(at_, s_.size()) << "unread expression text: '" << s_ << "'";
        return v;
    }

private:
    void skip() {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    }
    char peek() {
        skip();
        return at_ < s_.size() ? s_[at_] : '\0';
    }
    double sum() {
        double v = product();
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            ++at_;
            v = c == '+' ? v + product() : v - product();
        }
        return v;
    }
    double product() {
        double v = factor();
        for (char c = peek();
             c == '*' || c == '/' || c == '(' || c == 'p' || std::isalpha(static_cast<unsigned char>(c)); c = peek()) {
            // Only a written sign is stepped over; in an implied product the character already
            // belongs to the next factor. Both kinds of product rank with division and are taken
            // from the left: 2pi/3 is about 2.094, and 1/2pi is half of pi, not 1/(2pi).
            if (c == '*' || c == '/') ++at_;
            v = c == '/' ? v / factor() : v * factor();  // no sign: an implied product
        }
        return v;
    }
    double factor() {
        const char c = peek();
        if (c == '-') {
            ++at_;
            return -factor();
        }
        if (c == '(') {
            ++at_;
            const double v = sum();
            EXPECT_EQ(peek(), ')') << s_;
            ++at_;
            return v;
        }
        if (s_.substr(at_, 2) == "pi") {
            at_ += 2;
            return std::numbers::pi;
        }
        // An empty name would match at every position without consuming anything, so a call
        // without a variable has to skip this test. Because pi is tried first, a variable must not
        // begin with those letters.
        if (!variable_.empty() && s_.substr(at_, variable_.size()) == variable_) {
            at_ += variable_.size();
            return value_;
        }
        double v = 0.0;
        const auto [end, error] = std::from_chars(s_.data() + at_, s_.data() + s_.size(), v);
        EXPECT_TRUE(error == std::errc{}) << "unreadable expression: '" << s_ << "' at " << at_;
        at_ = static_cast<size_t>(end - s_.data());
        return v;
    }

    std::string s_;
    std::string variable_;
    double value_;
    size_t at_ = 0;
};

}  // namespace

double evaluate_expression(std::string_view text, std::string_view variable, double value) {
    return Expression(plain(text), variable, value).parse();
}

void draw_icon_row(std::string_view row, const IconPen& pen) {
    // The string must outlive the loop, since each shape and its parts are views into it. "ring
    // 10,10 r5 · dot 10,10 r1" becomes two shapes, but π·k/3 has no spaces round the dot and stays
    // whole.
    const std::string text = plain(row);
    // Shapes are separated by a middle dot between spaces; inside an expression it stands for a product.
    for (const std::string_view shape : split(text, " * ")) draw_shape(shape, pen);
}

}  // namespace veltrane::ui_kit::testing
