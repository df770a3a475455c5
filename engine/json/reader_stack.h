#pragma once
// The JSON reader's working stack, our own. The library's stack starts as a null pointer and compares
// `null + n` against its end on the first push, which is undefined behaviour on every document that holds a
// string, a number or a bracket. The reader takes its stack type from its allocator parameter, so a reader
// declared with `ReaderStackMemory` uses this stack instead, which keeps offsets and never does arithmetic on
// a null pointer.

#include <rapidjson/reader.h>

#include <cstddef>
#include <vector>

#include "base/check.h"

namespace veltrane {

// Names the reader's stack; the reader only hands it to the stack below.
struct ReaderStackMemory {};

}  // namespace veltrane

namespace rapidjson::internal {

// The operations the reader uses: pushes and pops of characters (a string or number being gathered, popped
// whole before anything else is pushed) and of 32-bit counts and states (the iterative parser's nesting).
// Storage is max-aligned and only counts remain below a count, so every count is aligned.
template <>
class Stack<veltrane::ReaderStackMemory> {
public:
    Stack(veltrane::ReaderStackMemory*, size_t initial_capacity) { bytes_.reserve(initial_capacity); }

    template <typename T>
    T* Push(size_t count = 1) {
        const size_t at = top_;
        top_ += sizeof(T) * count;
        if (top_ > bytes_.size()) bytes_.resize(top_);  // grows the capacity geometrically
        return reinterpret_cast<T*>(bytes_.data() + at);
    }

    template <typename T>
    T* Pop(size_t count) {
        VELTRANE_CHECK(top_ >= sizeof(T) * count);
        top_ -= sizeof(T) * count;
        return reinterpret_cast<T*>(bytes_.data() + top_);
    }

    template <typename T>
    T* Top() {
        VELTRANE_CHECK(top_ >= sizeof(T));
        return reinterpret_cast<T*>(bytes_.data() + top_ - sizeof(T));
    }

    void Clear() { top_ = 0; }

private:
    std::vector<char> bytes_;
    size_t top_ = 0;
};

}  // namespace rapidjson::internal

namespace veltrane {

using JsonReader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, ReaderStackMemory>;

}  // namespace veltrane
