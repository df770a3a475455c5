// The preset name sheet: the error line computed from the frame's library, and what each answer queues or
// clears, driven through the kit's sheets by scripted keys and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/studio_state.h"
#include "app/state/library_key.h"
#include "app/testing/studio_fakes.h"
#include "app/text/app_catalog.h"
#include "app/views/preferences/preset_name_sheet.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {
namespace {

using ui_kit::language::English;
using ui_kit::language::German;

// Different seeds give entries that differ in both id and revision, so their keys can be told
// apart. Seed 1 fills the id with 1 and the revision with 101.
LibraryEntry entry(std::string name, uint8_t seed) {
    LibraryEntry e;
    e.name = std::move(name);
    e.id.bytes.fill(seed);
    // `seed + 100` is computed as `int`, hence the cast back; seeds above 155 would wrap.
    e.revision.bytes.fill(static_cast<uint8_t>(seed + 100));
    return e;
}

// The tests refer to these by index: 0 is "Warm", 1 is "Bright Air".
const std::vector<LibraryEntry> kLibrary = {entry("Warm", 1), entry("Bright Air", 2)};

TEST(PresetNameSheet, ErrorLineFollowsTheNameCheck) {
    const LibraryKey warm = library_key(kLibrary[0]);
    const LibraryKey bright = library_key(kLibrary[1]);
    struct Case {
        std::string name;
        uint8_t mode;
        LibraryKey key;
        std::optional<std::string_view> error;
    };
    // A rename skips the entry whose key it is given: "Warm" passes under its own key, but "WARM"
    // under Bright Air's key collides. Surrounding spaces are trimmed before the comparison. A
    // blank name yields no error line, while a control character or a length of 57 does.
    const Case cases[] = {
        {"warm", PendingPresetOperation::SaveNew, {}, "Name already in use"},  // the check folds case
        {"WARM", PendingPresetOperation::Rename, bright, "Name already in use"},
        {"Warm", PendingPresetOperation::Rename, warm, std::nullopt},  // renamed to its own name
        {"  Warm  ", PendingPresetOperation::Rename, warm, std::nullopt},
        {"  Warm  ", PendingPresetOperation::SaveNew, {}, "Name already in use"},
        {"Night Drive", PendingPresetOperation::SaveNew, {}, std::nullopt},
        {" \t\u00A0 ", PendingPresetOperation::SaveNew, {}, std::nullopt},  // white space only
        {"Bad\x01name", PendingPresetOperation::SaveNew, {}, "Choose a different name"},
        {std::string(57, 'a'), PendingPresetOperation::SaveNew, {}, "Choose a different name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preset_name_error(kLibrary, c.name, c.mode, c.key, English), c.error) << c.name;
    // The English sentence is the lookup text for the catalogue, so the expected German line comes
    // from the same translation the sheet should use.
    EXPECT_EQ(preset_name_error(kLibrary, "warm", 0, {}, German), translate_app_text(German, "Name already in use"));
}

// The sheet over the fake library, frame after frame.
struct PresetSheetRig : ui_kit::testing::SheetScreen {
    // View, page and actions live as long as the rig. What the sheet changes in one frame is its
    // input in the next, and `actions` gathers everything queued since construction.
    StudioView view = testing::fake_studio_view(English);
    PageState page;
    UiActions actions;

    // `concerned` is the preset the operation is about; null leaves key and name at their
    // defaults, as for saving a new one. The pointer is read here and not kept.
    explicit PresetSheetRig(uint8_t mode, const LibraryEntry* concerned = nullptr) {
        // The name check reads the view's library, so the fake's own list has to be replaced
        // before the first frame.
        view.library = kLibrary;
        page.preset_sheet_mode = mode;
        if (concerned) {
            page.preset_sheet_key = library_key(*concerned);
            page.preset_sheet_name = concerned->name;
        }
    }
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(theme, ctx, false);
            ui_kit::set_active_language(ctx, view.language);
            show_preset_name_sheet(ctx, view, page, actions);
        });
    }
    // Puts 0.4 on the harness clock between two frames, so the sheet is past its first moments
    // before a test reads its text or sends keys.
    void settle() {
        show();
        harness.advance(0.4);
        show();
    }
};

TEST(PresetNameSheet, NameEntryShowsItsErrorCapsTheNameAndCancelEmptiesIt) {
    PresetSheetRig rig(PendingPresetOperation::SaveNew);
    rig.settle();
    EXPECT_TRUE(rig.shows("Save preset"));
    // No click comes first: the name field takes typed text as soon as the sheet has settled. The
    // error is looked for one frame later.
    rig.show({toolkit::TextEvent{"WARM"}});
    rig.show();
    EXPECT_TRUE(rig.shows("Name already in use"));

    // 60 characters exceed the cap whatever the field held before, so the stored name ends at
    // exactly 56, the longest the name check can still be given by typing.
    rig.show({toolkit::TextEvent{std::string(60, 'x')}});
    EXPECT_EQ(rig.page.preset_sheet_name.size(), 56u) << "a 57th character cannot be typed";

    rig.show({toolkit::testing::press(toolkit::Key::Escape)});
    rig.show();
    // Cancelling is written straight into the page state, with no action for the frame's list.
    EXPECT_EQ(rig.page.preset_sheet_mode, PendingPresetOperation::None);
    EXPECT_TRUE(rig.page.preset_sheet_name.empty());
    EXPECT_TRUE(rig.actions.empty());
}

TEST(PresetNameSheet, ConfirmationsQueueTheRequestAndLeaveTheListAlone) {
    struct Case {
        uint8_t mode;
        std::string message;
    };
    const Case cases[] = {
        {PendingPresetOperation::Delete, "Remove this preset from your library?"},
        {PendingPresetOperation::Overwrite, "Replace this preset with the current sound?"},
    };
    for (const Case& c : cases) {
        PresetSheetRig rig(c.mode, &kLibrary[1]);
        rig.settle();
        EXPECT_TRUE(rig.shows(c.message));
        EXPECT_TRUE(rig.shows("Bright Air"));
        // Enter accepts the confirmation. The further frame after it would reveal a second
        // request, because the rig does not clear `actions`.
        rig.show({toolkit::testing::press(toolkit::Key::Enter)});
        rig.show();
        // Asserted before indexing, since `actions[0]` on an empty list is undefined.
        ASSERT_EQ(rig.actions.size(), 1u) << c.message;
        EXPECT_EQ(rig.actions[0], UiAction(ui_action::CommitPresetSheet{c.mode, library_key(kLibrary[1])}));
        // The sheet just queues the request with the operation and the preset's key; the list it
        // was shown stays at two entries.
        EXPECT_EQ(rig.view.library.size(), 2u);
    }
}

}  // namespace
}  // namespace veltrane
