#pragma once
// Bounded blocking channels between worker threads. A channel of capacity 0 is a rendezvous: every send
// waits until a receiver has taken the value. Either side can close the channel; closing wakes every
// blocked sender and receiver. Dropping the receiver, or the last sender, closes it too, so a worker
// blocked on a channel whose other end has gone never hangs. Values already queued can still be received
// after the senders have gone.
//
// Never for the audio thread: these lock and wait.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace veltrane {

inline constexpr std::size_t kUnboundedChannel = std::numeric_limits<std::size_t>::max();

enum class TrySend { Sent, Full, Closed };
enum class Receive { Received, TimedOut, Closed };

namespace channel_detail {

template <typename T>
class State {
public:
    explicit State(std::size_t capacity) : capacity_(capacity) {}

    bool send(T value) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || has_room(); });
        if (closed_) return false;
        queue_.push_back(std::move(value));
        const uint64_t ticket = ++sent_;
        changed_.notify_all();
        if (capacity_ > 0) return true;
        // A rendezvous: wait until this value is taken; when the channel closes first, take it back.
        changed_.wait(lock, [&] { return taken_ >= ticket || closed_; });
        if (taken_ >= ticket) return true;
        queue_.pop_back();
        return false;
    }

    TrySend try_send(T value) {
        std::lock_guard lock(mutex_);
        if (closed_) return TrySend::Closed;
        // A rendezvous channel takes a value without waiting only into a receiver's hands, which
        // try_send cannot wait for; it is always full to it.
        if (capacity_ == 0 || queue_.size() >= capacity_) return TrySend::Full;
        queue_.push_back(std::move(value));
        ++sent_;
        changed_.notify_all();
        return TrySend::Sent;
    }

    Receive receive_until(std::optional<T>& out, std::chrono::steady_clock::time_point deadline, bool timed) {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !queue_.empty() || closed_; };
        if (timed) {
            if (!changed_.wait_until(lock, deadline, ready)) return Receive::TimedOut;
        } else {
            changed_.wait(lock, ready);
        }
        if (queue_.empty()) return Receive::Closed;
        out.emplace(std::move(queue_.front()));
        queue_.pop_front();
        ++taken_;
        changed_.notify_all();
        return Receive::Received;
    }

    std::optional<T> try_receive() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        std::optional<T> value(std::move(queue_.front()));
        queue_.pop_front();
        ++taken_;
        changed_.notify_all();
        return value;
    }

    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    void add_sender() {
        std::lock_guard lock(mutex_);
        ++senders_;
    }
    void drop_sender() {
        std::lock_guard lock(mutex_);
        if (--senders_ == 0) {
            closed_ = true;
            changed_.notify_all();
        }
    }

private:
    bool has_room() const {
        // A rendezvous channel holds one value at a time while its sender waits for a receiver.
        return capacity_ == 0 ? queue_.empty() : queue_.size() < capacity_;
    }

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> queue_;
    uint64_t sent_ = 0;
    uint64_t taken_ = 0;
    std::size_t senders_ = 1;
    bool closed_ = false;
};

}  // namespace channel_detail

template <typename T>
class Sender;
template <typename T>
class Receiver;
template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity);

template <typename T>
class Sender {
public:
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) state_->add_sender();
    }
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (state_) state_->drop_sender();
    }

    // Waits for room (for a receiver, at capacity 0); false when the channel is or becomes closed.
    bool send(T value) { return state_->send(std::move(value)); }
    // Never waits.
    TrySend try_send(T value) { return state_->try_send(std::move(value)); }
    void close() { state_->close(); }
    bool closed() const { return state_->closed(); }

private:
    friend std::pair<Sender<T>, Receiver<T>> make_channel<T>(std::size_t capacity);
    explicit Sender(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<channel_detail::State<T>> state_;
};

template <typename T>
class Receiver {
public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    Receiver(const Receiver&) = delete;
    ~Receiver() {
        if (state_) state_->close();
    }

    // Waits for a value; none once the channel is closed and empty.
    std::optional<T> receive() {
        std::optional<T> value;
        state_->receive_until(value, {}, false);
        return value;
    }
    // Waits at most `timeout` for a value.
    Receive receive_for(std::chrono::steady_clock::duration timeout, std::optional<T>& value) {
        return state_->receive_until(value, std::chrono::steady_clock::now() + timeout, true);
    }
    // Never waits.
    std::optional<T> try_receive() { return state_->try_receive(); }
    void close() { state_->close(); }
    bool closed() const { return state_->closed(); }

private:
    friend std::pair<Sender<T>, Receiver<T>> make_channel<T>(std::size_t capacity);
    explicit Receiver(std::shared_ptr<channel_detail::State<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<channel_detail::State<T>> state_;
};

// A channel holding at most `capacity` values (0: a rendezvous; kUnboundedChannel: no limit).
template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity) {
    auto state = std::make_shared<channel_detail::State<T>>(capacity);
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace veltrane
