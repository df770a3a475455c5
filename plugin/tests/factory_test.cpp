// The factory, driven through the built bundle as a host drives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/vendor_site.h"
#include "plugin/vst3/component.h"
#include "plugin/tests/loaded_plugin.h"

namespace veltrane::plugin::test_host {
namespace {

using namespace vst3;

using FactoryTest = LoadedPlugin;

// A char8 field as text, after checking that everything behind the text is zero.
template <std::size_t N>
std::string field_text(const char8 (&field)[N]) {
    // The search stops at N, so a field without a terminator gives length N and fails the next
    // check. The loop then has nothing to visit and the returned string holds all N bytes, with no
    // read past the field.
    const std::size_t length = strnlen(field, N);
    EXPECT_LT(length, N) << "field not terminated";
    for (std::size_t i = length; i < N; ++i) EXPECT_EQ(field[i], '\0') << "byte " << i << " after the text";
    return std::string(field, length);
}

// Writes the pattern over the whole record before a call, so a field the factory leaves unwritten
// keeps the pattern and fails its check instead of passing by luck.
template <typename Info>
Info filled_with(unsigned char pattern) {
    Info info;
    std::memset(&info, pattern, sizeof info);
    return info;
}

// Compares the whole record bytewise with a new one of the same pattern, so a write to any field
// shows. The pattern must be the one the record was filled with.
template <typename Info>
bool unchanged(const Info& info, unsigned char pattern) {
    const Info untouched = filled_with<Info>(pattern);
    return std::memcmp(&info, &untouched, sizeof info) == 0;
}

TEST_F(FactoryTest, FactoryInfo) {
    // The pattern has to be nonzero for field_text to prove that the tail was cleared: "Ostrel
    // Software" takes bytes 0 to 14, and from byte 15 on a leftover 0xA5 would fail.
    auto info = filled_with<PFactoryInfo>(0xA5);
    ASSERT_EQ(factory_->getFactoryInfo(&info), kResultOk);
    EXPECT_EQ(field_text(info.vendor), "Ostrel Software");
    EXPECT_EQ(field_text(info.url), std::string(kVendorSiteUrl));
    // With start position 0, rfind can match only at index 0, so this is a prefix test.
    EXPECT_EQ(field_text(info.url).rfind("https://", 0), 0u);
    EXPECT_EQ(field_text(info.email), "");
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(factory_->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, OneClassDescribedByClassInfo) {
    EXPECT_EQ(factory_->countClasses(), 1);
    auto info = filled_with<PClassInfo>(0xA5);
    ASSERT_EQ(factory_->getClassInfo(0, &info), kResultOk);
    EXPECT_TRUE(kVeltraneClassId.matches(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(field_text(info.category), "Audio Module Class");
    EXPECT_EQ(field_text(info.name), "Veltrane");
}

TEST_F(FactoryTest, ClassInfo2FillsAllNineFields) {
    auto factory2 = query_interface<IPluginFactory2>(factory_.get(), kIPluginFactory2Iid);
    ASSERT_TRUE(factory2);
    auto info = filled_with<PClassInfo2>(0xA5);
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    EXPECT_TRUE(kVeltraneClassId.matches(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(field_text(info.category), "Audio Module Class");
    EXPECT_EQ(field_text(info.name), "Veltrane");
    EXPECT_EQ(info.classFlags, 0u);
    EXPECT_EQ(field_text(info.subCategories), "Fx|Mastering|Dynamics|Stereo");
    EXPECT_EQ(field_text(info.vendor), "Ostrel Software");
    EXPECT_EQ(field_text(info.version), "0.1.1");
    EXPECT_EQ(field_text(info.sdkVersion), "VST 3.8.1");
}

TEST_F(FactoryTest, ClassInfoRefusesOtherIndicesAndNullWithoutTouchingInfo) {
    auto factory2 = query_interface<IPluginFactory2>(factory_.get(), kIPluginFactory2Iid);
    ASSERT_TRUE(factory2);
    // Index 0 is the only valid one. 1 is the first past the end, -1 catches a check that lacks a
    // lower bound, and 0x7FFFFFFF is the largest int32.
    for (const int32 index : {1, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(index);
        auto info = filled_with<PClassInfo>(0x5A);
        EXPECT_EQ(factory_->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_TRUE(unchanged(info, 0x5A));
        auto info2 = filled_with<PClassInfo2>(0x5A);
        EXPECT_EQ(factory2->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_TRUE(unchanged(info2, 0x5A));
    }
    EXPECT_EQ(factory_->getClassInfo(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory2->getClassInfo2(0, nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, QueryInterfaceAnswersTheFactoryInterfacesOnly) {
    for (const Uid& iid : {kFUnknownIid, kIPluginFactoryIid, kIPluginFactory2Iid}) {
        void* answer = nullptr;
        ASSERT_EQ(factory_->queryInterface(iid.tuid(), &answer), kResultOk);
        EXPECT_EQ(answer, factory_.get());
        // The answer is a raw pointer, so its reference is given back by hand: 2 while it is held,
        // 1 once only the fixture's is left.
        EXPECT_EQ(factory_->release(), 1u) << "the query added one reference";
    }
    for (const Uid& iid : {kIPluginFactory3Iid, kIComponentIid, kIConnectionPointIid}) {
        // Starts non-null, so a null afterwards shows that the refusal itself cleared it.
        void* answer = factory_.get();
        EXPECT_EQ(factory_->queryInterface(iid.tuid(), &answer), kNoInterface);
        EXPECT_EQ(answer, nullptr);
    }
    EXPECT_EQ(factory_->queryInterface(kIPluginFactoryIid.tuid(), nullptr), kInvalidArgument);
    void* answer = factory_.get();
    // The out pointer is valid here, so it must be cleared even though the id is null.
    EXPECT_EQ(factory_->queryInterface(nullptr, &answer), kInvalidArgument);
    EXPECT_EQ(answer, nullptr);
}

TEST_F(FactoryTest, CreateInstanceRefusesNullArguments) {
    void* object = factory_.get();
    const char* cid = kVeltraneClassId.tuid();
    const char* iid = kIComponentIid.tuid();
    EXPECT_EQ(factory_->createInstance(nullptr, iid, &object), kInvalidArgument);
    EXPECT_EQ(factory_->createInstance(cid, nullptr, &object), kInvalidArgument);
    EXPECT_EQ(factory_->createInstance(cid, iid, nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, CreateInstanceRefusesAClassIdWrongInAnyByte) {
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        Uid wrong = kVeltraneClassId;
        // Flips the top bit of one byte in a new copy, leaving the other 15 equal. A comparison
        // that skipped any byte would accept the id in that round.
        wrong.bytes[i] ^= 0x80;
        void* object = factory_.get();
        EXPECT_EQ(factory_->createInstance(wrong.tuid(), kIComponentIid.tuid(), &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(FactoryTest, CreateInstanceUnderAnUnansweredIdGivesNothing) {
    // The component is built and freed again at once; the sanitizer builds report it if it leaks.
    for (const Uid& iid : {kIConnectionPointIid, kIPluginFactoryIid}) {
        void* object = factory_.get();
        EXPECT_EQ(factory_->createInstance(kVeltraneClassId.tuid(), iid.tuid(), &object), kNoInterface);
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(FactoryTest, CreateInstanceHandsOutTheOnlyReference) {
    void* object = nullptr;
    ASSERT_EQ(factory_->createInstance(kVeltraneClassId.tuid(), kIComponentIid.tuid(), &object), kResultOk);
    // The cast from void* holds only if createInstance stored the address of the IComponent base,
    // which the comparison with the queried pointer checks.
    auto* component = static_cast<IComponent*>(object);
    auto again = query_interface<IComponent>(component, kIComponentIid);
    EXPECT_EQ(again.get(), component) << "the IComponent table";
    // The count is 2 while both pointers hold the component. This release leaves 1, and the next
    // one ends the object, so component must not be used after it.
    EXPECT_EQ(again.release(), 1u);
    EXPECT_EQ(component->release(), 0u);
}

TEST_F(FactoryTest, InstancesOutliveTheFactory) {
    auto component = create<IComponent>(kIComponentIid);
    ASSERT_TRUE(component);
    // Reaching 0 while the component lives shows that the component holds no reference to the
    // factory. The query below has to come after this to prove anything.
    EXPECT_EQ(factory_.release(), 0u);
    auto processor = query_interface<IAudioProcessor>(component.get(), kIAudioProcessorIid);
    EXPECT_TRUE(processor);
}

TEST_F(FactoryTest, EachCallOfGetPluginFactoryMakesAFactoryOfItsOwn) {
    Ref<IPluginFactory> second(module_->get_plugin_factory());
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), factory_.get());
    // Each factory counts from 1, so addRef gives 2. If both pointers shared one object, its count
    // would already be 2 and addRef would give 3.
    for (IPluginFactory* factory : {factory_.get(), second.get()}) {
        EXPECT_EQ(factory->addRef(), 2u) << "count 1 before";
        EXPECT_EQ(factory->release(), 1u);
    }
    // The first factory is ended before the second is used, so the calls below fail if the second
    // depends on it.
    EXPECT_EQ(factory_.release(), 0u);
    EXPECT_EQ(second->countClasses(), 1);
    auto info = filled_with<PClassInfo>(0);
    EXPECT_EQ(second->getClassInfo(0, &info), kResultOk);
}

}  // namespace
}  // namespace veltrane::plugin::test_host
