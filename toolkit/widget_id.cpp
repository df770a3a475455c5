#include "toolkit/widget_id.h"

namespace veltrane::toolkit {
namespace {

// Salt markers, fed before the salt's bytes.
enum SaltKind : uint8_t { kText = 1, kNumber = 2, kPair = 3, kIndexedText = 4 };

// FNV-1a over the bytes, then the SplitMix64 finaliser to spread the bits. All integers are fed
// little-endian, so the ids are the same on every machine.
class IdHasher {
public:
    IdHasher(uint64_t parent, SaltKind kind) {
        add_u64(parent);
        add_byte(kind);
    }
    void add_byte(uint8_t byte) {
        state_ ^= byte;
        state_ *= 0x100000001B3ull;
    }
    void add_u64(uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) add_byte(static_cast<uint8_t>(value >> shift));
    }
    void add_text(std::string_view text) {
        for (char c : text) add_byte(static_cast<uint8_t>(c));
    }
    uint64_t finish() const {
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return z == 0 ? 1 : z;  // 0 means "no id" to callers; never hand it out
    }

private:
    uint64_t state_ = 0xCBF29CE484222325ull;
};

// The parent of top-level ids.
constexpr uint64_t kRootParent = 0;

}  // namespace

WidgetId WidgetId::from_text(std::string_view text) { return WidgetId(kRootParent).child(text); }

WidgetId WidgetId::from_number(uint64_t number) { return WidgetId(kRootParent).child_number(number); }

WidgetId WidgetId::child(std::string_view text) const {
    IdHasher hasher(value_, kText);
    hasher.add_text(text);
    return WidgetId(hasher.finish());
}

WidgetId WidgetId::child_number(uint64_t number) const {
    IdHasher hasher(value_, kNumber);
    hasher.add_u64(number);
    return WidgetId(hasher.finish());
}

WidgetId WidgetId::child_pair(uint64_t first, uint64_t second) const {
    IdHasher hasher(value_, kPair);
    hasher.add_u64(first);
    hasher.add_u64(second);
    return WidgetId(hasher.finish());
}

WidgetId WidgetId::child_indexed(std::string_view text, uint64_t index) const {
    IdHasher hasher(value_, kIndexedText);
    // The length keeps ("ab", n) and ("a", m) from sharing a byte stream.
    hasher.add_u64(text.size());
    hasher.add_text(text);
    hasher.add_u64(index);
    return WidgetId(hasher.finish());
}

}  // namespace veltrane::toolkit
