#pragma once
// The template language of catalogue texts: "{name}" is filled from the arguments by name, "{{" and "}}" are
// literal braces, and everything else that holds a brace ("{}", "{1x}", "{a b}", a lone "}", an unclosed
// "{name") is kept as written. A placeholder without an argument stays as written, braces included;
// arguments no placeholder names are ignored; values are inserted as they are, never read again.
//
//   format_catalog_text("{start}–{end} of {total}", {{"start", "1"}, {"end", "20"}, {"total", "57"}})
//   gives "1–20 of 57".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::ui_kit {

struct CatalogArg {
    std::string_view name;
    std::string_view value;
};

// One piece of a template read from left to right: text to write as it is (a literal run, one brace of an
// escaped pair, or a raw piece), or a placeholder with its name. Views into the template.
struct CatalogTemplatePiece {
    enum class Kind : uint8_t { Text, Placeholder };
    Kind kind = Kind::Text;
    std::string_view text;  // a placeholder's name, without its braces
};

std::vector<CatalogTemplatePiece> read_catalog_template(std::string_view template_text);

// A new text: the template with its placeholders filled from the arguments.
std::string format_catalog_text(std::string_view template_text, std::span<const CatalogArg> arguments);

}  // namespace veltrane::ui_kit
