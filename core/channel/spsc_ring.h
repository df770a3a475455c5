#pragma once
// A bounded ring of plain values between exactly one producer and one consumer, wait-free on both sides.
// Each side is also guarded by a busy flag: a second caller on the same side gets nothing at once
// instead of corrupting the counters.

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace veltrane {

template <typename T>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>, "ring items are copied as plain values");

public:
    // The capacity is the smallest power of two that is at least max(requested, 2); every slot starts
    // as `fill`.
    explicit SpscRing(uint64_t requested, const T& fill = T{})
        : capacity_(std::bit_ceil(requested < 2 ? uint64_t{2} : requested)),
          mask_(capacity_ - 1),
          slots_(std::make_unique<T[]>(capacity_)) {
        for (uint64_t i = 0; i < capacity_; ++i) slots_[i] = fill;
    }

    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    uint64_t capacity() const noexcept { return capacity_; }

    // Pushes as many items as fit, in order; 0 when full or when another push is running.
    uint64_t push(const T* items, uint64_t count) noexcept {
        if (producer_busy_.exchange(true, std::memory_order_acquire)) return 0;
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t free = read_.load(std::memory_order_acquire) + capacity_ - write;
        const uint64_t n = count < free ? count : free;
        copy_in(write, items, n);
        write_.store(write + n, std::memory_order_release);
        producer_busy_.store(false, std::memory_order_release);
        return n;
    }

    // Pushes every item or none. An empty batch succeeds without touching the ring.
    bool push_all(const T* items, uint64_t count) noexcept {
        if (count == 0) return true;
        if (producer_busy_.exchange(true, std::memory_order_acquire)) return false;
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t free = read_.load(std::memory_order_acquire) + capacity_ - write;
        const bool fits = count <= free;
        if (fits) {
            copy_in(write, items, count);
            write_.store(write + count, std::memory_order_release);
        }
        producer_busy_.store(false, std::memory_order_release);
        return fits;
    }

    // Pops up to `max` items, oldest first; 0 when empty or when another pop is running.
    uint64_t pop(T* destination, uint64_t max) noexcept {
        if (consumer_busy_.exchange(true, std::memory_order_acquire)) return 0;
        const uint64_t read = read_.load(std::memory_order_relaxed);
        const uint64_t available = write_.load(std::memory_order_acquire) - read;
        const uint64_t n = max < available ? max : available;
        for (uint64_t i = 0; i < n; ++i) destination[i] = slots_[(read + i) & mask_];
        read_.store(read + n, std::memory_order_release);
        consumer_busy_.store(false, std::memory_order_release);
        return n;
    }

    // Drops up to `max` of the oldest items unread; 0 when empty or when another pop is running.
    uint64_t discard(uint64_t max) noexcept {
        if (consumer_busy_.exchange(true, std::memory_order_acquire)) return 0;
        const uint64_t read = read_.load(std::memory_order_relaxed);
        const uint64_t available = write_.load(std::memory_order_acquire) - read;
        const uint64_t n = max < available ? max : available;
        read_.store(read + n, std::memory_order_release);
        consumer_busy_.store(false, std::memory_order_release);
        return n;
    }

    // Totals of items ever pushed and popped (they grow without wrapping).
    uint64_t pushed_count() const noexcept { return write_.load(std::memory_order_acquire); }
    uint64_t popped_count() const noexcept { return read_.load(std::memory_order_acquire); }

private:
    friend struct SpscRingTestAccess;

    void copy_in(uint64_t write, const T* items, uint64_t n) noexcept {
        for (uint64_t i = 0; i < n; ++i) slots_[(write + i) & mask_] = items[i];
    }

    const uint64_t capacity_;
    const uint64_t mask_;
    std::unique_ptr<T[]> slots_;
    // The two sides' fields on separate cache lines.
    alignas(64) std::atomic<uint64_t> write_{0};
    std::atomic<bool> producer_busy_{false};
    alignas(64) std::atomic<uint64_t> read_{0};
    std::atomic<bool> consumer_busy_{false};
};

// The ring of 64-bit words: box pointers of the settings mailbox and packed stereo frames of live input.
using WordRing = SpscRing<uint64_t>;

inline std::unique_ptr<WordRing> create_word_ring(uint64_t requested) {
    return std::make_unique<WordRing>(requested);
}

}  // namespace veltrane
