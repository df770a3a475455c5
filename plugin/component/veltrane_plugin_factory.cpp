/*
 * Describes the one plug-in class to a host and creates its instances. A host reads the class id
 * from the class info and passes it to createInstance, which accepts only that id.
 * fill_class_basics serves both versions of the class info, so they give the same id, category and
 * name. The factory is itself reference counted and deletes itself at the last release.
 */
#include "plugin/component/veltrane_plugin_factory.h"

#include <algorithm>
#include <string_view>

#include "base/vendor_site.h"
#include "base/version.h"
#include "plugin/call_guard.h"
#include "plugin/component/plugin_component.h"
#include "plugin/text/host_text.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;

constexpr std::string_view kVendor = "Ostrel Software";
constexpr std::string_view kClassName = "Veltrane";
constexpr std::string_view kSubCategories = "Fx|Mastering|Dynamics|Stereo";
constexpr uint32 kClassFlags = 0;

// The fields PClassInfo and PClassInfo2 share.
template <typename Info>
void fill_class_basics(Info& info) {
    // The same bytes createInstance compares against, so the id a host reads here is the one it
    // can create.
    std::copy(kVeltraneClassId.bytes.begin(), kVeltraneClassId.bytes.end(), info.cid);
    info.cardinality = kManyInstances;
    // The field holds one-byte characters, so sizeof gives its capacity in characters too.
    copy_to_char8_field(kVstAudioEffectClass, info.category, sizeof info.category);
    copy_to_char8_field(kClassName, info.name, sizeof info.name);
}

}  // namespace

tresult PluginFactory::queryInterface(const TUID iid, void** obj) noexcept {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    // Three ids, one pointer: IPluginFactory2 extends the other two interfaces in a single chain,
    // so its table begins with theirs and no cast per interface is needed.
    if (!kFUnknownIid.matches(iid) && !kIPluginFactoryIid.matches(iid) && !kIPluginFactory2Iid.matches(iid)) {
        return kNoInterface;
    }
    references_.add();
    *obj = this;
    return kResultOk;
}

uint32 PluginFactory::addRef() noexcept { return references_.add(); }

uint32 PluginFactory::release() noexcept {
    const int64 remaining = references_.drop();
    // Tests the value drop returned, as after the drop another thread's release may already have
    // freed the object.
    if (remaining == 0) delete this;
    return static_cast<uint32>(remaining);
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) noexcept {
    if (info == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        copy_to_char8_field(kVendor, info->vendor, sizeof info->vendor);
        copy_to_char8_field(kVendorSiteUrl, info->url, sizeof info->url);
        copy_to_char8_field("", info->email, sizeof info->email);
        info->flags = kUnicode;
        return kResultOk;
    });
}

int32 PluginFactory::countClasses() noexcept { return 1; }

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) noexcept {
    if (info == nullptr || index != 0) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        fill_class_basics(*info);
        return kResultOk;
    });
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) noexcept {
    if (info == nullptr || index != 0) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        fill_class_basics(*info);
        info->classFlags = kClassFlags;
        copy_to_char8_field(kSubCategories, info->subCategories, sizeof info->subCategories);
        copy_to_char8_field(kVendor, info->vendor, sizeof info->vendor);
        copy_to_char8_field(kProductVersion, info->version, sizeof info->version);
        copy_to_char8_field(kVstVersionString, info->sdkVersion, sizeof info->sdkVersion);
        return kResultOk;
    });
}

tresult PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) noexcept {
    if (cid == nullptr || iid == nullptr || obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // An unknown class is refused before anything is built, with *obj already null.
    if (!kVeltraneClassId.matches(cid)) return kNoInterface;
    return guard_call(kResultFalse, [&] {
        // Can throw when memory runs out; guard_call then answers kResultFalse and *obj stays
        // null. The two calls after it are noexcept slots, so no exception can skip the release of
        // the creation reference.
        PluginComponent* component = build_plugin_component();
        // The query adds the host's reference; dropping the creation reference then leaves the host the only
        // one, or frees the component at once when it does not answer iid.
        const tresult result = component->queryInterface(iid, obj);
        component->release();
        return result;
    });
}

}  // namespace veltrane::plugin
