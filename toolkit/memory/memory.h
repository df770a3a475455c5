#pragma once
// Context memory: values of any type keyed by (widget id, value type). An entry written with one type
// is invisible to reads with another. Entries written as persisted are saved with the toolkit's memory
// file; entries restored from that file stay in their saved form until the first persisted read with
// the right type converts them, and saved forms never read in a run are written back unchanged.
//
// Reads allocate nothing when the entry is found.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/memory/persist_codec.h"
#include "toolkit/widget_id.h"

namespace veltrane::toolkit {

// One persisted entry in its saved form: id, type tag and the codec's bytes.
struct SavedEntry {
    uint64_t id = 0;
    std::string tag;
    std::vector<uint8_t> bytes;

    friend bool operator==(const SavedEntry&, const SavedEntry&) = default;
};

class Memory {
public:
    Memory() = default;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    // Temporary (and already converted persisted) values. A missing entry, one of another type, or one
    // held only in saved form counts as absent.
    template <typename T>
    const T* find(WidgetId id) const {
        const auto it = live_.find(Key{id.value(), type_key<T>()});
        return it == live_.end() ? nullptr : &static_cast<const Slot<T>&>(*it->second.slot).value;
    }
    template <typename T>
    T* find_mut(WidgetId id) {
        const auto it = live_.find(Key{id.value(), type_key<T>()});
        return it == live_.end() ? nullptr : &static_cast<Slot<T>&>(*it->second.slot).value;
    }
    template <typename T>
    std::optional<T> read(WidgetId id) const {
        if (const T* value = find<T>(id)) return *value;
        return std::nullopt;
    }
    template <typename T>
    T read_or_default(WidgetId id) const {
        if (const T* value = find<T>(id)) return *value;
        return T{};
    }
    // Replaces the entry (id, T) by a temporary value: it lives for the run and is not saved.
    template <typename T>
    void write(WidgetId id, T value) {
        put(id, std::make_unique<Slot<T>>(std::move(value)), nullptr);
    }
    template <typename T>
    bool remove(WidgetId id) {
        return live_.erase(Key{id.value(), type_key<T>()}) > 0;
    }

    // Persisted values. The first read of an entry restored from the memory file converts its saved
    // form; a form that does not decode reads as absent and is kept as it was.
    template <Persistable T>
    std::optional<T> read_persisted(WidgetId id) {
        if (const T* value = find<T>(id)) return *value;
        const auto saved = saved_.find({id.value(), std::string(PersistCodec<T>::tag)});
        if (saved == saved_.end()) return std::nullopt;
        ByteReader reader(saved->second);
        std::optional<T> value = PersistCodec<T>::decode(reader);
        if (!value || !reader.at_end()) return std::nullopt;
        saved_.erase(saved);
        put(id, std::make_unique<Slot<T>>(*value), &encode_slot<T>);
        return value;
    }
    // Replaces the entry (id, T) by a value that is saved with the memory file.
    template <Persistable T>
    void write_persisted(WidgetId id, T value) {
        saved_.erase({id.value(), std::string(PersistCodec<T>::tag)});
        put(id, std::make_unique<Slot<T>>(std::move(value)), &encode_slot<T>);
        ++persisted_generation_;
    }

    // Every persisted entry in saved form, ordered by id and tag: converted values encoded afresh,
    // unread saved forms as they came.
    std::vector<SavedEntry> saved_entries() const;
    // Replaces the saved forms by the given entries; meant for a fresh memory, before any persisted write
    // (a live persisted value is not matched against the restored forms).
    void restore(std::vector<SavedEntry> entries);
    // Grows with every persisted write; the owner saves when it changed since the last save.
    uint64_t persisted_generation() const { return persisted_generation_; }

private:
    using TypeKey = const void*;
    // One object per type: its address identifies the type without relying on type names.
    template <typename T>
    struct TypeAnchor {
        static inline char anchor = 0;
    };
    template <typename T>
    static TypeKey type_key() {
        return &TypeAnchor<T>::anchor;
    }

    struct Key {
        uint64_t id;
        TypeKey type;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<uint64_t>()(key.id) ^ (std::hash<const void*>()(key.type) * 0x9E3779B97F4A7C15ull);
        }
    };

    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <typename T>
    struct Slot final : SlotBase {
        explicit Slot(T v) : value(std::move(v)) {}
        T value;
    };
    using EncodeFn = SavedEntry (*)(uint64_t id, const SlotBase& slot);
    template <Persistable T>
    static SavedEntry encode_slot(uint64_t id, const SlotBase& slot) {
        ByteWriter writer;
        PersistCodec<T>::encode(static_cast<const Slot<T>&>(slot).value, writer);
        return {id, std::string(PersistCodec<T>::tag), std::move(writer).take()};
    }

    struct Entry {
        std::unique_ptr<SlotBase> slot;
        EncodeFn encode = nullptr;  // set for persisted entries
    };
    template <typename T>
    void put(WidgetId id, std::unique_ptr<Slot<T>> slot, EncodeFn encode) {
        Entry& entry = live_[Key{id.value(), type_key<T>()}];
        entry.slot = std::move(slot);
        entry.encode = encode;
    }

    std::unordered_map<Key, Entry, KeyHash> live_;
    std::map<std::pair<uint64_t, std::string>, std::vector<uint8_t>> saved_;
    uint64_t persisted_generation_ = 0;
};

}  // namespace veltrane::toolkit
