/*
 * Exercises a store whose entries are looked up by widget id together with value type. Typed
 * writes, reads and removals work on live values, while restore loads encoded entries that stay in
 * byte form until a persisted read decodes them. The later tests follow that path back out through
 * saved_entries, which yields persisted data only.
 */
#include "toolkit/memory/memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrane::toolkit {
namespace {

const WidgetId kA = WidgetId::from_text("a");
const WidgetId kB = WidgetId::from_text("b");

struct Opaque {
    int value = 0;
};

TEST(TemporaryMemory, EntriesAreKeyedByIdAndType) {
    Memory memory;
    memory.write<int>(kA, 1);
    memory.write<float>(kA, 2.5f);
    memory.write<int>(kB, 3);

    EXPECT_EQ(memory.read<int>(kA), 1);
    EXPECT_EQ(memory.read<float>(kA), 2.5f);
    EXPECT_EQ(memory.read<int>(kB), 3);
    // Another type under the same id is a different, absent entry.
    EXPECT_EQ(memory.read<double>(kA), std::nullopt);
    // The lookup matches the exact type, so the int stored under kA is not converted for an
    // unsigned read.
    EXPECT_EQ(memory.read<unsigned>(kA), std::nullopt);
    EXPECT_EQ(memory.read_or_default<double>(kA), 0.0);

    EXPECT_TRUE(memory.remove<int>(kA));
    EXPECT_FALSE(memory.remove<int>(kA));
    EXPECT_EQ(memory.read<int>(kA), std::nullopt);
    EXPECT_EQ(memory.read<float>(kA), 2.5f) << "removing one type keeps the others";
}

TEST(TemporaryMemory, HoldsAnyTypeIncludingSharedHandles) {
    Memory memory;
    auto shared = std::make_shared<Opaque>(Opaque{7});
    memory.write(kA, shared);
    memory.write(kA, Opaque{9});
    ASSERT_NE(memory.find<std::shared_ptr<Opaque>>(kA), nullptr);
    EXPECT_EQ(memory.find<std::shared_ptr<Opaque>>(kA)->get(), shared.get());
    EXPECT_EQ(memory.read<Opaque>(kA)->value, 9);
    memory.find_mut<Opaque>(kA)->value = 10;
    EXPECT_EQ(memory.read<Opaque>(kA)->value, 10);

    // The entry held the second share of the Opaque made above. Overwriting it with an empty
    // pointer of the same type leaves just the local handle, hence a use count of 1.
    memory.write(kA, std::shared_ptr<Opaque>());  // a replaced value releases its share
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(TemporaryMemory, SavedFormReadsAsAbsentUntilAPersistedReadConvertsIt) {
    Memory memory;
    ByteWriter writer;
    PersistCodec<std::string>::encode("saved", writer);
    memory.restore({{kA.value(), "text", std::move(writer).take()}});

    EXPECT_EQ(memory.read<std::string>(kA), std::nullopt);
    EXPECT_EQ(memory.find<std::string>(kA), nullptr);
    EXPECT_EQ(memory.read_persisted<std::string>(kA), "saved");
    EXPECT_EQ(memory.read<std::string>(kA), "saved") << "converted on the first typed read";
}

TEST(PersistedMemory, SavedFormThatDoesNotDecodeReadsAsAbsentAndIsKept) {
    Memory memory;
    const SavedEntry broken{kA.value(), "bool", {7}};
    // A float takes four bytes, so the fifth byte is left over and the whole entry counts as
    // undecodable.
    const SavedEntry long_tail{kB.value(), "f32", {0, 0, 0, 0, 1}};
    memory.restore({broken, long_tail});
    EXPECT_EQ(memory.read_persisted<bool>(kA), std::nullopt);
    EXPECT_EQ(memory.read_persisted<float>(kB), std::nullopt) << "a codec must consume every byte";
    EXPECT_EQ(memory.saved_entries(), (std::vector<SavedEntry>{broken, long_tail}));
}

TEST(PersistedMemory, TemporaryWritesAreNotSavedAndPersistedWritesReplaceSavedForms) {
    Memory memory;
    memory.restore({{kA.value(), "bool", {0}}});
    // This bool goes in under kB through the plain write, so it neither raises the generation nor
    // appears among the saved entries below.
    memory.write<bool>(kB, true);
    EXPECT_EQ(memory.persisted_generation(), 0u);
    memory.write_persisted<bool>(kA, true);
    EXPECT_EQ(memory.persisted_generation(), 1u);
    EXPECT_EQ(memory.saved_entries(), (std::vector<SavedEntry>{{kA.value(), "bool", {1}}}));
}

}  // namespace
}  // namespace veltrane::toolkit
