#pragma once
// The HTTPS client of release checks and downloads, on libcurl with OpenSSL. Only HTTPS, certificates always
// verified, HTTP/1.1, redirects handed back unfollowed, no compression, no user-agent, no cookies; proxies as
// libcurl reads them from the environment. One client per check or download.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane::update {

struct UpdateClientSettings {
    // Name resolution, TCP connection and TLS handshake together.
    std::chrono::milliseconds connect_limit{std::chrono::seconds(10)};
    // How long an open connection may go without receiving a byte.
    std::chrono::milliseconds read_limit{std::chrono::seconds(45)};
    // A transfer that receives less than `min_bytes_per_second` on average over the last `slow_window` ends
    // with kTooSlowText (a server trickling a byte now and then never trips `read_limit`).
    std::uint64_t min_bytes_per_second = 1024;
    std::chrono::milliseconds slow_window{std::chrono::seconds(60)};
    // Tests only: a file of root certificates trusted in place of the system's. Nothing in the program sets it.
    std::string test_ca_file;
};

// The client's own failure texts; a status from 400 to 599 reads kHttpStatusLead + the number + ".".
inline constexpr std::string_view kHttpStatusLead = "The server answered with HTTP status ";
inline constexpr std::string_view kNoDataText = "The server sent no data for too long.";
inline constexpr std::string_view kClientSetupText = "The HTTPS client could not be set up.";
inline constexpr std::string_view kTooSlowText = "The download was too slow: under 1 KiB/s for a minute.";
inline constexpr std::string_view kCancelledText = "The download was cancelled.";

// Receives the body piece by piece; a text stops the transfer and becomes its error.
using BodySink = std::function<std::optional<std::string>(std::string_view chunk)>;

// Sees the final answer's status and declared body length (nullopt when none is declared) before any of its
// body; a text stops the transfer and becomes its error.
using HeadCheck = std::function<std::optional<std::string>(long status, std::optional<std::uint64_t> length)>;

class UpdateClient {
public:
    ~UpdateClient();
    UpdateClient(UpdateClient&&) noexcept;
    UpdateClient& operator=(UpdateClient&&) noexcept;

    // One GET of `url`. `overall_limit` covers everything from connecting to the body's last byte. Answers the
    // status code, or the error text: a transport, TLS or timeout failure, a refused scheme, a status from
    // 400 to 599 (ended as soon as the headers are in), or the text `head` or `sink` stopped with. `head`,
    // when given, is asked first. Setting `cancel` (from any thread) ends the transfer within about a second
    // with kCancelledText.
    Result<long, std::string> get(const std::string& url, std::optional<std::chrono::milliseconds> overall_limit,
                                  const BodySink& sink, const HeadCheck& head = {},
                                  const std::atomic<bool>* cancel = nullptr);

    // Whether the last transfer failed because the connection closed before the declared end of the body.
    bool ended_early() const;

    // The libcurl handle and one transfer's progress; known only to the client's source.
    struct State;

private:
    explicit UpdateClient(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    friend Result<UpdateClient, std::string> create_update_client(const UpdateClientSettings& settings);
};

Result<UpdateClient, std::string> create_update_client(const UpdateClientSettings& settings = {});

}  // namespace veltrane::update
