// The single-editor claim, the editor's open-edit flags and what the editor publishes to the processor.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/component/editor_claim.h"
#include "plugin/editor/session_publish.h"
#include "plugin/host/open_host_edits.h"
#include "plugin/tests/host/mock_component_handler.h"

namespace veltrane::plugin {
namespace {

using test_host::HandlerCall;

// Destroying a claim undoes what its editor left in the session: the slot byte, the listen word
// and the override return to idle, and the claim's share of the session is dropped. Keep the claim
// alive for as long as the editor is in use.
TEST(EditorClaim, OneClaimAtATime) {
    auto session = std::make_shared<PluginSession>();
    std::optional<EditorClaim> first = claim_editor_slot(session);
    ASSERT_TRUE(first);
    EXPECT_EQ(session->editor_byte.load(), 1);
    EXPECT_EQ(session.use_count(), 2) << "the claim holds the session";
    EXPECT_FALSE(claim_editor_slot(session));

    // The editor switched to side listening and published an override.
    session->listen_word.store(5);
    session->audition_override.present.store(1);
    session->audition_override.generation.store(8);
    // Release withdraws the override only if the claim remembers having published one, so this
    // field is set along with the cell.
    first->published_override = default_patch();

    first.reset();
    EXPECT_EQ(session->editor_byte.load(), 0);
    EXPECT_EQ(session->listen_word.load(), 0u);
    EXPECT_EQ(session->audition_override.present.load(), 0);
    // Each change to the override moves the generation on by two, so the withdrawal takes 8 to 10.
    EXPECT_EQ(session->audition_override.generation.load(), 10u);
    EXPECT_EQ(session.use_count(), 1);

    std::optional<EditorClaim> second = claim_editor_slot(session);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->published_override);
}

// Moving a claim hands over the duty to release, so destroying the moved-from object must not free
// the slot. Releasing twice is harmless. With no published patch to withdraw, the generation stays
// at 4.
TEST(EditorClaim, WithoutAPublishedOverrideTheOverrideIsLeftAlone) {
    auto session = std::make_shared<PluginSession>();
    session->audition_override.generation.store(4);
    std::optional<EditorClaim> claim = claim_editor_slot(session);
    ASSERT_TRUE(claim);
    EditorClaim moved(std::move(*claim));
    claim.reset();  // a moved-from claim releases nothing
    EXPECT_EQ(session->editor_byte.load(), 1);
    release_editor_slot(moved);
    release_editor_slot(moved);
    EXPECT_EQ(session->editor_byte.load(), 0);
    EXPECT_EQ(session->audition_override.generation.load(), 4u);
}

TEST(OpenHostEdits, OneBeginAndOneEndPerGesture) {
    test_host::MockComponentHandler handler;
    auto link = create_host_link();
    ASSERT_EQ(store_component_handler(*link, &handler), vst3::kResultOk);
    HostEditSink sink(std::make_shared<PluginSession>(), link);
    sink.set_direct(true);

    Program program = default_program();
    OpenHostEdits edits;
    // The first notification for a parameter opens its gesture and sends the value; later ones
    // send only values until end_all_host_edits closes it. The host gets normalized values: Input
    // arrives as 0.5 by default and as 0.75 once it is set to 12.0.
    notify_host_edit(edits, sink, 1, program);
    set_program_value(program, ParamId::Input, 12.0f);
    notify_host_edit(edits, sink, 1, program);
    notify_host_edit(edits, sink, 39, program);
    end_all_host_edits(edits, sink);
    const std::vector<HandlerCall> gesture = {
        {HandlerCall::begin_edit, 1},   {HandlerCall::perform_edit, 1, 0.5},  {HandlerCall::perform_edit, 1, 0.75},
        {HandlerCall::begin_edit, 39},  {HandlerCall::perform_edit, 39, 0.0}, {HandlerCall::end_edit, 1},
        {HandlerCall::end_edit, 39},
    };
    EXPECT_EQ(handler.calls, gesture);

    end_all_host_edits(edits, sink);
    EXPECT_EQ(handler.calls.size(), gesture.size()) << "nothing is open any more";
    close_host_link(*link);
}

// The claim keeps the last published patch to compare against, so the generation runs 0, 2, still
// 2 for an equal patch, then 4 on withdrawal. The cell holds plain values, such as 4.5 for Drive,
// indexed by ParamId.
TEST(AuditionOverride, PublishesWholeValidPatchesOnlyWhenTheyChange) {
    auto session = std::make_shared<PluginSession>();
    std::optional<EditorClaim> claim = claim_editor_slot(session);
    ASSERT_TRUE(claim);
    AuditionOverrideCell& cell = session->audition_override;

    publish_audition_override(*claim, std::nullopt);
    EXPECT_EQ(cell.generation.load(), 0u) << "none while none is published";

    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Drive, 4.5f);
    set_patch_value(patch, ParamId::Bypass, 1.0f);
    publish_audition_override(*claim, patch);
    EXPECT_EQ(cell.generation.load(), 2u);
    EXPECT_EQ(cell.present.load(), 1);
    EXPECT_EQ(cell.values[static_cast<std::size_t>(ParamId::Drive)].load(), 4.5f);
    EXPECT_EQ(cell.values[static_cast<std::size_t>(ParamId::Bypass)].load(), 1.0f);
    publish_audition_override(*claim, patch);
    EXPECT_EQ(cell.generation.load(), 2u) << "the same Patch again";

    Patch broken = patch;
    // A single NaN rejects the patch as a whole; the 4.5 and 1.0 it still carries do not keep the
    // override present.
    broken.values[0] = NAN;
    publish_audition_override(*claim, broken);
    EXPECT_EQ(cell.present.load(), 0) << "an invalid Patch withdraws the override";
    EXPECT_EQ(cell.generation.load(), 4u);
    EXPECT_FALSE(claim->published_override);

    // Both arguments are packed into one word, so a reader gets the pair with a single load.
    publish_listen_state(*claim, 1, 2);
    EXPECT_EQ(session->listen_word.load(), 5u);
}

}  // namespace
}  // namespace veltrane::plugin
