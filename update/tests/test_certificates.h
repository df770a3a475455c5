#pragma once
// A test CA and a server certificate for 127.0.0.1 (subject alternative name IP:127.0.0.1), plus a second,
// untrusted CA with its own server certificate, made by the `openssl` command in a temporary folder that is
// removed again. Tests trust the first CA through the client's test hook; certificate checks stay on.

#include <string>

namespace veltrane::update::testing {

struct ServerIdentity {
    std::string certificate_file;
    std::string key_file;
};

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& trusted_ca_file() const { return trusted_ca_; }
    const ServerIdentity& trusted_server() const { return trusted_server_; }
    // Signed by a CA no client trusts.
    const ServerIdentity& untrusted_server() const { return untrusted_server_; }

private:
    std::string folder_;
    std::string trusted_ca_;
    ServerIdentity trusted_server_;
    ServerIdentity untrusted_server_;
};

}  // namespace veltrane::update::testing
