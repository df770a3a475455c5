#pragma once
// Hands the newest settings value from the user-interface thread to the audio thread without blocking
// either. The writer allocates and frees every box; the reader only exchanges pointers and returns the
// boxes it has finished with through a ring.

#include <atomic>
#include <memory>
#include <utility>

#include "core/channel/spsc_ring.h"

namespace veltrane {

template <typename T>
struct SettingsMailboxShared {
    explicit SettingsMailboxShared(uint64_t requested) : returned(requested < 5 ? 4 : requested) {}

    ~SettingsMailboxShared() {
        delete slot.exchange(nullptr);
        T* box = nullptr;
        while (returned.pop(&box, 1) == 1) delete box;
    }

    SpscRing<T*> returned;  // boxes the reader has finished with, on their way back to the writer
    std::atomic<T*> slot{nullptr};  // the newest published box
};

// The user-interface half.
template <typename T>
class SettingsMailboxWriter {
public:
    explicit SettingsMailboxWriter(std::shared_ptr<SettingsMailboxShared<T>> shared) : shared_(std::move(shared)) {}

    // Frees what the reader returned, then publishes the box; a box the reader never took is freed.
    void swap_in(std::unique_ptr<T> box) {
        free_returned();
        delete shared_->slot.exchange(box.release());
    }

    // Frees every box the reader has handed back.
    void free_returned() {
        T* box = nullptr;
        while (shared_->returned.pop(&box, 1) == 1) delete box;
    }

private:
    std::shared_ptr<SettingsMailboxShared<T>> shared_;
};

// The audio half: never allocates or frees while it is in use.
template <typename T>
class SettingsMailboxReader {
public:
    explicit SettingsMailboxReader(std::shared_ptr<SettingsMailboxShared<T>> shared) : shared_(std::move(shared)) {}

    SettingsMailboxReader(SettingsMailboxReader&& other) noexcept
        : shared_(std::move(other.shared_)), held_(std::exchange(other.held_, nullptr)) {}
    SettingsMailboxReader& operator=(SettingsMailboxReader&&) = delete;

    // Off the audio thread: hand the held box back, or free it when the ring refuses.
    ~SettingsMailboxReader() {
        if (held_ != nullptr && !(shared_ && shared_->returned.push(&held_, 1) == 1)) delete held_;
    }

    // The newest published box, or nullptr. While a box from an earlier take could not be handed back,
    // nothing new is taken.
    T* take() noexcept {
        if (held_ != nullptr) {
            if (shared_->returned.push(&held_, 1) != 1) return nullptr;
            held_ = nullptr;
        }
        return shared_->slot.exchange(nullptr);
    }

    // Gives a taken box back at once; when the ring refuses it, it is held for the next take.
    void hand_back(T* box) noexcept {
        if (shared_->returned.push(&box, 1) != 1) held_ = box;
    }

    // Takes the newest value into `out` and hands its box back; false when nothing new arrived.
    bool receive(T& out) noexcept {
        T* box = take();
        if (box == nullptr) return false;
        out = *box;
        hand_back(box);
        return true;
    }

private:
    std::shared_ptr<SettingsMailboxShared<T>> shared_;
    T* held_ = nullptr;
};

template <typename T>
std::pair<SettingsMailboxWriter<T>, SettingsMailboxReader<T>> create_settings_mailbox(uint64_t requested) {
    auto shared = std::make_shared<SettingsMailboxShared<T>>(requested);
    return {SettingsMailboxWriter<T>(shared), SettingsMailboxReader<T>(shared)};
}

}  // namespace veltrane
