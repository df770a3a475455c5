/*
 * Turns text into a tree of values and looks up object members in it. The whole text is tokenised
 * first and a fault anywhere in it refuses the document, so the building loop can count on
 * balanced brackets and a key before each member value. A container is attached to its parent only
 * when it closes.
 */
#include "engine/json/json_value.h"

#include "engine/json/json_tokens.h"

namespace veltrane {

const JsonValue* JsonValue::member(std::string_view key) const {
    const auto* object = std::get_if<JsonObject>(&data);
    if (!object) return nullptr;
    // Members are searched in document order, so the first of several equal keys is found.
    for (const JsonMember& entry : *object)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

// Builds the tree from the tokens without recursion: the open arrays and objects wait on a stack.
Result<JsonValue, JsonError> read_json_value(std::string_view text) {
    const JsonTokens tokens = tokenize_json(text);
    if (tokens.error) return fail(*tokens.error);

    struct Open {
        JsonValue value;
        std::string key;  // the key that the finished container belongs to in its parent object
    };
    std::vector<Open> stack;
    std::string pending_key;
    JsonValue root;

    auto place = [&](JsonValue value) {
        if (stack.empty()) {
            root = std::move(value);
        } else if (auto* object = std::get_if<JsonObject>(&stack.back().value.data)) {
            object->push_back({std::move(pending_key), std::move(value)});
        } else {
            std::get<JsonArray>(stack.back().value.data).push_back(std::move(value));
        }
    };

    for (const JsonToken& token : tokens.tokens) {
        switch (token.kind) {
        // Setting the key aside frees pending_key for keys inside the container. In {"a":[1]} the
        // array waits with "a" while 1 is placed, then goes into the object under "a".
        case JsonTokenKind::BeginObject: stack.push_back({JsonValue{JsonObject{}}, std::move(pending_key)}); break;
        case JsonTokenKind::BeginArray: stack.push_back({JsonValue{JsonArray{}}, std::move(pending_key)}); break;
        case JsonTokenKind::EndObject:
        case JsonTokenKind::EndArray: {
            // Popped before placing, so that place sees the parent on top, or an empty stack for
            // the root.
            Open finished = std::move(stack.back());
            stack.pop_back();
            pending_key = std::move(finished.key);
            place(std::move(finished.value));
            break;
        }
        case JsonTokenKind::Key: pending_key = token.text; break;
        case JsonTokenKind::String: place(JsonValue{token.text}); break;
        case JsonTokenKind::Number: place(JsonValue{JsonNumber{token.text}}); break;
        case JsonTokenKind::True: place(JsonValue{true}); break;
        case JsonTokenKind::False: place(JsonValue{false}); break;
        case JsonTokenKind::Null: place(JsonValue{}); break;
        }
    }
    return root;
}

}  // namespace veltrane
