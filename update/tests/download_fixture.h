/*
 * Sets up what a download needs and undoes it afterwards. The constructor starts the server, makes
 * the body, points the cache at a new folder and derives the record from the body, then serves
 * that body. Tests change the served response or the record to create a disagreement between them.
 * The cache location travels through the process environment, so fixtures that overlap must end in
 * the reverse order of their making.
 */
#pragma once
// A served installer for tests of downloads and the hand-off: a private cache folder ($XDG_CACHE_HOME), a
// local HTTPS server with a test CA, and a release record naming a body the server sends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/bundle/sha256.h"
#include "update/files/cache_dir.h"
#include "update/release/release_record.h"
#include "update/release/update_client.h"
#include "update/tests/environment.h"
#include "update/tests/release_fixture.h"
#include "update/tests/test_certificates.h"
#include "update/tests/test_https_server.h"

namespace veltrane::update::testing {

inline constexpr const char* kInstallerPath = "/downloads/veltrane/veltrane-1.2.3-linux-x64.AppImage";

// Bytes that differ from position to position, so a shifted or cut copy never hashes the same.
inline std::string installer_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    // The seed must not be zero, because these shifts and xors would then yield zero forever. A
    // fixed seed gives the same bytes on each call, and a shorter result is the beginning of a
    // longer one.
    std::uint32_t x = 2463534242u;
    for (char& byte : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        byte = static_cast<char>(x);
    }
    return bytes;
}

// A file that cannot be opened reads as empty text.
inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadFixture {
public:
    explicit DownloadFixture(const TestCertificates& certificates, std::size_t size = 300'000)
        : server_(certificates.trusted_server()), body_(installer_bytes(size)) {
        for (const char* name : {"HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
            testing_environment::set(name, std::nullopt);
        testing_environment::set("NO_PROXY", "127.0.0.1");
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // six X's.
        char pattern[] = "/tmp/update download-XXXXXX";  // a space, as in many home folders
        if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a test folder");
        root_ = pattern;
        saved_cache_home_ = testing_environment::get("XDG_CACHE_HOME");
        testing_environment::set("XDG_CACHE_HOME", root_.string());
        record_ = good_download(kLinuxReleaseRow);
        // Size and digest are taken from body_, so serving other bytes later disagrees with the
        // record until a test changes it.
        record_.size = body_.size();
        record_.sha256 = sha256_hex(body_);
        record_.url = server_.origin() + kInstallerPath;
        client_.test_ca_file = certificates.trusted_ca_file();
        client_.read_limit = std::chrono::seconds(10);
        serve(body_);
    }
    ~DownloadFixture() {
        // Put back before the folder goes, so the variable does not name a removed folder.
        testing_environment::set("XDG_CACHE_HOME", saved_cache_home_);
        std::filesystem::remove_all(root_);
    }

    // Replaces the answer for the installer's path; later downloads get it until the next call.
    void serve(std::string body, int status = 200) {
        ScriptedResponse response;
        response.status = status;
        response.body = std::move(body);
        server_.respond(kInstallerPath, std::move(response));
    }
    void serve(ScriptedResponse response) { server_.respond(kInstallerPath, std::move(response)); }

    // Read from the environment at each call and dereferenced unchecked, so it needs a usable
    // cache variable.
    std::filesystem::path folder() const { return *update_cache_dir("veltrane"); }
    std::filesystem::path target() const { return folder() / record_.file_name; }

    TestHttpsServer server_;
    std::string body_;
    Download record_;
    UpdateClientSettings client_;

private:
    std::filesystem::path root_;
    std::optional<std::string> saved_cache_home_;
};

}  // namespace veltrane::update::testing
