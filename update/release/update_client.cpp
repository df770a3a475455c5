/*
 * Performs blocking HTTPS GETs on one reusable libcurl handle and lets callbacks decide when to
 * stop. create_update_client sets the lasting options once; get fills in the per-transfer state
 * and runs the transfer. During it on_header judges the response head, on_body feeds the sink, and
 * on_progress watches cancellation, average speed and silence. A callback that ends the transfer
 * leaves its reason in stop_text, which get returns ahead of libcurl's own error.
 */
#include "update/release/update_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace veltrane::update {
namespace {

using Clock = std::chrono::steady_clock;

std::string http_status_text(long status) {
    return std::string(kHttpStatusLead) + std::to_string(status) + ".";
}

}  // namespace

// libcurl keeps raw pointers to this object and its error buffer, so it must stay at one address.
// It lives on the heap, and moving an UpdateClient moves only the owning pointer.
struct UpdateClient::State {
    // Bytes received at moments an eighth of the window apart, so the oldest kept sample is about one window
    // old: the average speed over the last window without keeping every callback's count.
    class SpeedWindow {
    public:
        // Starts with a single sample of zero bytes; samples of an earlier transfer stay in the
        // array but `count_` puts them out of reach.
        void start(Clock::time_point now) {
            count_ = 0;
            add(now, 0);
        }

        // Whether the transfer averaged less than `min_bytes_per_second` over at least the last `window`.
        bool too_slow(Clock::time_point now, curl_off_t received, std::chrono::milliseconds window,
                      std::uint64_t min_bytes_per_second) {
            if (now - newest().at >= window / kSamples) add(now, received);
            // With all 9 slots used and the newest in slot 3, (3 + 8 + 2 - 9) % 9 = 4: the slot
            // after the newest, which is the next to be overwritten. With one sample the index is
            // `first_` itself.
            const Sample& oldest = samples_[(first_ + kSamples + 2 - count_) % (kSamples + 1)];  // count_ - 1 back
            const auto elapsed = now - oldest.at;
            // Too early to judge: a young transfer is not called slow before a full window has
            // passed.
            if (elapsed < window) return false;
            const double seconds = std::chrono::duration<double>(elapsed).count();
            // Uses the real elapsed time, which may exceed the window. At a minimum of 1,000 bytes
            // per second, 9,000 bytes in 10 seconds is below 10,000 and too slow.
            return static_cast<double>(received - oldest.received) < seconds * static_cast<double>(min_bytes_per_second);
        }

    private:
        // Eight intervals need nine samples, hence the kSamples + 1 slots.
        static constexpr std::size_t kSamples = 8;
        struct Sample {
            Clock::time_point at;
            curl_off_t received = 0;
        };
        const Sample& newest() const { return samples_[first_]; }
        void add(Clock::time_point at, curl_off_t received) {
            first_ = (first_ + 1) % (kSamples + 1);
            samples_[first_] = {at, received};
            count_ = std::min(count_ + 1, kSamples + 1);
        }

        std::array<Sample, kSamples + 1> samples_{};
        std::size_t first_ = 0;  // the newest sample
        std::size_t count_ = 0;
    };

    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    UpdateClientSettings settings;
    char error_buffer[CURL_ERROR_SIZE] = {};

    // Per transfer.
    const BodySink* sink = nullptr;
    // `sink`, `head` and `cancel` are borrowed from the arguments of get and cleared when the
    // transfer ends.
    const HeadCheck* head = nullptr;
    std::optional<std::string> stop_text;
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point last_data;
    curl_off_t last_received = 0;
    SpeedWindow speed;
    bool ended_early = false;

    ~State() {
        // The handle goes first, since it still refers to the header list.
        if (curl) curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }
};

namespace {

long response_status(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// libcurl gives -1 when the length is unknown; that becomes nullopt, while a declared length of 0
// stays 0.
std::optional<std::uint64_t> declared_length(CURL* curl) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

// The blank line after the final headers: the caller's head check, then an error status, end the transfer
// before its body.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<UpdateClient::State*>(user);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
        const long status = response_status(state.curl);
        if (status >= 100 && status <= 199) return size * count;  // an interim answer; the final one follows
        if (state.head && *state.head) state.stop_text = (*state.head)(status, declared_length(state.curl));
        // Returning fewer bytes than were offered makes libcurl abort the transfer.
        if (state.stop_text) return 0;
        // A 3xx status is not stopped here. Redirects are not followed, so unless the head check
        // objects, get returns that status to the caller.
        if (status >= 400 && status <= 599) {
            state.stop_text = http_status_text(status);
            return 0;
        }
    }
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<UpdateClient::State*>(user);
    state.stop_text = (*state.sink)(std::string_view(data, size * count));
    // The error value differs from an accepted length even for an empty piece, where 0 would count
    // as success.
    return state.stop_text ? CURL_WRITEFUNC_ERROR : size * count;
}

// libcurl has no limit on one read: the progress callback (called at least once a second) measures the
// time since the last received byte.
// The same callback ends a transfer that is cancelled or too slow on average.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto& state = *static_cast<UpdateClient::State*>(user);
    const Clock::time_point now = Clock::now();
    // Tested first, so a cancelled transfer reports that even if it is also slow or silent.
    // Relaxed order is enough, as no other data is passed through the flag.
    if (state.cancel != nullptr && state.cancel->load(std::memory_order_relaxed)) {
        state.stop_text = std::string(kCancelledText);
        return 1;
    }
    if (state.speed.too_slow(now, received, state.settings.slow_window, state.settings.min_bytes_per_second)) {
        state.stop_text = std::string(kTooSlowText);
        return 1;
    }
    if (received != state.last_received) {
        state.last_received = received;
        state.last_data = now;
        return 0;
    }
    // The clock starts in get, so a server that never sends anything runs into this limit too.
    if (now - state.last_data < state.settings.read_limit) return 0;
    state.stop_text = std::string(kNoDataText);
    return 1;
}

void initialise_curl_once() {
    // Global setup must not run twice at once; call_once makes threads creating their first
    // clients wait for the one doing it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

UpdateClient::UpdateClient(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The special members are defined here because unique_ptr can only destroy State where it is a
// complete type.
UpdateClient::~UpdateClient() = default;
UpdateClient::UpdateClient(UpdateClient&&) noexcept = default;
UpdateClient& UpdateClient::operator=(UpdateClient&&) noexcept = default;

bool UpdateClient::ended_early() const { return state_->ended_early; }

Result<UpdateClient, std::string> create_update_client(const UpdateClientSettings& settings) {
    initialise_curl_once();
    // Owns the handle and the header list from the start, so each early return below frees what
    // exists so far.
    auto state = std::make_unique<UpdateClient::State>();
    state->settings = settings;
    state->curl = curl_easy_init();
    if (!state->curl) return fail(std::string(kClientSetupText));
    state->headers = curl_slist_append(nullptr, "accept: */*");
    if (!state->headers) return fail(std::string(kClientSetupText));

    CURL* curl = state->curl;
    bool ok = true;
    // After the first failure the remaining options are skipped, and the single test of `ok` at
    // the end covers them all. curl_easy_setopt is variadic and `value` keeps its deduced type, so
    // numeric options must be passed as long.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(curl, option, value) == CURLE_OK; };
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_limit.count()));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.test_ca_file.empty()) set(CURLOPT_CAINFO, settings.test_ca_file.c_str());
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_HTTPHEADER, state->headers);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, state->error_buffer);
    set(CURLOPT_HEADERFUNCTION, on_header);
    set(CURLOPT_HEADERDATA, state.get());
    set(CURLOPT_WRITEFUNCTION, on_body);
    set(CURLOPT_WRITEDATA, state.get());
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, on_progress);
    set(CURLOPT_XFERINFODATA, state.get());
    if (!ok) return fail(std::string(kClientSetupText));
    return UpdateClient(std::move(state));
}

Result<long, std::string> UpdateClient::get(const std::string& url,
                                            std::optional<std::chrono::milliseconds> overall_limit,
                                            const BodySink& sink, const HeadCheck& head,
                                            const std::atomic<bool>* cancel) {
    State& state = *state_;
    CURL* curl = state.curl;
    state.sink = &sink;
    state.head = &head;
    state.cancel = cancel;
    state.stop_text.reset();
    state.last_data = Clock::now();
    state.speed.start(state.last_data);
    state.last_received = 0;
    state.error_buffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Set on each call because the handle remembers options: 0 removes a limit left by an earlier
    // transfer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, overall_limit ? static_cast<long>(overall_limit->count()) : 0L);
    const CURLcode code = curl_easy_perform(curl);
    // Fewer bytes arrived than the response declared; ended_early() keeps this answer until the
    // next get.
    state.ended_early = code == CURLE_PARTIAL_FILE;
    state.sink = nullptr;
    state.head = nullptr;
    state.cancel = nullptr;
    // After a callback stops the transfer, libcurl reports only a general write or abort error, so
    // the recorded reason takes precedence.
    if (state.stop_text) return fail(*state.stop_text);
    // The buffer was emptied before the transfer, so any text in it belongs to this one; if
    // libcurl wrote none, the code's general description is used.
    if (code != CURLE_OK)
        return fail(std::string(state.error_buffer[0] ? state.error_buffer : curl_easy_strerror(code)));
    return response_status(curl);
}

}  // namespace veltrane::update
