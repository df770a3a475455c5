/*
 * Turns a sequence of calls into JSON text, placing the commas, line breaks and indents between
 * tokens. Values, keys and opening brackets all pass through before_value, which picks the
 * separator from two pieces of state: after_key_, and the last flag of has_elements_, which
 * belongs to the innermost open container. A key must get its value before another key or a
 * closing bracket; VELTRANE_CHECK holds callers to that.
 */
#include "engine/json/json_writer.h"

#include "base/check.h"
#include "engine/json/json_text.h"

namespace veltrane {

void JsonWriter::new_line(size_t depth) {
    if (style_ == JsonStyle::Compact) return;
    out_ += '\n';
    out_.append(2 * depth, ' ');
}

// Every value and key starts here: a value after its key follows on the same line, any other element
// is separated from the one before it.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (has_elements_.empty()) return;
    if (has_elements_.back()) out_ += ',';
    has_elements_.back() = true;
    new_line(has_elements_.size());
}

void JsonWriter::key(std::string_view name) {
    VELTRANE_CHECK(!after_key_ && !has_elements_.empty());
    before_value();
    append_json_string(out_, name);
    out_ += style_ == JsonStyle::Pretty ? ": " : ":";
    after_key_ = true;
}

void JsonWriter::open(char bracket) {
    before_value();
    out_ += bracket;
    has_elements_.push_back(false);
}

void JsonWriter::close(char bracket) {
    VELTRANE_CHECK(!after_key_ && !has_elements_.empty());
    const bool had_elements = has_elements_.back();
    // Popping first puts the closing bracket at its parent's indent: for an object inside a
    // top-level array, members sit at four spaces and the brace at two.
    has_elements_.pop_back();
    if (had_elements) new_line(has_elements_.size());
    out_ += bracket;
}

void JsonWriter::f32(float value) {
    before_value();
    append_json_f32(out_, value);
}

void JsonWriter::f64(double value) {
    before_value();
    append_json_f64(out_, value);
}

void JsonWriter::u64(uint64_t value) {
    before_value();
    out_ += std::to_string(value);
}

void JsonWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void JsonWriter::string(std::string_view text) {
    before_value();
    append_json_string(out_, text);
}

void JsonWriter::null() {
    before_value();
    out_ += "null";
}

}  // namespace veltrane
