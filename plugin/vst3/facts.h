/*
 * Supplies the vocabulary shared by the interface headers and the view size code, with hardly any
 * behaviour beyond building and comparing ids. make_uid turns the written words into bytes at
 * compile time, and Uid compares them with what a host hands in. The structures are plain data
 * that free nothing they point to; ProcessData gathers the buffers, parameter changes and
 * transport of one block. Reordering fields, or changing a type's width, has to be checked against
 * the binary interface itself, not just made to satisfy the assertions.
 */
#pragma once
// The facts of the VST3 binary interface as Linux hosts speak it: scalar types, interface ids, result codes,
// enumerations and the structures passed across it. Every structure is pinned by size and field offsets, worked
// out by hand from the documented field types under x86-64 natural alignment, so a wrong field type fails the
// build instead of corrupting a host's memory.
//
// On Linux an interface id is 16 bytes made from the four 32-bit words of its usual notation, each word most
// significant byte first, and result codes have small values (kNoInterface is -1). Methods are plain C++ virtual
// calls under the System V ABI.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veltrane::vst3 {

// ---- scalar types ---------------------------------------------------------------------------------------------

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using String128 = TChar[128];
using CString = const char8*;
using FIDString = const char8*;
using TUID = char[16];

using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using UnitID = int32;
using ProgramListID = int32;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using TimerInterval = uint64;
using FileDescriptor = int;

// ---- interface and class ids ----------------------------------------------------------------------------------

struct Uid {
    // An array member rather than a bare TUID, because a C array can be neither returned from
    // make_uid nor compared with ==.
    std::array<uint8, 16> bytes;

    // The id as the pointer type the interfaces take.
    const char* tuid() const noexcept { return reinterpret_cast<const char*>(bytes.data()); }
    // Exact comparison with 16 bytes handed in by a host.
    bool matches(const void* other) const noexcept { return std::memcmp(bytes.data(), other, bytes.size()) == 0; }
    // Compares two ids known to this code and also works in constant expressions, which the memcmp
    // in matches does not.
    friend constexpr bool operator==(const Uid&, const Uid&) = default;
};

// Builds an id from its four-word notation, each word most significant byte first.
constexpr Uid make_uid(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
    Uid id{};
    const uint32 words[4] = {w1, w2, w3, w4};
    for (int w = 0; w < 4; ++w) {
        // The shift runs 24, 16, 8, 0 and the cast keeps the low eight bits. For kIPluginBaseIid,
        // w = 1 and b = 2 shift 0x156E45AE right by 8 and store 0x45 in bytes[6]. The index w * 4
        // + b covers 0 to 15 once each, so the result does not depend on the machine's byte order.
        for (int b = 0; b < 4; ++b) id.bytes[w * 4 + b] = static_cast<uint8>(words[w] >> (24 - 8 * b));
    }
    return id;
}

// The ids below must match the host's digit for digit. One wrong digit still compiles, but the
// comparison with the host's id then fails and the interface appears to be unsupported.
inline constexpr Uid kFUnknownIid = make_uid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Uid kIPluginBaseIid = make_uid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid kIPluginFactoryIid = make_uid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Uid kIPluginFactory2Iid = make_uid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid kIPluginFactory3Iid = make_uid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr Uid kIComponentIid = make_uid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Uid kIAudioProcessorIid = make_uid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid kIEditControllerIid = make_uid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid kIUnitInfoIid = make_uid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Uid kIProgramListDataIid = make_uid(0x8683B01F, 0x7B354F70, 0xA2651DEC, 0x353AF4FF);
inline constexpr Uid kIProcessContextRequirementsIid = make_uid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr Uid kIConnectionPointIid = make_uid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr Uid kIComponentHandlerIid = make_uid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid kIBStreamIid = make_uid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Uid kIParameterChangesIid = make_uid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid kIParamValueQueueIid = make_uid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid kIPlugFrameIid = make_uid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid kIRunLoopIid = make_uid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid kITimerHandlerIid = make_uid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr Uid kIEventHandlerIid = make_uid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr Uid kIPlugViewIid = make_uid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid kIPlugViewContentScaleSupportIid = make_uid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

// The class id of Veltrane's one component.
inline constexpr Uid kVeltraneClassId = make_uid(0x4AEA126F, 0x14C548D2, 0xA0EED587, 0xB5CC73EB);

// ---- result codes ---------------------------------------------------------------------------------------------

inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
// Success and "yes" are both 0, so a result must be compared with kResultTrue. Used directly as a
// condition, a yes counts as false and kResultFalse counts as true.
inline constexpr tresult kResultTrue = kResultOk;
// This and the codes after it are positive. A test for values below zero would notice only
// kNoInterface.
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;

// ---- enumerations ---------------------------------------------------------------------------------------------

// PFactoryInfo::flags
inline constexpr int32 kUnicode = 1 << 4;
// PClassInfo::cardinality
inline constexpr int32 kManyInstances = 0x7FFFFFFF;
// PClassInfo::category of an audio effect, and the interface version the classes are built for.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstVersionString = "VST 3.8.1";

// These enums are unscoped and have the interface's own integer type underneath, so their values
// pass to MediaType, BusDirection and similar parameters without a cast. Their names therefore
// land directly in the namespace, where they must stay unique.
enum MediaTypes : MediaType { kAudio = 0, kEvent = 1 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };
enum BusFlags : uint32 { kDefaultActive = 1u << 0 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

// ParameterInfo::flags; a bypass parameter that hosts may automate carries both (0x10001).
enum ParameterFlags : int32 { kCanAutomate = 1 << 0, kIsBypass = 1 << 16 };

// IComponentHandler::restartComponent flags.
enum RestartFlags : int32 { kParamValuesChanged = 1 << 2 };

// IBStream::seek modes.
enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

inline constexpr UnitID kRootUnitId = 0;
// Minus one, because 0 is a real unit id: the root's.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// Speaker arrangements: one bit per speaker.
inline constexpr SpeakerArrangement kSpeakerL = 1ull << 0;
inline constexpr SpeakerArrangement kSpeakerR = 1ull << 1;
inline constexpr SpeakerArrangement kSpeakerM = 1ull << 19;
// Bits 0 and 1, so the value is 3. The number of set bits is the number of channels, here two.
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
// Mono is bit 19 (0x80000), not the left speaker's bit 0, so an arrangement of kSpeakerL alone
// does not compare equal to kMono.
inline constexpr SpeakerArrangement kMono = kSpeakerM;

// ---- structures -----------------------------------------------------------------------------------------------

class IParameterChanges;
class IEventList;      // never read or written by this plug-in

// The texts are fixed arrays inside the structure, so a writer has to fit the terminating zero
// within each bound: vendor holds at most 63 characters plus the zero.
struct PFactoryInfo {
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};
static_assert(offsetof(PFactoryInfo, vendor) == 0);
static_assert(offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);
// The size is pinned as well because offsets cannot reveal a wrong last field. A 64-bit flags
// would still start at 448 but make the structure 456 bytes.
static_assert(sizeof(PFactoryInfo) == 452);

struct PClassInfo {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};
static_assert(offsetof(PClassInfo, cid) == 0);
static_assert(offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo) == 116);

// The first four fields repeat PClassInfo at the same offsets. The additions start at byte 116,
// where the shorter structure ends, so the two common parts must change together.
struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};
static_assert(offsetof(PClassInfo2, cid) == 0);
static_assert(offsetof(PClassInfo2, cardinality) == 16);
static_assert(offsetof(PClassInfo2, category) == 20);
static_assert(offsetof(PClassInfo2, name) == 52);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfo2) == 440);

struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    // 128 two-byte characters take 256 bytes, which puts busType at 12 + 256 = 268. The bound
    // counts characters, not bytes, and includes the terminating zero.
    String128 name;
    BusType busType;
    uint32 flags;
};
static_assert(offsetof(BusInfo, mediaType) == 0);
static_assert(offsetof(BusInfo, direction) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8);
static_assert(offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);
static_assert(sizeof(BusInfo) == 276);

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};
static_assert(offsetof(RoutingInfo, mediaType) == 0);
static_assert(offsetof(RoutingInfo, busIndex) == 4);
static_assert(offsetof(RoutingInfo, channel) == 8);
static_assert(sizeof(RoutingInfo) == 12);

// The id and three 256-byte texts end at 772, and stepCount fills the next four bytes. The double
// then starts at 776, a multiple of 8, so there is no padding anywhere.
struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};
static_assert(offsetof(ParameterInfo, id) == 0);
static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(ParameterInfo) == 792);

// A unit refers to its parent and its program list by id, not by pointer; kNoParentUnitId and
// kNoProgramListId stand for "none".
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};
static_assert(offsetof(UnitInfo, id) == 0);
static_assert(offsetof(UnitInfo, parentUnitId) == 4);
static_assert(offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(UnitInfo) == 268);

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};
static_assert(offsetof(ProgramListInfo, id) == 0);
static_assert(offsetof(ProgramListInfo, name) == 4);
static_assert(offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ProgramListInfo) == 264);

struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    // The three integers end at byte 12, but a double needs a multiple of 8, so bytes 12 to 15 are
    // padding and this field starts at 16.
    SampleRate sampleRate;
};
static_assert(offsetof(ProcessSetup, processMode) == 0);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(ProcessSetup) == 24);

struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags;
    // Both pointers share the bytes at offset 16. ProcessData::symbolicSampleSize tells which one
    // applies: channelBuffers32 for kSample32, channelBuffers64 for kSample64. Reading the other
    // would treat samples as the wrong width.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};
static_assert(offsetof(AudioBusBuffers, numChannels) == 0);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(offsetof(AudioBusBuffers, channelBuffers64) == 16);
static_assert(sizeof(AudioBusBuffers) == 24);

// The host's transport and time for one block. The plug-in reads only the leading state word, so nothing
// after it is declared; it never makes one of its own (only tests do).
struct ProcessContext {
    // sizeof(ProcessContext) is 4 here, far less than the host's object, so it must be used
    // through the host's pointer. A copy would carry the state word alone.
    uint32 state;
};
static_assert(offsetof(ProcessContext, state) == 0);
inline constexpr uint32 kProcessContextPlaying = 1u << 1;  // the transport is running

// Five 32-bit integers end at byte 20, and four bytes of padding align the first pointer to 24.
// Seven pointers of 8 bytes then bring the size to 24 + 56 = 80.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    // The array has numInputs entries, one per bus, and outputs has numOutputs. Channels are
    // counted separately in each entry's numChannels.
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};
static_assert(offsetof(ProcessData, processMode) == 0);
static_assert(offsetof(ProcessData, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessData, numSamples) == 8);
static_assert(offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);
static_assert(sizeof(ProcessData) == 80);

// Holds edges, not a width and height: left 100 and right 1180 make a width of 1080. The edges are
// signed and may lie far apart, so plain subtraction can overflow; saturating_difference clamps
// instead.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};
static_assert(offsetof(ViewRect, left) == 0);
static_assert(offsetof(ViewRect, top) == 4);
static_assert(offsetof(ViewRect, right) == 8);
static_assert(offsetof(ViewRect, bottom) == 12);
static_assert(sizeof(ViewRect) == 16);

}  // namespace veltrane::vst3
