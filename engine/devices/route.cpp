/*
 * Turns a route into a line of text and back. Writing appends the fields in one fixed order,
 * escaping names as it goes. Reading is a single left-to-right pass by a parser that holds the
 * text and a position: its helpers report success as a bool and move the position past what they
 * match, and the first failure makes the whole read answer none. What the writer emits, the parser
 * reads back to an equal route.
 */
#include "engine/devices/route.h"

#include <charconv>

namespace veltrane {
namespace {

void append_name(std::string& out, const std::optional<std::string>& name) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (!name) {
        out += "None";
        return;
    }
    out += "Some(\"";
    for (const char c : *name) {
        // char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass for a
        // control character below.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\u{";
                if (byte >= 0x10) out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
                out += '}';
            } else {
                out += c;
            }
        }
    }
    out += "\")";
}

// Encodes a code point as one to four UTF-8 bytes; 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
// It does no range check, so the caller must pass a valid scalar value, as unicode_escape ensures.
void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The position never goes beyond the text's end, which keeps rest() from throwing. A failed helper
// may leave it partway, so a parser serves one parse and does not try alternatives after a partial
// match.
class RouteParser {
public:
    explicit RouteParser(std::string_view text) : text_(text) {}

    std::optional<Route> parse() {
        skip_space();
        if (rest().substr(0, 5) == "Route") {
            at_ += 5;
            skip_space();
        }
        if (!take('(')) return std::nullopt;
        Route route;
        bool has_input = false, has_output = false, has_frames = false;
        skip_space();
        if (!take(')')) {
            for (;;) {
                const std::string_view field = identifier();
                skip_space();
                if (field.empty() || !take(':')) return std::nullopt;
                skip_space();
                if (field == "input") {
                    if (has_input || !name(route.input)) return std::nullopt;
                    has_input = true;
                } else if (field == "output") {
                    if (has_output || !name(route.output)) return std::nullopt;
                    has_output = true;
                } else if (field == "frames") {
                    if (has_frames || !frames(route.frames)) return std::nullopt;
                    has_frames = true;
                } else if (!skip_value()) {
                    return std::nullopt;
                }
                skip_space();
                if (take(')')) break;
                // After a comma another field must follow, so "(frames:512,)" is refused.
                if (!take(',')) return std::nullopt;
                skip_space();
            }
        }
        skip_space();
        // The default of 512 in Route does not stand in for a missing field: "()" is refused.
        if (!has_frames || at_ != text_.size()) return std::nullopt;
        return route;
    }

private:
    std::string_view rest() const { return text_.substr(at_); }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool take_word(std::string_view word) {
        // No word boundary is required: in "Nonesuch" the word None matches, and the leftover
        // "such" fails at the next delimiter.
        if (rest().substr(0, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    std::string_view identifier() {
        const size_t start = at_;
        if (!is_letter(peek())) return {};
        while (is_letter(peek()) || is_digit(peek())) ++at_;
        return text_.substr(start, at_ - start);
    }

    bool frames(uint32_t& out) {
        const size_t start = at_;
        while (is_digit(peek())) ++at_;
        // from_chars reports overflow, so 4294967295 is read and 4294967296 is refused; a minus
        // sign is no digit and leaves nothing to convert.
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, out);
        return at_ > start && error == std::errc{} && end == text_.data() + at_;
    }

    // None, or Some("…") with the escapes the writer uses.
    bool name(std::optional<std::string>& out) {
        if (take_word("None")) {
            out.reset();
            return true;
        }
        if (!take_word("Some")) return false;
        skip_space();
        if (!take('(')) return false;
        skip_space();
        std::string value;
        if (!quoted(value)) return false;
        skip_space();
        if (!take(')')) return false;
        out = std::move(value);
        return true;
    }

    // Decodes up to the first unescaped quote; text that ends before it, or an unknown escape,
    // fails. Bytes of a multi-byte UTF-8 character are copied one at a time, as none of them can
    // equal a quote or a backslash.
    bool quoted(std::string& out) {
        if (!take('"')) return false;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            switch (text_[at_++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!unicode_escape(code)) return false;
                append_utf8(out, code);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    // {hex}: one to six digits of a Unicode scalar value.
    bool unicode_escape(uint32_t& code) {
        if (!take('{')) return false;
        const size_t start = at_;
        while (is_hex_digit(peek())) ++at_;
        const size_t digits = at_ - start;
        // Six hex digits are at most 0xFFFFFF, so the conversion below cannot overflow 32 bits;
        // the final test refuses values such as 110000 and the surrogates d800 to dfff.
        if (digits == 0 || digits > 6) return false;
        std::from_chars(text_.data() + start, text_.data() + at_, code, 16);
        if (!take('}')) return false;
        return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    }

    // An unknown field's value: a number, a quoted text, None, Some(…), true, false, or a balanced
    // (…) or […] group.
    bool skip_value() {
        std::string ignored;
        if (peek() == '"') return quoted(ignored);
        if (peek() == '(' || peek() == '[') return skip_group();
        if (take_word("None") || take_word("true") || take_word("false")) return true;
        if (take_word("Some")) {
            skip_space();
            return peek() == '(' && skip_group();
        }
        return skip_number();
    }

    // Must be entered at an opening bracket, as both calls ensure by peeking: the first pass then
    // pushes a closer, and the loop runs on only while one is owed, so open.back() has an element
    // to read. Within "([)]" the ')' meets an owed ']' and fails.
    bool skip_group() {
        std::string open;  // the closing brackets still owed, innermost last
        std::string ignored;
        do {
            if (at_ >= text_.size()) return false;
            const char c = text_[at_];
            // Quoted text is read whole so that brackets inside it are not counted.
            if (c == '"') {
                if (!quoted(ignored)) return false;
                continue;
            }
            ++at_;
            if (c == '(') open += ')';
            else if (c == '[') open += ']';
            else if (c == ')' || c == ']') {
                if (open.back() != c) return false;
                open.pop_back();
            }
        } while (!open.empty());
        return true;
    }

    // Accepts "-1.5e+3" and "3."; refuses ".5", which lacks a leading digit, and "1e", which lacks
    // an exponent.
    bool skip_number() {
        take('-');
        const size_t start = at_;
        while (is_digit(peek())) ++at_;
        if (at_ == start) return false;
        if (take('.'))
            while (is_digit(peek())) ++at_;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            const size_t exponent = at_;
            while (is_digit(peek())) ++at_;
            if (at_ == exponent) return false;
        }
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

// frames is written even at its default, because the reader requires it.
std::string write_route_text(const Route& route) {
    std::string text = "(input:";
    append_name(text, route.input);
    text += ",output:";
    append_name(text, route.output);
    text += ",frames:";
    text += std::to_string(route.frames);
    text += ')';
    return text;
}

std::optional<Route> read_route_text(std::string_view text) { return RouteParser(text).parse(); }

}  // namespace veltrane
