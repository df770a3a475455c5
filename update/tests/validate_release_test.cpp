/*
 * Checks validate_release against replies built as JSON text, mostly by taking a reply that passes
 * and changing it. A table of such changes runs on every platform row; the later tests cover
 * hand-written bodies, the array forms, text around the value, and bad arguments. The changes work
 * on lists of keys with raw JSON values, so a case can repeat, rename or drop a key, or write a
 * number in a form that a typed record could not hold. Refusals share one error text, so a refused
 * case proves its own rule only if the rest of the reply would pass.
 */
#include "update/release/validate_release.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "update/tests/release_fixture.h"

namespace veltrane::update {
namespace {

using namespace veltrane::update::testing;

// The kind of outcome a case should have; expected() turns it into the full CheckResult to compare
// with.
enum class Expect { Update, NoUpdate, Inconsistent };

// One change to the passing reply of a row: to the release file's members, then to the reply's.
struct Case {
    const char* name;
    // Takes the row as well, because the file name, its suffix and the URL differ from platform to
    // platform.
    std::function<void(Members& download, std::uint8_t row)> change_download;
    std::function<void(Members& reply)> change_reply;
    Expect expect;
};

// A depth of 2 gives `[[]]`. As a value in the reply it sits one level further down, so the
// table's 127 makes 128 open containers together with the reply object and passes, while 128 makes
// 129 and is refused.
std::string nested_array(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The cases call both of their functions without a test for null, and calling an empty
// std::function throws, so a side that stays unchanged needs a function that does nothing.
void keep(Members&, std::uint8_t) {}
void keep_reply(Members&) {}

// `raw` goes into the JSON as it stands: text must come through json_text or carry its own quotes,
// which is how `"1000"` as a string differs from the number 1000. The lambda holds copies, since
// the parameters are gone by the time a case runs.
auto download_set(std::string key, std::string raw) {
    return [key, raw](Members& d, std::uint8_t) { set_member(d, key, raw); };
}
auto reply_set(std::string key, std::string raw) {
    return [key, raw](Members& r) { set_member(r, key, raw); };
}
// Changes the flag and the download together, so that a case can pair a null download with either
// value of the flag.
auto no_download(std::string update_available) {
    return [update_available](Members& r) {
        set_member(r, "updateAvailable", update_available);
        set_member(r, "download", "null");
    };
}
// Appends the row's own suffix, so on every row only the part before it is wrong:
// "veltrane-1.2.4-" still ends the way that platform's files do.
auto file_name_with(std::string name_suffix_free_part) {
    return [name_suffix_free_part](Members& d, std::uint8_t row) {
        set_member(d, "fileName", json_text(name_suffix_free_part + std::string(kReleasePlatforms[row].file_suffix)));
    };
}
// Takes a function and not a string because the address ends in the file name, which depends on
// the row.
auto url_from(std::function<std::string(std::uint8_t)> url) {
    return [url](Members& d, std::uint8_t row) { set_member(d, "url", json_text(url(row))); };
}

// Limits are tested from both sides: sizes 0 and 1, then 4294967296 (2^32) and one more, and
// digests one character short of 64 and one over. The lambdas that use r[0], r.begin() + 3 and
// r.pop_back() depend on the order of the reply's members, with product first and download last; a
// new member there can change what they test. A pre-release or build version is set in both
// latestVersion and the record, so that a mismatch between the two is not the reason for the
// refusal.
const Case kCases[] = {
    {"as served", keep, keep_reply, Expect::Update},
    // Reading rules.
    {"release notes key skipped", keep, reply_set("notes", json_text("Faster meters")), Expect::Update},
    {"unknown key nested 127 deep", keep, reply_set("notes", nested_array(127)), Expect::Update},
    {"unknown key nested 128 deep", keep, reply_set("notes", nested_array(128)), Expect::Inconsistent},
    {"unknown key inside the record", download_set("notes", "{\"a\":[1,2]}"), keep_reply, Expect::Update},
    {"product given twice", keep, [](Members& r) { r.emplace_back("product", json_text("veltrane")); },
     Expect::Inconsistent},
    {"key in another case", keep,
     [](Members& r) { r[0].first = "Product"; }, Expect::Inconsistent},
    {"required key missing", keep, [](Members& r) { r.erase(r.begin() + 3); }, Expect::Inconsistent},
    {"size with exponent", download_set("size", "1.5e3"), keep_reply, Expect::Inconsistent},
    {"size negative", download_set("size", "-1"), keep_reply, Expect::Inconsistent},
    {"size negative zero", download_set("size", "-0"), keep_reply, Expect::Inconsistent},
    {"size as text", download_set("size", "\"1000\""), keep_reply, Expect::Inconsistent},
    {"size above 64 bits", download_set("size", "18446744073709551616"), keep_reply, Expect::Inconsistent},
    {"updateAvailable as text", keep, reply_set("updateAvailable", "\"true\""), Expect::Inconsistent},
    // Versions.
    {"latest equals running, no download", keep,
     [](Members& r) { set_member(r, "latestVersion", json_text(kRunningVersion)); no_download("false")(r); },
     Expect::NoUpdate},
    {"latest older, update offered", keep,
     [](Members& r) { set_member(r, "latestVersion", json_text("1.1.9")); }, Expect::Inconsistent},
    {"latest older, nothing offered", keep,
     [](Members& r) { set_member(r, "latestVersion", json_text("1.1.9")); no_download("false")(r); }, Expect::NoUpdate},
    {"newer but withheld", keep, no_download("false"), Expect::NoUpdate},
    {"newer but withheld, download key absent", keep,
     [](Members& r) { set_member(r, "updateAvailable", "false"); r.pop_back(); }, Expect::NoUpdate},
    {"newer, not available, with a download", keep, reply_set("updateAvailable", "false"), Expect::Inconsistent},
    {"newer, available, download null", keep, no_download("true"), Expect::Inconsistent},
    {"latest a pre-release", download_set("version", json_text("1.2.3-beta.1")),
     reply_set("latestVersion", json_text("1.2.3-beta.1")), Expect::Inconsistent},
    {"latest with a build part", download_set("version", json_text("1.2.3+7")), reply_set("latestVersion", json_text("1.2.3+7")),
     Expect::Inconsistent},
    {"latest not a version", keep, reply_set("latestVersion", json_text("v1.2.3")), Expect::Inconsistent},
    {"echo with a trailing space", keep, reply_set("currentVersion", json_text("1.2.0 ")), Expect::Inconsistent},
    {"echo with a leading letter", keep, reply_set("currentVersion", json_text("v1.2.0")), Expect::Inconsistent},
    {"channel Stable", keep, reply_set("channel", json_text("Stable")), Expect::Inconsistent},
    {"another product", keep, reply_set("product", json_text("veltrane-pro")), Expect::Inconsistent},
    // The release file record.
    {"record of another version", download_set("version", json_text("1.2.4")), keep_reply, Expect::Inconsistent},
    {"file name of another product", file_name_with("ostrel-1.2.3-"), keep_reply, Expect::Inconsistent},
    {"file name of another version", file_name_with("veltrane-1.2.4-"), keep_reply, Expect::Inconsistent},
    {"file name in another case", file_name_with("Veltrane-1.2.3-"), keep_reply, Expect::Inconsistent},
    {"file name with another suffix",
     [](Members& d, std::uint8_t row) { set_member(d, "fileName", json_text(release_file_name((row + 1) % 3))); },
     keep_reply, Expect::Inconsistent},
    {"url with a trailing slash", url_from([](std::uint8_t row) { return downloads_url(row) + "/"; }), keep_reply,
     Expect::Inconsistent},
    {"url host in another case",
     url_from([](std::uint8_t row) { return "https://Downloads.ostrelsoftware.com/downloads/veltrane/" + release_file_name(row); }),
     keep_reply, Expect::Inconsistent},
    {"url with a query", url_from([](std::uint8_t row) { return downloads_url(row) + "?x=1"; }), keep_reply,
     Expect::Inconsistent},
    {"url with a port",
     url_from([](std::uint8_t row) { return "https://downloads.ostrelsoftware.com:443/downloads/veltrane/" + release_file_name(row); }),
     keep_reply, Expect::Inconsistent},
    {"url over http",
     url_from([](std::uint8_t row) { return "http://downloads.ostrelsoftware.com/downloads/veltrane/" + release_file_name(row); }),
     keep_reply, Expect::Inconsistent},
    {"another platform", download_set("platform", json_text("freebsd-x64")), keep_reply, Expect::Inconsistent},
    {"another kind", download_set("kind", json_text("zip")), keep_reply, Expect::Inconsistent},
    {"another arch", download_set("arch", json_text("arm64")), keep_reply, Expect::Inconsistent},
    {"size 0", download_set("size", "0"), keep_reply, Expect::Inconsistent},
    {"size 1", download_set("size", "1"), keep_reply, Expect::Update},
    {"size 4 GiB", download_set("size", "4294967296"), keep_reply, Expect::Update},
    {"size 4 GiB and a byte", download_set("size", "4294967297"), keep_reply, Expect::Inconsistent},
    {"digest of 63 characters", download_set("sha256", json_text(std::string(kDigest).substr(1))), keep_reply,
     Expect::Inconsistent},
    {"digest of 65 characters", download_set("sha256", json_text(std::string(kDigest) + "0")), keep_reply,
     Expect::Inconsistent},
    {"digest with upper-case letters", download_set("sha256", json_text(std::string(kDigest).replace(0, 6, "ABCDEF"))),
     keep_reply, Expect::Inconsistent},
    {"digest with a letter past f", download_set("sha256", json_text(std::string(kDigest).replace(0, 1, "g"))), keep_reply,
     Expect::Inconsistent},
};

// A record that passes comes back exactly as served; of the passing cases only the size differs.
CheckResult expected(Expect expect, const Members& download, std::uint8_t row) {
    if (expect == Expect::NoUpdate) return NoUpdate{};
    if (expect == Expect::Inconsistent) return CheckError{std::string(kInconsistentReleaseText)};
    Download served = good_download(row);
    // Reached only for cases that should pass, which matters because std::stoull throws on values
    // such as `"1000"` with its quotes or 18446744073709551616. Other keys are left out on
    // purpose: an unknown one like `notes` must not show up in the result.
    for (const auto& [key, raw] : download)
        if (key == "size") served.size = std::stoull(raw);
    return UpdateAvailable{served};
}

TEST(ValidateRelease, EveryCaseOnEveryRow) {
    for (std::uint8_t row = 0; row < kReleasePlatforms.size(); ++row) {
        for (const Case& c : kCases) {
            // Both lists are built afresh for each case, so that no change carries over to the
            // next one.
            Members download = download_members(good_download(row));
            c.change_download(download, row);
            // The record is turned into text only after its change, and the reply is changed last,
            // so change_reply can still replace or remove the finished download.
            Members reply = reply_members(object_json(download));
            c.change_reply(reply);
            const std::string body = object_json(reply);
            // The row is printed as an int because a std::uint8_t would be streamed as a
            // character.
            EXPECT_EQ(validate_release("veltrane", kRunningVersion, row, body), expected(c.expect, download, row))
                << c.name << " on row " << int(row) << "\n" << body;
        }
    }
}

// The one result that refusals in the tests below are compared with, whichever rule was broken.
const CheckResult kReleaseInconsistent = CheckError{std::string(kInconsistentReleaseText)};

TEST(ValidateRelease, LinuxRecordAsTheServiceWritesIt) {
    const std::string digest(kDigest);
    const std::string name = "veltrane-1.2.3-linux-x64.AppImage";
    // Row 0 accepts two addresses for the same file: the plain downloads path, and a repairs path
    // that holds the version and the digest as folders before the file name.
    for (const std::string& url : {"https://downloads.ostrelsoftware.com/downloads/veltrane/" + name,
                                  "https://downloads.ostrelsoftware.com/repairs/veltrane/1.2.3/" + digest + "/" + name}) {
        // Written out by hand, without the helpers that build the other bodies, so a wrong key
        // name in those helpers could not hide a wrong key name in the reader.
        const std::string body = R"({"product":"veltrane","currentVersion":"1.2.0","latestVersion":"1.2.3",)"
                                 R"("channel":"stable","updateAvailable":true,"download":{"version":"1.2.3",)"
                                 R"("fileName":")" + name + R"(","size":1,"sha256":")" + digest + R"(","url":")" +
                                 url + R"(","platform":"linux-x64","arch":"x86_64","kind":"appimage"}})";
        const Download record{"1.2.3", name, 1, digest, url, "linux-x64", "x86_64", "appimage"};
        EXPECT_EQ(validate_release("veltrane", "1.2.0", 0, body), CheckResult(UpdateAvailable{record})) << url;
    }
}

TEST(ValidateRelease, RepairsFormOnlyOnTheLinuxRow) {
    for (std::uint8_t row = 0; row < kReleasePlatforms.size(); ++row) {
        Download record = good_download(row);
        record.url = repairs_url(row);
        const std::string body = object_json(reply_members(object_json(download_members(record))));
        // The record is otherwise good on each row, so the form of the address alone decides
        // between acceptance and refusal.
        const CheckResult want = row == kLinuxReleaseRow ? CheckResult(UpdateAvailable{record}) : kReleaseInconsistent;
        EXPECT_EQ(validate_release("veltrane", kRunningVersion, row, body), want) << int(row);
    }
}

TEST(ValidateRelease, ArrayFormsOfSixAndEightValues) {
    const Download d = good_download(1);
    // Values in an array are matched by position: version, file name, size, digest, URL, platform,
    // arch and kind. The size is spelled out here and must equal the one in good_download(1).
    const std::string record = R"(["1.2.3",")" + d.file_name + R"(",48000000,")" + d.sha256 + R"(",")" + d.url +
                               R"(","windows-x64","x86_64","nsis"])";
    const std::string head = R"(["veltrane","1.2.0","1.2.3","stable",true)";
    EXPECT_EQ(validate_release("veltrane", "1.2.0", 1, head + "," + record + "]"), CheckResult(UpdateAvailable{d}));
    // Mixed: the reply an object, the record an array.
    EXPECT_EQ(validate_release("veltrane", "1.2.0", 1, object_json(reply_members(record))), CheckResult(UpdateAvailable{d}));
    // `head` says that an update is available, but the array ends before the download.
    EXPECT_EQ(validate_release("veltrane", "1.2.0", 1, head + "]"), kReleaseInconsistent);  // five values
    // A seventh value is refused even though it is null, whereas an unknown key in the object form
    // is skipped.
    EXPECT_EQ(validate_release("veltrane", "1.2.0", 1, head + "," + record + ",null]"), kReleaseInconsistent);
    // Cuts from the last comma, which drops "nsis" and the closing bracket, then closes the array
    // again with seven values.
    const std::string seven = record.substr(0, record.rfind(',')) + "]";
    EXPECT_EQ(validate_release("veltrane", "1.2.0", 1, head + "," + seven + "]"), kReleaseInconsistent);
}

TEST(ValidateRelease, ExactlyOneValueInTheBody) {
    const std::string reply = good_reply(0);
    EXPECT_EQ(validate_release("veltrane", kRunningVersion, 0, " \r\n\t" + reply + " \n"),
              CheckResult(UpdateAvailable{good_download(0)}));
    // Covers text after a complete value, no value at all, a value of the wrong type, and a reply
    // cut off before its closing brace.
    for (const std::string& body : {reply + "x", reply + reply, reply + ",", std::string(), std::string(" "),
                                   std::string("null"), reply.substr(0, reply.size() - 1)})
        EXPECT_EQ(validate_release("veltrane", kRunningVersion, 0, body), kReleaseInconsistent) << body;
}

TEST(ValidateRelease, ProductIdOutsideLowerCaseDigitsAndHyphenFailsEveryCheck) {
    for (const char* id : {"Veltrane", "vel_trane", "", "vel/trane", "vel trane"}) {
        Members reply = reply_members(object_json(download_members(good_download(0))));
        // The reply names the same id as the argument, so the two agree and a mismatch between
        // them cannot be the cause of the refusal.
        set_member(reply, "product", json_text(id));
        EXPECT_EQ(validate_release(id, kRunningVersion, 0, object_json(reply)), kReleaseInconsistent) << id;
        // The offered form still carries a record made for veltrane, which could be refused for
        // its file name alone. With nothing offered there is no file name or URL to compare, which
        // leaves the id itself as the reason.
        Members withheld = reply;
        set_member(withheld, "updateAvailable", "false");
        set_member(withheld, "download", "null");
        EXPECT_EQ(validate_release(id, kRunningVersion, 0, object_json(withheld)), kReleaseInconsistent) << id;
    }
}

TEST(ValidateRelease, RunningVersionThatIsNoVersionFails) {
    Members reply = reply_members("null");
    // With a null download and nothing offered, this reply would give NoUpdate for a proper
    // running version, as the withheld cases in the table show.
    set_member(reply, "updateAvailable", "false");
    for (const char* running : {"1.2", "01.2.0", "1.2.0 ", ""}) {
        // The echo repeats the bad version exactly, so the refusal comes from its form: two parts
        // only, a leading zero, a trailing space, or no text.
        set_member(reply, "currentVersion", json_text(running));
        EXPECT_EQ(validate_release("veltrane", running, 0, object_json(reply)), kReleaseInconsistent) << running;
    }
}

}  // namespace
}  // namespace veltrane::update
