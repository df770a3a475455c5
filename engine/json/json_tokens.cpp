#include "engine/json/json_tokens.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include "engine/json/reader_stack.h"

namespace veltrane {
namespace {

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether unescaped text holds a surrogate encoded as UTF-8 (ED A0–BF xx). The reader has checked the
// document's bytes, so an escape is the only way such text arises, and it is the only ill-formed UTF-8 an
// escape can give.
bool has_encoded_surrogate(std::string_view text) {
    for (size_t at = 0; at + 1 < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) == 0xED && static_cast<unsigned char>(text[at + 1]) >= 0xA0)
            return true;
    return false;
}

// Receives the reader's events. The reader hands over brackets before it takes them and every other
// token after its last byte, which fixes each token's offset.
class TokenCollector {
public:
    TokenCollector(const rapidjson::MemoryStream& stream, std::string_view input, int max_depth, JsonTokens& out)
        : stream_(stream), input_(input), max_depth_(max_depth), out_(out) {}

    bool Null() { return scalar(JsonTokenKind::Null, {}); }
    bool Bool(bool value) { return scalar(value ? JsonTokenKind::True : JsonTokenKind::False, {}); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return scalar(JsonTokenKind::Number, std::string(text, length));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return text_token(JsonTokenKind::String, text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return text_token(JsonTokenKind::Key, text, length);
    }
    bool StartObject() { return open(JsonTokenKind::BeginObject); }
    bool StartArray() { return open(JsonTokenKind::BeginArray); }
    bool EndObject(rapidjson::SizeType) { return close(JsonTokenKind::EndObject); }
    bool EndArray(rapidjson::SizeType) { return close(JsonTokenKind::EndArray); }

    // Numbers always arrive as text (the reader runs with kParseNumbersAsStringsFlag).
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }

private:
    // The reader checks the document's own bytes and refuses a lone high surrogate escape, but lets a lone low
    // one ("\uDC00") through as a surrogate encoded in UTF-8 — text no writer can give back as it was read.
    bool text_token(JsonTokenKind kind, const char* text, rapidjson::SizeType length) {
        const std::string_view unescaped(text, length);
        if (has_encoded_surrogate(unescaped)) {
            out_.error = json_error_at(input_, stream_.Tell() - 1, "lone leading surrogate in hex escape");
            return false;
        }
        return scalar(kind, std::string(unescaped));
    }
    bool scalar(JsonTokenKind kind, std::string text) {
        out_.tokens.push_back({kind, stream_.Tell() - 1, std::move(text)});
        return true;
    }
    bool open(JsonTokenKind kind) {
        if (depth_ == max_depth_) {
            out_.error = json_error_at(input_, stream_.Tell(), "recursion limit exceeded");
            return false;
        }
        ++depth_;
        out_.tokens.push_back({kind, stream_.Tell(), {}});
        return true;
    }
    bool close(JsonTokenKind kind) {
        --depth_;
        out_.tokens.push_back({kind, stream_.Tell(), {}});
        return true;
    }

    const rapidjson::MemoryStream& stream_;
    std::string_view input_;
    int max_depth_;
    JsonTokens& out_;
    int depth_ = 0;
};

// The reader's own wording, except for the two faults every document reader names the same way.
std::string syntax_message(std::string_view input, size_t offset, rapidjson::ParseErrorCode code) {
    if (offset < input.size() && (input[offset] == ']' || input[offset] == '}')) {
        size_t before = offset;
        while (before > 0 && is_json_space(input[before - 1])) --before;
        if (before > 0 && input[before - 1] == ',') return "trailing comma";
    }
    if (code == rapidjson::kParseErrorValueInvalid || code == rapidjson::kParseErrorDocumentEmpty)
        return "expected value";
    std::string text = rapidjson::GetParseError_En(code);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

JsonTokens tokenize_json(std::string_view input, int max_depth) {
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;
    JsonTokens out;
    rapidjson::MemoryStream stream(input.data(), input.size());
    TokenCollector collector(stream, input, max_depth, out);
    JsonReader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, collector);
    if (out.error) return out;  // the collector stopped the reader
    if (result.IsError()) {
        out.error = json_error_at(input, result.Offset(), syntax_message(input, result.Offset(), result.Code()));
        return out;
    }
    for (size_t at = stream.Tell(); at < input.size(); ++at) {
        if (!is_json_space(input[at])) {
            out.error = json_error_at(input, at, "trailing characters");
            break;
        }
    }
    return out;
}

}  // namespace veltrane
