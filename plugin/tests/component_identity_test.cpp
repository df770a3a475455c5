// The component's identity as a host sees it: which interfaces it answers, where, and its one count.
#include <gtest/gtest.h>

#include <set>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

using ComponentIdentityTest = LoadedPlugin;

// Creates components through the built bundle and compares the raw addresses queryInterface gives
// for each id, along with the counts addRef and release return. The list of answered ids drives
// both the table test and the creation test. A successful ask leaves one more reference on the
// object, so the tests that use it drop those references by hand before they check that the last
// release returns 0.
struct Answered {
    const char* name;
    Uid iid;
};

// An id added here with a table of its own also raises the 7 expected in the first test.
const Answered kAnswered[] = {
    {"FUnknown", kFUnknownIid},
    {"IPluginBase", kIPluginBaseIid},
    {"IComponent", kIComponentIid},
    {"IAudioProcessor", kIAudioProcessorIid},
    {"IEditController", kIEditControllerIid},
    {"IUnitInfo", kIUnitInfoIid},
    {"IProgramListData", kIProgramListDataIid},
    {"IProcessContextRequirements", kIProcessContextRequirementsIid},
};

// The pointer returned carries a reference the caller must drop. It stays a void* so that
// addresses are compared as they were given, with no cast adjusting them.
void* ask(FUnknown* object, const Uid& iid) {
    void* answer = nullptr;
    EXPECT_EQ(object->queryInterface(iid.tuid(), &answer), kResultOk);
    return answer;
}

TEST_F(ComponentIdentityTest, SevenTablesAnswerEightIdsFromEveryTable) {
    auto component = create<FUnknown>(kIComponentIid);
    ASSERT_TRUE(component);

    // Equal addresses collapse in the set, so eight ids with one shared table leave 7 entries.
    std::set<void*> tables;
    for (const Answered& a : kAnswered) tables.insert(ask(component.get(), a.iid));
    EXPECT_EQ(tables.size(), 7u) << "FUnknown and IPluginBase share a table, every other id has its own";
    EXPECT_EQ(ask(component.get(), kFUnknownIid), ask(component.get(), kIPluginBaseIid));

    // Every table answers the same way, and FUnknown always gives the same pointer (the object's identity).
    void* identity = ask(component.get(), kFUnknownIid);
    for (const Answered& from : kAnswered) {
        SCOPED_TRACE(from.name);
        // The cast from void* adjusts nothing, so this relies on every table starting with the
        // FUnknown methods.
        auto* table = static_cast<FUnknown*>(ask(component.get(), from.iid));
        EXPECT_EQ(ask(table, kFUnknownIid), identity);
        for (const Answered& to : kAnswered) EXPECT_EQ(ask(table, to.iid), ask(component.get(), to.iid)) << to.name;
    }

    // Every query above added a reference to the one count; dropping them all leaves the creation reference,
    // whose release frees the component.
    const uint32 held = component->addRef() - 1;
    // The tests above made 8 + 2 + 1 + 8 × 18 = 155 queries, so with the creation reference the
    // count is 156; addRef returned 157, held is 156, and the loop leaves exactly 1.
    for (uint32 i = 0; i < held; ++i) component->release();
    EXPECT_EQ(component.release(), 0u);
}

TEST_F(ComponentIdentityTest, RefusedIdsLeaveNullBehind) {
    auto component = create<FUnknown>(kIComponentIid);
    ASSERT_TRUE(component);
    for (const Uid& iid : {kIConnectionPointIid, kIPluginFactoryIid, kIPluginFactory3Iid, kIComponentHandlerIid}) {
        // Starts non-null, so a null afterwards proves the refusal cleared it.
        void* answer = component.get();
        EXPECT_EQ(component->queryInterface(iid.tuid(), &answer), kNoInterface);
        EXPECT_EQ(answer, nullptr);
    }
    EXPECT_EQ(component->queryInterface(kIComponentIid.tuid(), nullptr), kInvalidArgument);
    void* answer = component.get();
    EXPECT_EQ(component->queryInterface(nullptr, &answer), kInvalidArgument);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(component->addRef(), 2u) << "refused queries add no reference";
    component->release();
}

TEST_F(ComponentIdentityTest, AllTablesShareOneCount) {
    auto processor = create<IAudioProcessor>(kIAudioProcessorIid);
    ASSERT_TRUE(processor);
    auto controller = query_interface<IEditController>(processor.get(), kIEditControllerIid);
    ASSERT_TRUE(controller);
    // One reference from create, one from the query and this one make 3; the next line drops it
    // through the other table.
    EXPECT_EQ(controller->addRef(), 3u);
    EXPECT_EQ(processor->release(), 2u);
    EXPECT_EQ(controller.release(), 1u);
    EXPECT_EQ(processor.release(), 0u);
}

TEST_F(ComponentIdentityTest, CreatedUnderEveryAnsweredId) {
    for (const Answered& a : kAnswered) {
        SCOPED_TRACE(a.name);
        auto object = create<FUnknown>(a.iid);
        ASSERT_TRUE(object);
        // The query adds a second reference, dropped through the interface below before the Ref
        // gives up its own.
        EXPECT_EQ(ask(object.get(), a.iid), object.get());
        object->release();
        EXPECT_EQ(object.release(), 0u);
    }
}

}  // namespace
}  // namespace veltrane::plugin::test_host
