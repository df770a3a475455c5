/*
 * Builds two independent certificate chains with the openssl command and keeps their files in one
 * temporary folder for the life of the object. The constructor makes the folder before
 * make_chain() writes into it, and the two calls use different names so that neither overwrites
 * the other's files.
 */
#include "update/tests/test_certificates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace veltrane::update::testing {
namespace {

void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A CA named `ca` and a server certificate `server` for 127.0.0.1 signed by it, in `folder`.
ServerIdentity make_chain(const std::string& folder, const std::string& ca, const std::string& server) {
    const std::string dir = folder + "/";
    run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + ca + " -keyout " + dir + ca +
        ".key -out " + dir + ca + ".pem");
    // The unnamed stream is closed at the end of this statement, so the extensions are on disk
    // before openssl reads them below.
    std::ofstream(dir + server + ".ext") << "subjectAltName=IP:127.0.0.1\n"
                                            "basicConstraints=CA:FALSE\n"
                                            "extendedKeyUsage=serverAuth\n";
    run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + dir + server + ".key -out " + dir +
        server + ".csr");
    run("openssl x509 -req -days 2 -in " + dir + server + ".csr -CA " + dir + ca + ".pem -CAkey " + dir + ca +
        ".key -CAcreateserial -extfile " + dir + server + ".ext -out " + dir + server + ".pem");
    return {dir + server + ".pem", dir + server + ".key"};
}

}  // namespace

TestCertificates::TestCertificates() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-certs-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, hence the modifiable string.
    const char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    folder_ = made;
    trusted_server_ = make_chain(folder_, "test-ca", "server");
    untrusted_server_ = make_chain(folder_, "other-ca", "other-server");
    trusted_ca_ = folder_ + "/test-ca.pem";
}

TestCertificates::~TestCertificates() {
    // With an error code remove_all reports a failed removal without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace veltrane::update::testing
