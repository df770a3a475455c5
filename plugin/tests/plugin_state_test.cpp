// The plug-in state on a host's stream, through the built bundle: the golden state of a new instance, round
// trips through every state slot, the refusals that change nothing and the stream loops under misbehaving
// streams.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/mixbus/factory_presets.h"
#include "engine/documents/program_json.h"
#include "engine/json/json_writer.h"
#include "plugin/state/plugin_state.h"
#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/host/mock_stream.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

// A file that cannot be opened gives an empty string, not an error, so callers must check the
// size. Binary mode keeps line-ending translation from altering the bytes.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Writes the low byte first by shifting, so the result does not depend on the machine's byte
// order: 16385 is 0x4001 and becomes 01 40 00 00.
std::string length_word(std::size_t length) {
    std::string word(4, '\0');
    for (int i = 0; i < 4; ++i) word[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return word;
}

// The length counts the payload alone, without its own four bytes.
std::string with_length(std::string_view payload) { return length_word(payload.size()) + std::string(payload); }

// The envelope of `program` as the engine's JSON writer lays it out.
std::string envelope_text(const Program& program) {
    // Writes the Program without going through serialize_plugin_state, which refuses invalid ones,
    // so the refusal test can build payloads with a bad morph or marker. The member order and the
    // compact style matter, because the round-trip test compares this text with the plug-in's
    // output byte for byte.
    std::string text;
    JsonWriter out(text, JsonStyle::Compact);
    out.begin_object();
    out.key("product");
    out.string("veltrane");
    out.key("version");
    out.u64(1);
    out.key("data");
    write_program_json(out, program);
    out.end_object();
    return text;
}

// The Programs drawn here must pass validate_program, so values stay within 0 to 1 and a marker
// below kFactoryPresetCount.
Program random_program(std::mt19937& random) {
    std::uniform_real_distribution<float> position(0.0f, 1.0f);
    Program program;
    for (Scene& scene : program.scenes) {
        for (int id = 0; id < kParamCount; ++id)
            set_patch_value_normalized(scene.patch, static_cast<ParamId>(id), position(random));
        // Draws 0 to 79, and a draw at or above kFactoryPresetCount leaves the scene without a
        // marker. The marker is drawn apart from the patch, so a marked scene need not hold that
        // preset's values.
        const int preset = static_cast<int>(random() % 80);
        scene.preset = preset < kFactoryPresetCount ? std::optional<uint8_t>(preset) : std::nullopt;
    }
    program.selected = random() % 2 ? SceneSlot::B : SceneSlot::A;
    // The two ends get a third of the draws each, since the distribution excludes 1.0 and would
    // hardly ever give exactly 0.0.
    const int morph_kind = static_cast<int>(random() % 3);
    program.morph = morph_kind == 0 ? 0.0f : morph_kind == 1 ? 1.0f : position(random);
    return program;
}

class PluginStateTest : public LoadedPlugin {
protected:
    void SetUp() override {
        LoadedPlugin::SetUp();
        component_ = create<IComponent>(kIComponentIid);
        ASSERT_TRUE(component_);
        // Queried from the component, so both pointers lead to the same instance and what is set
        // through one can be read through the other. A failed assertion in SetUp makes GoogleTest
        // skip the test body, so the tests use both without checking.
        controller_ = query_interface<IEditController>(component_.get(), kIEditControllerIid);
        ASSERT_TRUE(controller_);
    }

    // Reads back through the controller's slot whichever slot did the setting. It uses EXPECT
    // because ASSERT returns without a value and does not compile in a function that returns a
    // string.
    std::string state() {
        MockStream stream;
        EXPECT_EQ(controller_->getState(&stream), kResultOk);
        return stream.bytes;
    }

    Ref<IComponent> component_;
    Ref<IEditController> controller_;
};

TEST_F(PluginStateTest, NewInstanceWritesTheGoldenState) {
    const std::string golden = read_file(std::filesystem::path(VELTRANE_SOURCE_DIR) / "plugin/tests/golden/default_state.bin");
    // Stops on a missing or cut-off golden file, which read_file would hand over as an empty or
    // short string.
    ASSERT_GT(golden.size(), 4u);
    MockStream stream;
    ASSERT_EQ(component_->getState(&stream), kResultOk);
    EXPECT_EQ(stream.bytes, golden);
    EXPECT_EQ(stream.bytes.substr(0, 4), length_word(stream.bytes.size() - 4));
    EXPECT_EQ(state(), golden) << "the controller's getState writes the same";
}

TEST_F(PluginStateTest, RandomProgramsRoundTripThroughEveryStateSlot) {
    // The fixed seed gives the same Programs in each run, so a failure can be repeated.
    std::mt19937 random(20261216);
    const std::function<tresult(IBStream*)> slots[] = {
        [&](IBStream* s) { return component_->setState(s); },
        [&](IBStream* s) { return controller_->setState(s); },
        [&](IBStream* s) { return controller_->setComponentState(s); },
    };
    for (int round = 0; round < 30; ++round) {
        const Program program = random_program(random);
        // Separates a fault in the generator from a refusal by the plug-in.
        ASSERT_TRUE(validate_program(program));
        const std::string bytes = with_length(envelope_text(program));
        for (const auto& set_state : slots) {
            // Each slot needs a stream of its own, because reading moves the position to the end.
            MockStream stream(bytes);
            ASSERT_EQ(set_state(&stream), kResultOk);
            EXPECT_EQ(stream.position, bytes.size());
            // Equal bytes mean that the floats survive being parsed and written again without any
            // drift in their text.
            EXPECT_EQ(state(), bytes);
        }
    }
}

TEST_F(PluginStateTest, RefusedStatesChangeNothing) {
    const std::string good = envelope_text(default_program());
    // The key text is 7 characters long, so the copy starts right after it. The count takes off 8,
    // the key and the envelope's closing brace, which leaves just the Program's own JSON. The
    // first match is the envelope's key, since only product and version come before it.
    const std::string data = good.substr(good.find("\"data\":") + 7, good.size() - good.find("\"data\":") - 8);
    Program morph_too_far = default_program();
    morph_too_far.morph = 1.0001f;
    Program marker_too_high = default_program();
    marker_too_high.scenes[0].preset = 72;

    // The records pass their size of 8 explicitly because they contain a zero byte, at which a
    // string built from the bare literal would end.
    const struct {
        const char* name;
        std::string payload;
    } payloads[] = {
        {"version 2", R"({"product":"veltrane","version":2,"data":)" + data + "}"},
        {"version 1.5", R"({"product":"veltrane","version":1.5,"data":)" + data + "}"},
        {"version 70000", R"({"product":"veltrane","version":70000,"data":)" + data + "}"},
        {"other product", R"({"product":"other","version":1,"data":)" + data + "}"},
        {"extra member", R"({"product":"veltrane","version":1,"comment":"x","data":)" + data + "}"},
        {"member twice", R"({"product":"veltrane","version":1,"version":1,"data":)" + data + "}"},
        {"missing member", R"({"product":"veltrane","data":)" + data + "}"},
        {"x after the object", good + "x"},
        {"array form", R"(["veltrane",1,)" + data + "]"},
        {"morph 1.0001", envelope_text(morph_too_far)},
        {"marker 72", envelope_text(marker_too_high)},
        {"record with a bad check byte", std::string("MXBS\x01\x00\x05\x05", 8)},
        {"record of index 72", std::string("MXBS\x01\x00\x48\xB7", 8)},
        {"record of version 2", std::string("MXBS\x02\x00\x05\xFA", 8)},
        {"empty", ""},
        {"not JSON", "veltrane"},
    };
    // Start from a state that differs from a new instance's, so a partial apply would show.
    std::mt19937 random(7);
    MockStream start(with_length(envelope_text(random_program(random))));
    ASSERT_EQ(component_->setState(&start), kResultOk);
    const std::string before = state();

    for (const auto& row : payloads) {
        SCOPED_TRACE(row.name);
        // The length word is right for each row, even 0 for the empty one, so the refusal comes
        // from the payload and not from the framing.
        MockStream stream(with_length(row.payload));
        EXPECT_EQ(component_->setState(&stream), kInvalidArgument);
        // Checked after each row, so the row that changed the state is the one named in the trace.
        EXPECT_EQ(state(), before);
    }
    EXPECT_EQ(component_->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(controller_->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(controller_->setComponentState(nullptr), kInvalidArgument);
    EXPECT_EQ(state(), before);
}

TEST_F(PluginStateTest, AcceptedPayloads) {
    const std::string good = envelope_text(default_program());
    std::string padded = good;
    // 16384 bytes is the largest payload accepted; the next test shows 16385 refused. The text
    // must be shorter than that, or resize would cut it instead of padding it.
    padded.resize(16384, ' ');
    padded[padded.size() - 2] = '\n';
    for (const std::string& payload : {padded, good + "\n", " \t\r\n" + good}) {
        MockStream stream(with_length(payload));
        EXPECT_EQ(component_->setState(&stream), kResultOk) << payload.size();
    }
}

TEST_F(PluginStateTest, OversizedLengthIsRefusedBeforeThePayloadIsAskedFor) {
    std::string oversized = length_word(16385);
    // The payload is really there in full, so the refusal cannot be put down to a stream that ends
    // early.
    oversized.append(16385, ' ');
    MockStream stream(oversized);
    EXPECT_EQ(component_->setState(&stream), kInvalidArgument);
    // One request, for the 4 bytes of the length word, shows that the limit is checked before any
    // payload is read.
    EXPECT_EQ(stream.asked, std::vector<int32>{4});
}

TEST_F(PluginStateTest, ProgramReferenceRecord) {
    MockStream stream(with_length(std::string("MXBS\x01\x00\x05\xFA", 8)));
    ASSERT_EQ(component_->setState(&stream), kResultOk);
    // Drops the length word, as parse_plugin_state takes the payload alone.
    const std::optional<Program> program = parse_plugin_state(state().substr(4));
    ASSERT_TRUE(program);
    // The record names one preset, 5, which fills scene A along with its marker. Scene B is
    // expected to be the default patch with the limiter off and no marker.
    Patch scene_b = default_patch();
    set_patch_value(scene_b, ParamId::LimiterEnabled, 0.0f);
    EXPECT_EQ(program->scenes[0], (Scene{factory_preset_patches()[5], 5}));
    EXPECT_EQ(program->scenes[1], (Scene{scene_b, std::nullopt}));
    EXPECT_EQ(program->morph, 0.0f);
    EXPECT_EQ(program->selected, SceneSlot::A);
}

TEST_F(PluginStateTest, StreamReads) {
    const std::string bytes = with_length(envelope_text(default_program()));
    // The callbacks get the call's index from 0. With whole reads, call 0 is the length word and
    // call 1 the payload, so a condition on call 1 strikes the payload. On reads kResultFalse is
    // accepted as long as bytes arrive, while other failure codes are refused even when they do.
    const struct {
        const char* name;
        std::function<void(MockStream&)> set_up;
        tresult expected;
    } cases[] = {
        {"one byte per read with kResultFalse",
         [](MockStream& s) {
             s.chunk = 1;
             s.result_of_call = [](int) { return kResultFalse; };
         },
         kResultOk},
        {"seven bytes per read", [](MockStream& s) { s.chunk = 7; }, kResultOk},
        {"kResultOk with 0 bytes", [](MockStream& s) { s.reported_count = [](int call, int32 n) { return call == 1 ? 0 : n; }; },
         kInvalidArgument},
        {"more than asked", [](MockStream& s) { s.reported_count = [](int, int32 n) { return n + 1; }; }, kInvalidArgument},
        {"an unexpected result", [](MockStream& s) { s.result_of_call = [](int) { return kInternalError; }; },
         kInvalidArgument},
        {"kNotImplemented on the payload",
         [](MockStream& s) { s.result_of_call = [](int call) { return call == 0 ? kResultOk : kNotImplemented; }; },
         kInvalidArgument},
        {"a stream that ends early", [](MockStream& s) { s.stop_after = 100; }, kInvalidArgument},
        {"a stream that ends inside the length", [](MockStream& s) { s.stop_after = 3; }, kInvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MockStream stream(bytes);
        c.set_up(stream);
        EXPECT_EQ(component_->setState(&stream), c.expected);
        ASSERT_FALSE(stream.asked.empty());
        EXPECT_EQ(stream.asked[0], 4) << "the length word first";
        if (c.expected == kResultOk) {
            // Each call asks for exactly what is left of its part: 4, then the payload and its remainders.
            std::size_t left = bytes.size() - 4;
            // A chunk of 0 stands for no limit, so the payload then comes in one call.
            const std::size_t step = stream.chunk == 0 ? left : stream.chunk;
            // Skips the calls spent on the length word, 4 divided by step and rounded up: 4 calls
            // at 1 byte each, 1 call at 7. For a payload of 100 bytes at 7 per read, the sizes
            // asked for would run 100, 93, 86 and so on down to 2.
            for (std::size_t call = 4 / step + (4 % step != 0); call < stream.asked.size(); ++call) {
                EXPECT_EQ(stream.asked[call], static_cast<int32>(left));
                // The last read may be shorter than step, and without min the unsigned count would
                // wrap round.
                left -= std::min(left, step);
            }
            EXPECT_EQ(left, 0u);
            EXPECT_EQ(stream.position, bytes.size());
        }
        EXPECT_LE(stream.position, bytes.size());
    }
}

TEST_F(PluginStateTest, StreamWrites) {
    const std::string expected = state();
    {
        MockStream stream;
        // Five bytes per call lets the length word through whole but splits the payload, so the
        // write loop has to go on from where the stream stopped.
        stream.chunk = 5;
        EXPECT_EQ(component_->getState(&stream), kResultOk);
        EXPECT_EQ(stream.bytes, expected);
        ASSERT_GE(stream.asked.size(), 2u);
        EXPECT_EQ(stream.asked[0], 4);
        EXPECT_EQ(stream.asked[1], static_cast<int32>(expected.size() - 4)) << "the payload loop starts afresh";
    }
    // Unlike a read, a write answered with kResultFalse fails even though the stream reports its
    // bytes. The stream that fills up at 10 bytes takes the length word and 6 bytes of payload
    // first, so a failed save can leave part of a state behind.
    const struct {
        const char* name;
        std::function<void(MockStream&)> set_up;
    } failures[] = {
        {"0 bytes written", [](MockStream& s) { s.reported_count = [](int call, int32 n) { return call == 1 ? 0 : n; }; }},
        {"more than asked", [](MockStream& s) { s.reported_count = [](int, int32 n) { return n + 1; }; }},
        {"kResultFalse", [](MockStream& s) { s.result_of_call = [](int) { return kResultFalse; }; }},
        {"a stream that fills up", [](MockStream& s) { s.stop_after = 10; }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        MockStream component_stream;
        f.set_up(component_stream);
        EXPECT_EQ(component_->getState(&component_stream), kResultFalse);
        // The second slot gets a fresh stream set up the same way, since the first has already
        // counted calls and taken bytes.
        MockStream controller_stream;
        f.set_up(controller_stream);
        EXPECT_EQ(controller_->getState(&controller_stream), kResultFalse);
    }
    // A null stream is a bad argument, kept apart from the kResultFalse of a stream that fails
    // while being written.
    EXPECT_EQ(component_->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(controller_->getState(nullptr), kInvalidArgument);
}

}  // namespace
}  // namespace veltrane::plugin::test_host
