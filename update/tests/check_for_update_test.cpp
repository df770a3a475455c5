/*
 * Runs whole update checks against a scripted HTTPS server on this machine and compares the
 * results. A test scripts a response for the latest-release path, calls check() and then looks at
 * the result and often at the requests the server recorded. The certificates are shared by the
 * suite, while the server belongs to a single test, so request counts start at zero. Two tests
 * need no server: they pin the default settings and the exact text of the query.
 */
#include "update/release/check_for_update.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "update/tests/environment.h"
#include "update/tests/release_fixture.h"
#include "update/tests/test_certificates.h"
#include "update/tests/test_https_server.h"

namespace veltrane::update {
namespace {

using namespace veltrane::update::testing;
using namespace std::chrono_literals;

constexpr const char* kLatestPath = "/api/products/veltrane/updates/latest";
const CheckResult kInconsistent = CheckError{std::string(kInconsistentReleaseText)};
const CheckResult kTooLarge = CheckError{std::string(kReplyTooLargeText)};

class CheckForUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Nothing may leave the machine: no proxy, and 127.0.0.1 never through one.
        for (const char* name : {"HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
            testing_environment::set(name, std::nullopt);
        testing_environment::set("NO_PROXY", "127.0.0.1");
        testing_environment::set("no_proxy", "127.0.0.1");
        certificates_ = new TestCertificates();
    }
    static void TearDownTestSuite() {
        delete certificates_;
        certificates_ = nullptr;
    }

    // Limits short enough that a wrong wait shows as a failure, long enough for a loaded machine.
    UpdateServiceSettings settings_for(const TestHttpsServer& server) const {
        // The download host keeps its default, because the scripted replies name files there and
        // not on the test server.
        UpdateServiceSettings settings;
        settings.service_origin = server.origin();
        settings.check_limit = 10s;
        settings.client.connect_limit = 10s;
        settings.client.read_limit = 10s;
        settings.client.test_ca_file = certificates_->trusted_ca_file();
        return settings;
    }

    CheckResult check(const UpdateServiceSettings& settings) const {
        return check_for_update("veltrane", kRunningVersion, kLinuxReleaseRow, settings);
    }

    static ScriptedResponse json(std::string body, int status = 200) {
        ScriptedResponse response;
        response.status = status;
        response.headers = {{"content-type", "application/json"}};
        response.body = std::move(body);
        return response;
    }

    // Made before the first test object exists, since the initializer of server_ below
    // dereferences it.
    static TestCertificates* certificates_;
    TestHttpsServer server_{certificates_->trusted_server()};
};

TestCertificates* CheckForUpdate::certificates_ = nullptr;

TEST(UpdateServiceSettings, DefaultsAreTheProgramsLimitsAndHosts) {
    const UpdateServiceSettings settings;
    EXPECT_EQ(settings.client.connect_limit, 10s);
    EXPECT_EQ(settings.client.read_limit, 45s);
    EXPECT_EQ(settings.check_limit, 20s);
    EXPECT_EQ(settings.service_origin, "https://updates.ostrelsoftware.com");
    EXPECT_EQ(settings.download_origin, "https://downloads.ostrelsoftware.com");
    EXPECT_TRUE(settings.client.test_ca_file.empty());
}

// Row 1 gives windows-x64 and row 2 macos-universal. In the second version text the plus becomes
// %2B, the space a plus, the slash %2F and é its two UTF-8 bytes, %C3%A9. A plus sent as it stands
// would be read back as a space.
TEST(LatestReleaseUrl, QueryInOrderAndFormEncoded) {
    EXPECT_EQ(latest_release_url("https://u.example", "veltrane", "1.2.3", 1),
              "https://u.example/api/products/veltrane/updates/latest"
              "?currentVersion=1.2.3&platform=windows-x64&arch=x86_64&channel=stable");
    // As Python's urllib.parse.urlencode writes them.
    EXPECT_EQ(latest_release_url("https://u.example", "veltrane", "1.0.0-rc.1+build 7/é", 2),
              "https://u.example/api/products/veltrane/updates/latest"
              "?currentVersion=1.0.0-rc.1%2Bbuild+7%2F%C3%A9&platform=macos-universal&arch=universal&channel=stable");
}

TEST_F(CheckForUpdate, SendsOneGetWithTheQueryAndOnlyTheAcceptHeader) {
    server_.respond(kLatestPath, json(good_reply(0)));
    EXPECT_EQ(check(settings_for(server_)), CheckResult(UpdateAvailable{good_download(0)}));
    // A single recorded request also shows that the check does not probe or retry.
    const std::vector<RecordedRequest> requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target,
              "/api/products/veltrane/updates/latest?currentVersion=1.2.0&platform=linux-x64&arch=x86_64&channel=stable");
    EXPECT_EQ(requests[0].header("accept"), "*/*");
    for (const char* absent : {"user-agent", "accept-encoding", "cookie", "te"})
        EXPECT_FALSE(requests[0].header(absent).has_value()) << absent;
}

TEST_F(CheckForUpdate, NoUpdateAndUpdateWithLengthOrChunked) {
    // No download together with updateAvailable false is the withheld form, which validate_release
    // answers with NoUpdate even for a newer version.
    Members withheld = reply_members("null");
    set_member(withheld, "updateAvailable", "false");
    // A chunked answer declares no length, so both ways of learning where the body ends are
    // covered.
    for (const bool chunked : {false, true}) {
        ScriptedResponse none = json(object_json(withheld));
        none.chunked = chunked;
        server_.respond(kLatestPath, none);
        EXPECT_EQ(check(settings_for(server_)), CheckResult(NoUpdate{})) << chunked;
        ScriptedResponse update = json(good_reply(0));
        update.chunked = chunked;
        server_.respond(kLatestPath, update);
        EXPECT_EQ(check(settings_for(server_)), CheckResult(UpdateAvailable{good_download(0)})) << chunked;
    }
}

// Statuses from 400 up become the client's error text, while lower ones let the body decide. That
// is why a 302 carrying a good reply counts as an update, and an empty 204 as inconsistent.
TEST_F(CheckForUpdate, StatusAnswers) {
    struct Case {
        int status;
        std::string body;
        CheckResult expect;
    };
    const Case cases[] = {
        {404, "{}", CheckError{"The server answered with HTTP status 404."}},
        {503, good_reply(0), CheckError{"The server answered with HTTP status 503."}},
        // An error status ends the check before its body, however long.
        {503, std::string(kMaxReplyBytes * 2, ' '), CheckError{"The server answered with HTTP status 503."}},
        // Redirects are not followed: their body is checked like a reply.
        {301, "<html>moved</html>", kInconsistent},
        {302, "", kInconsistent},
        {302, good_reply(0), CheckResult(UpdateAvailable{good_download(0)})},
        {204, "", kInconsistent},
    };
    for (const Case& c : cases) {
        ScriptedResponse response = json(c.body, c.status);
        if (c.status == 301 || c.status == 302)
            response.headers.emplace_back("location", server_.origin() + "/elsewhere");
        server_.respond(kLatestPath, response);
        // The redirect's target would answer with a good reply, so following the 301 would show as
        // an update and as a second request.
        server_.respond("/elsewhere", json(good_reply(0)));
        // The server is shared by the cases, so the count is taken as a difference.
        const std::size_t before = server_.request_count();
        EXPECT_EQ(check(settings_for(server_)), c.expect) << c.status;
        EXPECT_EQ(server_.request_count(), before + 1) << c.status;
    }
}

TEST_F(CheckForUpdate, BodyLimit) {
    std::string at_limit = good_reply(0);
    // Spaces after the JSON text keep it valid, so the body reaches the limit exactly and still
    // parses.
    at_limit.append(kMaxReplyBytes - at_limit.size(), ' ');
    for (const bool chunked : {false, true}) {
        ScriptedResponse exact = json(at_limit);
        exact.chunked = chunked;
        server_.respond(kLatestPath, exact);
        EXPECT_EQ(check(settings_for(server_)), CheckResult(UpdateAvailable{good_download(0)})) << chunked;

        // One space more is still valid JSON, so the refusal can come from the size alone.
        ScriptedResponse over = json(at_limit + " ");
        over.chunked = chunked;
        server_.respond(kLatestPath, over);
        EXPECT_EQ(check(settings_for(server_)), kTooLarge) << chunked;

        // The byte past the limit ends the check at once: the rest never comes, and the check does not wait
        // for it (that would end in the time limit's text instead).
        ScriptedResponse endless = json(at_limit + std::string(kMaxReplyBytes, ' '));
        endless.chunked = chunked;
        // The server sends the limit plus one byte and then holds back the rest of a body twice
        // the limit long.
        endless.stall_after = kMaxReplyBytes + 1;
        server_.respond(kLatestPath, endless);
        EXPECT_EQ(check(settings_for(server_)), kTooLarge) << chunked;
    }
}

// One limit is set to a second and the other to 30 in each case, so the text tells which of them
// ended the check. Swapping the two limits in the client would make both cases fail.
TEST_F(CheckForUpdate, StallEndsAtTheLimitsWithTheClientsText) {
    struct Case {
        const char* name;
        std::chrono::milliseconds check_limit;
        std::chrono::milliseconds read_limit;
        std::string expect_in_text;
    };
    const Case cases[] = {
        {"overall limit", 1s, 30s, "timed out"},
        {"read limit", 30s, 1s, "The server sent no data for too long."},
    };
    for (const Case& c : cases) {
        TestHttpsServer server(certificates_->trusted_server());
        ScriptedResponse stalled = json(good_reply(0));
        // Not one byte of the body is sent, so the check can end only by a limit.
        stalled.stall_after = 0;
        server.respond(kLatestPath, stalled);
        UpdateServiceSettings settings = settings_for(server);
        settings.check_limit = c.check_limit;
        settings.client.read_limit = c.read_limit;
        const CheckResult result = check(settings);
        ASSERT_TRUE(std::holds_alternative<CheckError>(result)) << c.name;
        // Part of the text is enough here, since libcurl's timeout message also carries the
        // elapsed milliseconds.
        EXPECT_NE(std::get<CheckError>(result).text.find(c.expect_in_text), std::string::npos)
            << c.name << ": " << std::get<CheckError>(result).text;
    }
}

TEST_F(CheckForUpdate, ConnectionClosedEarlyIsTheClientsError) {
    ScriptedResponse cut = json(good_reply(0));
    // Ten bytes of the reply arrive before the connection closes. The cut must surface as a
    // transport failure; handing the fragment to the parser would give the inconsistent text
    // instead.
    cut.close_after = 10;
    server_.respond(kLatestPath, cut);
    const CheckResult result = check(settings_for(server_));
    ASSERT_TRUE(std::holds_alternative<CheckError>(result));
    EXPECT_NE(result, kInconsistent);
    EXPECT_FALSE(std::get<CheckError>(result).text.empty());
}

TEST_F(CheckForUpdate, ServerOfAnUntrustedAuthorityIsRefused) {
    // Its certificate comes from an authority outside the test CA file that settings_for names,
    // though its reply would be a good one.
    TestHttpsServer impostor(certificates_->untrusted_server());
    impostor.respond(kLatestPath, json(good_reply(0)));
    const CheckResult result = check(settings_for(impostor));
    ASSERT_TRUE(std::holds_alternative<CheckError>(result));
    EXPECT_NE(std::get<CheckError>(result).text.find("certificate"), std::string::npos)
        << std::get<CheckError>(result).text;
    // The handshake fails before the request is sent, so the query does not reach the impostor.
    EXPECT_EQ(impostor.request_count(), 0u);
}

TEST_F(CheckForUpdate, PlainHttpOriginIsRefusedByTheClient) {
    server_.respond(kLatestPath, json(good_reply(0)));
    UpdateServiceSettings settings = settings_for(server_);
    // Dropping the first five characters removes "https", which leaves the same host and port
    // behind "http".
    settings.service_origin = "http" + server_.origin().substr(5);
    const CheckResult result = check(settings);
    ASSERT_TRUE(std::holds_alternative<CheckError>(result));
    EXPECT_NE(result, kInconsistent);
    EXPECT_NE(std::get<CheckError>(result).text.find("http"), std::string::npos) << std::get<CheckError>(result).text;
    // The scheme is refused before anything is sent; a good reply was waiting, so a request would
    // have been counted.
    EXPECT_EQ(server_.request_count(), 0u);
}

}  // namespace
}  // namespace veltrane::update
