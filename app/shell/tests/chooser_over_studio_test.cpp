// The program's own file chooser over the real studio page, met as a person meets it after the Export
// sheet: the keyboard starts in its name field, the studio's shortcuts stay quiet behind it whether the field
// has the keyboard or not, Return saves rather than cancels, and the pointer moving over it changes nothing
// beneath.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/page/studio_page.h"
#include "app/shell/picker/chooser_backend.h"
#include "app/shell/picker/file_dialog_host.h"
#include "app/shell/studio_app.h"
#include "app/shell/studio_frame.h"
#include "app/shell/studio_view_build.h"
#include "app/shell/tests/io_worker_double.h"
#include "app/shell/ui_actions.h"
#include "app/state/studio_palette.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using toolkit::Key;
using toolkit::Vec2;
namespace tt = toolkit::testing;

constexpr Vec2 kStudioWindow{1180, 760};

// The studio's frame as the program draws it, with the actions the page pushed kept for the test: the
// Export sheet's button opens the dialog through the action the program runs.
struct StudioWithChooser {
    StudioWithChooser() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        harness.base_input().screen_rect = {{0, 0}, kStudioWindow};
        harness.run([&](toolkit::Context& ctx) { app = default_app_state(ctx, false); });
        StudioState& state = app->state();
        worker.emplace(state.playback.worker);
        set_file_dialog_backend(state.dialogs, chooser_backend());
        state.page.welcome_open = false;
        LoadedAudio source{(folder / "take.wav").string(), "take.wav",
                           track_from_interleaved(48'000, std::vector<float>(2 * 48'000, 0.1f)).value(), TrackAnalysis{}};
        source.analysis->loudest_passage = Passage{0.5f, 0.75f, -9.0f};
        state.files.source = std::move(source);
        state.playback.track = state.files.source->track;
        state.selection = Passage{0.1f, 0.2f, -12.0f};
    }
    ~StudioWithChooser() { fs::remove_all(folder); }

    StudioState& state() { return app->state(); }

    UiActions frame(std::vector<toolkit::Event> events = {}) {
        UiActions pushed;
        last = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, kStudioWindow}));
            ui_kit::refresh_theme(build_studio_palette(true), root);
            const StudioView view = build_studio_view(state(), studio_language(ctx), std::nullopt);
            pushed = draw_studio_page(root, view, state().page, state().files.failure);
            show_file_chooser(state().dialogs, ctx);
        });
        return pushed;
    }
    void settle() {
        for (int i = 0; i < 30; ++i) ASSERT_EQ(frame(), UiActions{}) << "settling";
    }
    const toolkit::AccessNode* node(std::string_view label, std::optional<toolkit::AccessRole> role = {}) const {
        for (const toolkit::AccessNode& node : last.access.nodes)
            if (node.label == label && (!role || node.role == *role) && last.response(node.id)) return &node;
        return nullptr;
    }
    Vec2 centre_of(std::string_view label) const {
        const toolkit::AccessNode* found = node(label);
        EXPECT_NE(found, nullptr) << label;
        if (found == nullptr) return {};
        const toolkit::Rect rect = last.response(found->id)->rect;
        return (rect.min + rect.max) * 0.5f;
    }
    std::optional<toolkit::WidgetId> focused() { return toolkit::last_ui_state(harness.context())->focus.focused; }
    std::optional<toolkit::WidgetId> name_field() const {
        const toolkit::AccessNode* field = node("File name", toolkit::AccessRole::TextInput);
        return field ? std::optional(field->id) : std::nullopt;
    }

    // The Export sheet, its 16-bit button, then the chooser that follows it.
    void export_through_the_chooser() {
        state().page.export_open = true;
        settle();
        const UiActions pushed = frame(tt::click(centre_of("16-bit")));
        ASSERT_EQ(pushed, (UiActions{ui_action::OpenDialog{DialogKind::ExportWav16}}));
        run_ui_action(state(), harness.context(), pushed.front());
        ASSERT_TRUE(state().dialogs.pending());
        settle();
    }

    fs::path folder = fs::path(::testing::TempDir()) / ("veltrane-chooser-studio-" + std::to_string(::getpid()));
    tt::Harness harness;
    std::unique_ptr<StudioApp> app;
    std::optional<test::IoWorkerDouble> worker;
    tt::FrameResult last;
};

// A key as a keyboard delivers it: the press, then the text it types.
std::vector<toolkit::Event> typed_key(Key key, std::string text, toolkit::Modifiers modifiers = {}) {
    return {tt::press(key, modifiers), toolkit::TextEvent{std::move(text)}};
}

TEST(ChooserOverTheStudio, AfterTheExportSheetTheNameFieldHasTheKeysAndTheStudioHearsNone) {
    StudioWithChooser studio;
    studio.export_through_the_chooser();
    ASSERT_TRUE(studio.name_field());
    EXPECT_EQ(studio.focused(), studio.name_field()) << "the keyboard starts in the name field";
    (void)studio.worker->sent();

    struct Typed {
        Key key;
        const char* text;
        toolkit::Modifiers modifiers;
    };
    const Typed keys[] = {{Key::Num2, "2", {}}, {Key::Num3, "3", {}}, {Key::B, "b", {}},
                          {Key::B, "B", toolkit::Modifiers::with_shift()}, {Key::M, "m", {}}};
    for (const bool field_focused : {true, false}) {
        SCOPED_TRACE(field_focused ? "in the name field" : "after the name field lost the keyboard");
        if (!field_focused) {
            // A click on the footer's empty left end, inside the dialog, takes the keyboard from the field.
            const Vec2 cancel = studio.centre_of("Cancel");
            studio.frame(tt::click({cancel.x - 200.0f, cancel.y}));
            studio.frame();
            EXPECT_NE(studio.focused(), studio.name_field());
        }
        for (const Typed& key : keys) {
            EXPECT_EQ(studio.frame(typed_key(key.key, key.text, key.modifiers)), UiActions{}) << key.text;
            EXPECT_EQ(studio.frame(), UiActions{}) << key.text;
        }
    }
    EXPECT_TRUE(studio.worker->sent().empty()) << "nothing played behind the dialog";
    EXPECT_EQ(studio.frame({tt::press(Key::Enter)}), UiActions{});
    const std::optional<FinishedDialog> finished = poll_file_dialog(studio.state().dialogs);
    ASSERT_TRUE(finished) << "Return ends the dialog";
    EXPECT_EQ(finished->kind, DialogKind::ExportWav16);
    ASSERT_EQ(finished->outcome.kind, DialogOutcome::Chosen) << "Return saves, it does not cancel";
    EXPECT_EQ(fs::path(finished->outcome.path).parent_path(), studio.folder) << "in the folder of the current track";
    EXPECT_NE(finished->outcome.path.find("take - Veltrane"), std::string::npos) << "the default name, typed into";
}

// What the page's own layers drew: each layer's shape count and the texts. A hover readout or highlight
// beneath the dialog changes it.
std::multiset<std::string> page_drawing(const tt::FrameResult& frame) {
    std::multiset<std::string> drawn;
    for (const toolkit::LayerShapes& layer : frame.shapes) {
        if (layer.layer.order == toolkit::LayerOrder::Foreground || layer.layer.order == toolkit::LayerOrder::Tooltip)
            continue;
        drawn.insert(std::to_string(layer.layer.id.value()) + ": " + std::to_string(layer.shapes.size()));
        for (const toolkit::ClippedShape& shape : layer.shapes)
            if (const auto* text = std::get_if<toolkit::TextShape>(&shape.shape)) drawn.insert(text->galley->job.text);
    }
    return drawn;
}

TEST(ChooserOverTheStudio, ThePointerMovingOverTheDialogChangesNothingBeneath) {
    StudioWithChooser studio;
    // How many pointer positions across the window change what the page drew.
    const auto positions_changing_the_page = [&] {
        studio.frame({toolkit::PointerGoneEvent{}});
        studio.frame();
        const std::multiset<std::string> still = page_drawing(studio.last);
        int changed = 0;
        for (float y = 100.0f; y < kStudioWindow.y - 40.0f; y += 60.0f) {
            for (float x = 20.0f; x < kStudioWindow.x; x += 90.0f) {
                studio.frame({tt::move_to({x, y})});
                changed += page_drawing(studio.last) != still;
            }
        }
        return changed;
    };
    EXPECT_GT(positions_changing_the_page(), 0) << "without a dialog the page answers the pointer";
    studio.export_through_the_chooser();
    EXPECT_EQ(positions_changing_the_page(), 0) << "the dialog holds the pointer as every sheet does";
}

}  // namespace
}  // namespace veltrane
