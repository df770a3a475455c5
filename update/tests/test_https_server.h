#pragma once
// A small HTTPS server for the update checker's tests: one thread, 127.0.0.1 on a free port, scripted
// responses per path (status, headers, body sent with a length or chunked, a stall after the headers, an early
// close), and a record of every request it read.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "update/tests/test_certificates.h"

using SSL_CTX = struct ssl_ctx_st;

namespace veltrane::update::testing {

struct ScriptedResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;
    // Sends this many body bytes (0: only the headers), then nothing more until the client hangs up.
    std::optional<std::size_t> stall_after;
    // Closes the connection after this many body bytes.
    std::optional<std::size_t> close_after;
    // With `stall_after`: the rest of the body one byte at a time, this far apart, until the client hangs up.
    std::optional<std::chrono::milliseconds> trickle_every;
};

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

    std::optional<std::string> header(const std::string& lower_name) const;
};

class TestHttpsServer {
public:
    explicit TestHttpsServer(const ServerIdentity& identity);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string origin() const;
    // Answers requests whose path (the target before "?") is `path`; others get 404.
    void respond(const std::string& path, ScriptedResponse response);
    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;

private:
    void serve();
    void answer(int socket);
    // Until the client closes the connection or the server stops.
    void wait_for_hang_up(int socket) const;
    // Whether the client closed the connection within `wait` (what it still sends is dropped).
    bool hung_up(int socket, std::chrono::milliseconds wait) const;

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedResponse> responses_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

}  // namespace veltrane::update::testing
