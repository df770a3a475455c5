#include "app/state/route_persistence.h"

#include <gtest/gtest.h>

#include "app/state/in_memory_persisted_memory.h"

namespace veltrane {

// A second value type, to show that a value is found only under the type it was stored with.
template <>
struct PersistedCodec<std::string> {
    static constexpr std::string_view type_name = "String";
    static std::string to_text(const std::string& text) { return text; }
    static std::optional<std::string> from_text(std::string_view text) { return std::string(text); }
};

namespace {

const PersistedId kRouteId = persisted_id("vlt.route");

TEST(RoutePersistence, NothingStoredGivesNone) {
    InMemoryPersistedMemory memory;
    EXPECT_EQ(persisted_route(memory), std::nullopt);
}

TEST(RoutePersistence, AStoredRouteComesBackAndIsSavedAsItsText) {
    InMemoryPersistedMemory memory;
    const Route route{"Mic \"A\"", std::nullopt, 256};
    store_route(memory, route);
    EXPECT_EQ(persisted_route(memory), route);

    const std::vector<SavedPersistedEntry> saved = memory.save();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (SavedPersistedEntry{kRouteId, "Route", write_route_text(route)}));

    // The next run reads the saved text back.
    InMemoryPersistedMemory next_run(saved);
    EXPECT_EQ(persisted_route(next_run), route);
    EXPECT_EQ(next_run.save(), saved);
}

TEST(RoutePersistence, RefusedTextOrAnotherTypeGivesNone) {
    InMemoryPersistedMemory refused({{kRouteId, "Route", "(input:None,output:None)"}});
    EXPECT_EQ(persisted_route(refused), std::nullopt);
    // The unreadable text is kept as it was.
    EXPECT_EQ(refused.save(), (std::vector<SavedPersistedEntry>{{kRouteId, "Route", "(input:None,output:None)"}}));

    InMemoryPersistedMemory other_type;
    other_type.insert(kRouteId, std::string("(input:None,output:None,frames:512)"));
    EXPECT_EQ(persisted_route(other_type), std::nullopt);
    EXPECT_EQ(other_type.get<std::string>(kRouteId), "(input:None,output:None,frames:512)");
}

TEST(RoutePersistence, StoringReplacesTheWholeEntry) {
    InMemoryPersistedMemory memory({{kRouteId, "Route", "(frames:300)"}});
    EXPECT_EQ(persisted_route(memory), (Route{std::nullopt, std::nullopt, 300}));
    store_route(memory, Route{std::nullopt, "Out", 1024});
    EXPECT_EQ(persisted_route(memory), (Route{std::nullopt, "Out", 1024}));
    EXPECT_EQ(memory.save().at(0).text, "(input:None,output:Some(\"Out\"),frames:1024)");
}

}  // namespace
}  // namespace veltrane
