/*
 * Runs a small HTTPS server on the loopback address that records requests and sends scripted
 * answers, which may be cut short, stalled or trickled. respond() stores an answer under a path;
 * on the server's own thread serve() accepts a connection and answer() takes it through handshake,
 * request, lookup and reply. The stored answers and recorded requests are shared with the test's
 * threads under mutex_. The loops that wait for a client or a hang-up look at stop_ between short
 * polls, which lets the destructor join the thread.
 */
#include "update/tests/test_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace veltrane::update::testing {
namespace {

// Tested before each read, so a head can reach 65536 + 4096 bytes before it is refused.
constexpr std::size_t kMaxRequestHeadBytes = 64 * 1024;

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string reason_phrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

bool write_all(SSL* ssl, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A result of zero or less also covers the send timeout that serve() sets on the socket.
        const int n = SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<RecordedRequest> read_request(SSL* ssl) {
    std::string head;
    char buffer[4096];
    // The whole head is searched each time because the blank line may be split between two reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestHeadBytes) return std::nullopt;
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    RecordedRequest request;
    std::size_t line_end = head.find("\r\n");
    const std::string first = head.substr(0, line_end);
    const std::size_t space1 = first.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving the method GET and the target /a.
    // With a single space both searches find the same one and the request is refused.
    const std::size_t space2 = first.rfind(' ');
    if (space1 == std::string::npos || space2 == space1) return std::nullopt;
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    for (std::size_t at = line_end + 2; at < head.size();) {
        line_end = head.find("\r\n", at);
        if (line_end == at || line_end == std::string::npos) break;
        const std::string line = head.substr(at, line_end - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const std::size_t value_at = line.find_first_not_of(' ', colon + 1);
            // Names are stored in lower case so that header() can compare them exactly; spaces
            // before the value are dropped.
            request.headers.emplace_back(lower(line.substr(0, colon)),
                                         value_at == std::string::npos ? "" : line.substr(value_at));
        }
        at = line_end + 2;
    }
    return request;
}

std::string chunk(std::string_view bytes) {
    char size[32];
    // The size is in hexadecimal, so a piece of 16384 bytes starts with 4000. An empty piece would
    // read as the end of the body.
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + std::string(bytes) + "\r\n";
}

}  // namespace

std::optional<std::string> RecordedRequest::header(const std::string& lower_name) const {
    // The first match wins when a header was sent more than once.
    for (const auto& [name, value] : headers)
        if (name == lower_name) return value;
    return std::nullopt;
}

TestHttpsServer::TestHttpsServer(const ServerIdentity& identity) {
    // A client that hangs up mid-body (a download refusing the excess) makes the next write fail, not kill us.
    ::signal(SIGPIPE, SIG_IGN);
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_use_certificate_chain_file(context_, identity.certificate_file.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, identity.key_file.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("test server: cannot load its certificate");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listener and the context at once.
    thread_ = std::thread([this] { serve(); });
}

TestHttpsServer::~TestHttpsServer() {
    // The thread must have ended before the listener and the context it uses are released.
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
}

std::string TestHttpsServer::origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

void TestHttpsServer::respond(const std::string& path, ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier answer for the same path. The path must carry no query, since answer()
    // cuts that off before the lookup.
    responses_[path] = std::move(response);
}

std::vector<RecordedRequest> TestHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while the server goes on
    // recording.
    return requests_;
}

std::size_t TestHttpsServer::request_count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool TestHttpsServer::hung_up(int socket, std::chrono::milliseconds wait) const {
    pollfd waiting{socket, POLLIN, 0};
    // Also serves as the pause between trickled bytes: with nothing to read it takes the full wait
    // and reports that the client is still there.
    if (::poll(&waiting, 1, static_cast<int>(wait.count())) <= 0) return false;
    char discard[4096];
    return ::recv(socket, discard, sizeof discard, MSG_DONTWAIT) <= 0;
}

void TestHttpsServer::wait_for_hang_up(int socket) const {
    while (!stop_) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        // Whatever the client still sends (its TLS alert) is dropped; the stalled answer is never finished.
        char discard[4096];
        if (::recv(socket, discard, sizeof discard, MSG_DONTWAIT) <= 0) return;
    }
}

void TestHttpsServer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        // A client that stops talking must not hold the server past the test.
        timeval limit{5, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Connections are answered one after another; the next client waits in the listen queue
        // until this returns.
        answer(socket);
        ::close(socket);
    }
}

void TestHttpsServer::answer(int socket) {
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) != 1) {
        // OpenSSL keeps its errors per thread, so those of a failed handshake would otherwise
        // linger into the next connection.
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    const std::optional<RecordedRequest> request = read_request(ssl);
    if (request) {
        ScriptedResponse response{404, {}, "not found", false, std::nullopt, std::nullopt, std::nullopt};
        {
            // The lock covers only the recording and the copy of the answer, so a stalled reply
            // does not block respond() or requests(). Recording comes before sending: a client
            // that has its reply is already in the list.
            std::lock_guard lock(mutex_);
            requests_.push_back(*request);
            // The target /a?x=1 is looked up as /a; without a question mark the whole target is
            // used.
            const auto found = responses_.find(request->target.substr(0, request->target.find('?')));
            if (found != responses_.end()) response = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_phrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        // The length announced is that of the full body even when less is sent: with 100 bytes and
        // close_after 40, the client is told 100 and gets 40.
        head += response.chunked ? std::string("transfer-encoding: chunked\r\n")
                                 : "content-length: " + std::to_string(response.body.size()) + "\r\n";
        head += "connection: close\r\n\r\n";
        const bool cut = response.stall_after || response.close_after;
        // stall_after takes precedence when both limits are set, and a limit beyond the body sends
        // all of it.
        const std::string_view body = std::string_view(response.body)
                                          .substr(0, response.stall_after.value_or(
                                                         response.close_after.value_or(response.body.size())));
        bool sent = write_all(ssl, head);
        if (sent && response.chunked) {
            // Pieces of at most 16 KiB, so that a long body arrives in several.
            for (std::size_t at = 0; sent && at < body.size(); at += 16384)
                sent = write_all(ssl, chunk(body.substr(at, 16384)));
            // Left out for a cut body, so that the client can tell it is incomplete.
            if (sent && !cut) write_all(ssl, "0\r\n\r\n");
        } else if (sent) {
            write_all(ssl, std::string(body));
        }
        if (sent && response.stall_after && response.trickle_every) {
            for (std::size_t at = body.size(); at < response.body.size() && !stop_; ++at) {
                // Sends one byte per interval until the body is complete, the client leaves or the
                // server stops.
                if (hung_up(socket, *response.trickle_every) || !write_all(ssl, response.body.substr(at, 1))) break;
            }
        } else if (response.stall_after) {
            wait_for_hang_up(socket);
        }
        // Dropping the socket directly skips the TLS closing alert, so the client sees a broken
        // connection; SSL_shutdown sends that alert.
        if (response.close_after)
            ::shutdown(socket, SHUT_RDWR);
        else
            SSL_shutdown(ssl);
    }
    // Does not close the socket, which SSL_set_fd leaves to its owner; serve() closes it.
    SSL_free(ssl);
}

}  // namespace veltrane::update::testing
