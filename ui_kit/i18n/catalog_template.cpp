/*
 * Splits a catalogue text into literal and placeholder pieces in one pass, then joins them with
 * the arguments put in. Malformed braces are not errors; they come out as text. The pieces are
 * views, so the template's characters must outlive them, while the formatted result is a string of
 * its own.
 */
#include "ui_kit/i18n/catalog_template.h"

#include <algorithm>

namespace veltrane::ui_kit {
namespace {

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// ASCII letters, digits and underscores, not starting with a digit; the empty name of "{}" fails
// too.
bool is_placeholder_name(std::string_view name) {
    if (name.empty() || !is_name_start(name.front())) return false;
    for (const char c : name) {
        if (!is_name_char(c)) return false;
    }
    return true;
}

using Kind = CatalogTemplatePiece::Kind;

}  // namespace

std::vector<CatalogTemplatePiece> read_catalog_template(std::string_view text) {
    std::vector<CatalogTemplatePiece> pieces;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c != '{' && c != '}') {
            // With no brace left the search gives npos, which min turns into the end of the text.
            const size_t end = std::min(text.find_first_of("{}", at), text.size());
            pieces.push_back({Kind::Text, text.substr(at, end - at)});
            at = end;
        } else if (at + 1 < text.size() && text[at + 1] == c) {
            // Pairs are handled before placeholders, so "{{a}}" reads as "{", "a" and "}" and
            // comes out as "{a}".
            pieces.push_back({Kind::Text, text.substr(at, 1)});  // an escaped brace
            at += 2;
        } else if (c == '}') {
            pieces.push_back({Kind::Text, text.substr(at, 1)});  // a lone closing brace
            at += 1;
        } else {
            const size_t next = text.find_first_of("{}", at + 1);
            // In "{a{b}" the first brace meets another opening one, so "{a" becomes text and
            // reading resumes at "{b}", a normal placeholder.
            if (next == std::string_view::npos || text[next] == '{') {
                // Unclosed: kept up to the next opening brace, where reading starts again, or to the end.
                const size_t end = std::min(next, text.size());
                pieces.push_back({Kind::Text, text.substr(at, end - at)});
                at = end;
                continue;
            }
            const std::string_view name = text.substr(at + 1, next - at - 1);
            if (is_placeholder_name(name)) {
                pieces.push_back({Kind::Placeholder, name});
            } else {
                // Keeps both braces: "{1x}" stays one piece of text.
                pieces.push_back({Kind::Text, text.substr(at, next + 1 - at)});
            }
            at = next + 1;
        }
    }
    return pieces;
}

std::string format_catalog_text(std::string_view template_text, std::span<const CatalogArg> arguments) {
    std::string out;
    out.reserve(template_text.size());
    for (const CatalogTemplatePiece& piece : read_catalog_template(template_text)) {
        if (piece.kind == Kind::Text) {
            out += piece.text;
            continue;
        }
        const CatalogArg* argument = nullptr;
        // With two arguments of the same name, the first is used.
        for (const CatalogArg& candidate : arguments) {
            if (candidate.name == piece.text) {
                argument = &candidate;
                break;
            }
        }
        if (argument) {
            out += argument->value;
        } else {
            out += '{';
            out += piece.text;
            out += '}';
        }
    }
    return out;
}

}  // namespace veltrane::ui_kit
