#pragma once
// Appends JSON to a growing byte buffer in one of the two styles of the engine's documents. The caller
// writes members in its record's fixed order; the writer only lays the tokens out.
//
//   Pretty:  every element on its own line, two spaces of indent per level, ": " after a key,
//            "[]" / "{}" when empty, no line break after the last bracket.
//   Compact: no white space at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

enum class JsonStyle { Pretty, Compact };

class JsonWriter {
public:
    JsonWriter(std::string& out, JsonStyle style) : out_(out), style_(style) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The next value written belongs to this key.
    void key(std::string_view name);

    void f32(float value);
    void f64(double value);
    void u64(uint64_t value);
    void boolean(bool value);
    void string(std::string_view text);
    void null();

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void new_line(size_t depth);

    std::string& out_;
    JsonStyle style_;
    std::vector<bool> has_elements_;  // one entry per open array or object
    bool after_key_ = false;
};

}  // namespace veltrane
