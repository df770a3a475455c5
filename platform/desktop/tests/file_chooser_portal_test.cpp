// The desktop portal's file chooser, against a stand-in portal on a private session bus: what the call
// carries, how each answer ends the dialog exactly once, which answers count for nothing, a portal that
// leaves mid-dialog, one the bus starts on demand, and when there is no portal to ask.

#include "platform/desktop/file_chooser_portal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/desktop/tests/fake_file_chooser_portal.h"
#include "platform/desktop/tests/private_session_bus.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;

// Every answer a dialog gives, in order.
struct Answers {
    // Called from the dialog's callback while the test's thread may be waiting in settle(), hence
    // the lock and the notification.
    void add(PortalAnswer answer) {
        std::lock_guard lock(mutex);
        list.push_back(std::move(answer));
        arrived.notify_all();
    }
    // Waits for the first answer, then a moment longer for any second one.
    std::vector<PortalAnswer> settle() {
        // Returns a copy of what has arrived. With no answer the list is empty after a little over
        // 10 s, so callers check its size before they use an element.
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, 10s, [&] { return !list.empty(); });
        // A second answer ends this wait early; with a single one it runs its full 200 ms. That is
        // the price of each settle() and what lets a size of 1 mean "exactly once".
        arrived.wait_for(lock, 200ms, [&] { return list.size() > 1; });
        return list;
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<PortalAnswer> list;
};

// Fills every field a save can use, so a test changes or clears just the one it is about.
PortalFileRequest save_request() {
    PortalFileRequest request;
    request.parent_window = "x11:3a0000c";
    request.title = "Exportieren";
    request.save = true;
    request.filter_label = "Exportieren";
    request.extensions = {"m4a", "wav"};
    request.current_name = "take - Veltrane.wav";
    request.current_folder = "/music/Album takes";
    request.current_file = "/music/Album takes/take - Veltrane.wav";
    return request;
}

// In a glob each letter turns into a bracket with both cases, while digits, "_" and "-" stay as
// they are, so "m4a" matches "M4A" too.
TEST(FileChooserPortal, GlobsAndFileUris) {
    EXPECT_EQ(extension_glob("wav"), "*.[wW][aA][vV]");
    EXPECT_EQ(extension_glob("m4a"), "*.[mM]4[aA]");
    EXPECT_EQ(extension_glob("vt_project-2"), "*.[vV][tT]_[pP][rR][oO][jJ][eE][cC][tT]-2");
    // Accepted are an empty host and "localhost", with escapes decoded to bytes: "%C3%A9" becomes
    // the two bytes C3 A9. Refused are another host, another scheme, a URI without the "//" part,
    // an escaped NUL, which would cut the path short, a cut-off or non-hexadecimal escape, a
    // query, a fragment and an empty string.
    const struct {
        const char* uri;
        const char* path;  // empty: refused
    } rows[] = {
        {"file:///music/take.wav", "/music/take.wav"},
        {"file:///music/My%20take%C3%A9.wav", "/music/My take\xC3\xA9.wav"},
        {"file://localhost/music/a.wav", "/music/a.wav"},
        {"file://server/music/a.wav", ""},
        {"https://example.com/a.wav", ""},
        {"file:music/a.wav", ""},
        {"file:///music/a%00.wav", ""},
        {"file:///music/a%2.wav", ""},
        {"file:///music/a%zz.wav", ""},
        {"file:///music/a.wav?x=1", ""},
        {"file:///music/a.wav#part", ""},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(local_path_of_file_uri(row.uri), row.path) << row.uri;
}

// A path as the portal reads it: its bytes and a terminating NUL.
std::string nul_terminated(std::string_view path) { return std::string(path) + '\0'; }

// Response code 1 just ends each dialog quickly; what is checked is the call the portal recorded.
TEST(FileChooserPortal, TheCallCarriesParentTitleTokenFilterNameAndWhereToStart) {
    test::PrivateSessionBus bus;
    test::FakeFileChooserPortal portal({.response = 1});
    Answers answers;
    {
        // The callback holds `answers` by reference, so `answers` is declared first and outlives
        // the dialog.
        PortalFileDialog dialog(save_request(), [&](PortalAnswer answer) { answers.add(std::move(answer)); });
        ASSERT_EQ(answers.settle().size(), 1u);
    }
    const std::vector<test::PortalCall> calls = portal.calls();
    ASSERT_EQ(calls.size(), 1u);
    const test::PortalCall& call = calls[0];
    EXPECT_EQ(call.method, "SaveFile");
    EXPECT_EQ(call.parent_window, "x11:3a0000c");
    EXPECT_EQ(call.title, "Exportieren");
    EXPECT_FALSE(call.handle_token.empty());
    EXPECT_TRUE(call.modal);
    EXPECT_EQ(call.current_name, "take - Veltrane.wav");
    EXPECT_EQ(call.filter_label, "Exportieren");
    // The patterns follow the order of `extensions`, m4a before wav, each sent as kind 0, a glob.
    EXPECT_EQ(call.patterns, (std::vector<std::pair<uint32_t, std::string>>{{0, "*.[mM]4[aA]"}, {0, "*.[wW][aA][vV]"}}));
    EXPECT_EQ(call.current_folder, nul_terminated("/music/Album takes"));
    EXPECT_EQ(call.current_file, nul_terminated("/music/Album takes/take - Veltrane.wav"));

    // `open` keeps its name and file, so their absence from the call comes from the mode and not
    // from empty fields. The other two requests are saves with the file cleared, then with both
    // file and folder cleared.
    PortalFileRequest open = save_request();
    open.save = false;
    PortalFileRequest new_name = save_request();
    new_name.current_file.clear();
    PortalFileRequest nowhere = save_request();
    nowhere.current_folder.clear();
    nowhere.current_file.clear();
    for (const PortalFileRequest& request : {open, new_name, nowhere}) {
        Answers each;
        PortalFileDialog dialog(request, [&](PortalAnswer answer) { each.add(std::move(answer)); });
        ASSERT_EQ(each.settle().size(), 1u);
    }
    const std::vector<test::PortalCall> later = portal.calls();
    // The same portal has served all dialogs: index 0 is the first save, and 1 to 3 are the
    // variants in the order of the loop.
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later[1].method, "OpenFile");
    EXPECT_FALSE(later[1].current_name) << "no name to propose when opening";
    EXPECT_EQ(later[1].current_folder, nul_terminated("/music/Album takes")) << "opening starts there too";
    EXPECT_FALSE(later[1].current_file) << "only a save names a file";
    EXPECT_EQ(later[2].current_name, "take - Veltrane.wav");
    EXPECT_EQ(later[2].current_folder, nul_terminated("/music/Album takes"));
    EXPECT_FALSE(later[2].current_file) << "a new name goes by name and folder";
    EXPECT_FALSE(later[3].current_folder) << "no folder known: the portal chooses";
    EXPECT_FALSE(later[3].current_file);
}

// Codes 1 and 2 both count as cancelled, and an unknown code as a failure. Code 0 counts as chosen
// only with a usable file URI, and of several URIs the first is taken.
TEST(FileChooserPortal, EachAnswerEndsTheDialogExactlyOnce) {
    const struct {
        const char* name;
        test::PortalScript script;
        bool drop_bus;
        PortalAnswer::Kind kind;
        const char* path;
    } rows[] = {
        {"chosen", {.response = 0, .uris = {"file:///music/My%20take.wav", "file:///music/other.wav"}}, false,
         PortalAnswer::Chosen, "/music/My take.wav"},
        {"cancelled", {.response = 1}, false, PortalAnswer::Cancelled, ""},
        {"ended otherwise (Escape, window closed)", {.response = 2}, false, PortalAnswer::Cancelled, ""},
        {"an unknown code", {.response = 7}, false, PortalAnswer::Failed, ""},
        {"not a file URI", {.response = 0, .uris = {"https://example.com/a.wav"}}, false, PortalAnswer::Failed, ""},
        {"chosen without a URI", {.response = 0}, false, PortalAnswer::Failed, ""},
        {"a forged answer first", {.response = 1, .forged_first = true}, false, PortalAnswer::Cancelled, ""},
        {"the bus drops", {}, true, PortalAnswer::Failed, ""},
        {"the portal leaves mid-dialog", {.vanish = true}, false, PortalAnswer::Failed, ""},
    };
    // Each row gets its own bus and portal, because some rows stop the bus or make the portal
    // leave. Declared in this order, the dialog goes first, then the portal, and the bus last.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::PrivateSessionBus bus;
        std::optional<test::FakeFileChooserPortal> portal(std::in_place, row.script);
        Answers answers;
        PortalFileDialog dialog(save_request(), [&](PortalAnswer answer) { answers.add(std::move(answer)); });
        if (row.drop_bus) {
            // Waits up to 5 s (500 × 10 ms) for the portal to record the call, so the bus drops
            // while the dialog is open and not before it was asked for. This row's script never
            // answers, which leaves the drop as the one thing that can end the dialog.
            for (int i = 0; i < 500 && portal->calls().empty(); ++i) std::this_thread::sleep_for(10ms);
            bus.stop();
        }
        const std::vector<PortalAnswer> got = answers.settle();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, row.kind);
        EXPECT_EQ(got[0].path, row.path);
        // A cause must be present for a failure and absent for every other kind in the table; the
        // comparison checks both directions.
        EXPECT_EQ(got[0].cause.empty(), row.kind != PortalAnswer::Failed) << got[0].cause;
    }
}

// The empty script never answers, so any entry in the list would have come from dropping the
// dialog.
TEST(FileChooserPortal, DroppedWhileOpenItNeverAnswers) {
    test::PrivateSessionBus bus;
    test::FakeFileChooserPortal portal({});
    Answers answers;
    {
        PortalFileDialog dialog(save_request(), [&](PortalAnswer answer) { answers.add(std::move(answer)); });
        // Dropping the dialog before its call has arrived would not test an open one, so this
        // waits for the call and the next line insists on exactly one.
        for (int i = 0; i < 500 && portal.calls().empty(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_EQ(portal.calls().size(), 1u);
    }
    // Reads the list directly, because settle() would spend its full 10 s waiting for an answer
    // that must not come.
    std::lock_guard lock(answers.mutex);
    EXPECT_TRUE(answers.list.empty());
}

// The kind of the first answer of a save dialog on the current session bus.
PortalAnswer answer_now() {
    Answers answers;
    PortalFileDialog dialog(save_request(), [&](PortalAnswer answer) { answers.add(std::move(answer)); });
    const std::vector<PortalAnswer> got = answers.settle();
    // A dialog that stays silent through settle() is reported as failed with "no answer", so it
    // cannot pass for an unavailable portal in the tests below.
    return got.empty() ? PortalAnswer{PortalAnswer::Failed, {}, "no answer"} : got[0];
}

TEST(FileChooserPortal, UnavailableWithoutAPortalOfferingFileChooser) {
    test::PrivateSessionBus bus;
    {
        // A bus address nobody listens on; the private bus restores its own on the way out.
        test::PrivateSessionBus unused;
        // Stopping ends the daemon but leaves the environment variable naming its socket until
        // `unused` is destroyed, so the dialog finds an address with no listener.
        unused.stop();
        EXPECT_EQ(answer_now().kind, PortalAnswer::Unavailable) << "no session bus";
    }
    // `bus` was built without services, so it has nothing to start for the portal's name.
    EXPECT_EQ(answer_now().kind, PortalAnswer::Unavailable) << "nobody owns or can start the portal's name";
    {
        test::FakeFileChooserPortal without_chooser({.response = 1, .offer_chooser = false});
        EXPECT_EQ(answer_now().kind, PortalAnswer::Unavailable) << "no FileChooser";
    }
    {
        // The name is owned and the call is delivered, so only the dialog's own time limit can end
        // it. That limit has to stay under the 10 s of settle(), or the kind would be Failed.
        test::FakeFileChooserPortal frozen({.frozen = true});
        const PortalAnswer silent = answer_now();
        EXPECT_EQ(silent.kind, PortalAnswer::Unavailable) << "a portal that never answers, once its time is up";
        EXPECT_FALSE(silent.cause.empty());
    }
    // The same bus with a working portal gives an ordinary answer, so the results above came from
    // the portals and not from the bus.
    test::FakeFileChooserPortal portal({.response = 1});
    EXPECT_EQ(answer_now().kind, PortalAnswer::Cancelled);
}

TEST(FileChooserPortal, APortalThatLeftIsNotWaitedForByTheNextDialog) {
    test::PrivateSessionBus bus;
    {
        test::FakeFileChooserPortal vanishing({.vanish = true});
        const PortalAnswer first = answer_now();
        EXPECT_EQ(first.kind, PortalAnswer::Failed);
        EXPECT_NE(first.cause.find("left the session bus"), std::string::npos) << first.cause;
        EXPECT_EQ(answer_now().kind, PortalAnswer::Unavailable) << "the next dialog falls back";
    }
    // Can take the name because the earlier connection is closed, and shows that one failed dialog
    // does not rule out the portal for later ones.
    test::FakeFileChooserPortal successor({.response = 0, .uris = {"file:///music/b.wav"}});
    EXPECT_EQ(answer_now().path, "/music/b.wav") << "a portal that came back is used again";
}

TEST(FileChooserPortal, APortalTheBusStartsOnDemandIsUsed) {
    test::PrivateSessionBus bus({{"org.freedesktop.portal.Desktop",
                                  std::string(VELTRANE_FAKE_PORTAL_PROGRAM) + " 0 file:///music/started%20late.wav"}});
    const PortalAnswer answer = answer_now();
    EXPECT_EQ(answer.kind, PortalAnswer::Chosen) << answer.cause;
    EXPECT_EQ(answer.path, "/music/started late.wav");
}

}  // namespace
}  // namespace veltrane
