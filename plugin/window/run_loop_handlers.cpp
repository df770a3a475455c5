/*
 * Wraps a plain callback in a reference-counted object that a host's run loop can hold through a
 * COM-style interface. CallbackObject does the counting, the interface lookup and the guarded
 * call. The two subclasses only turn their interface's one notification into run(), and the create
 * functions return them as ComRef handles.
 */
#include "plugin/window/run_loop_handlers.h"

#include "plugin/call_guard.h"
#include "plugin/ref_count.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {

// One callback behind one interface; the object answers FUnknown and that interface only.
template <typename Interface>
class CallbackObject : public Interface {
public:
    CallbackObject(const Uid& iid, RunLoopCallback callback) : iid_(iid), callback_(std::move(callback)) {}
    CallbackObject(const CallbackObject&) = delete;
    CallbackObject& operator=(const CallbackObject&) = delete;

    tresult queryInterface(const TUID iid, void** obj) noexcept override {
        if (obj == nullptr) return kInvalidArgument;
        *obj = nullptr;
        if (iid == nullptr) return kInvalidArgument;
        // A match on either id adds a reference that the caller must release. On a mismatch *obj
        // has already been set to null, so no stale pointer is left behind.
        if (!kFUnknownIid.matches(iid) && !iid_.matches(iid)) return kNoInterface;
        references_.add();
        *obj = static_cast<Interface*>(this);
        return kResultOk;
    }
    uint32 addRef() noexcept override { return references_.add(); }
    uint32 release() noexcept override {
        const int64 remaining = references_.drop();
        // The object frees itself with the last reference, so it must be created with new.
        if (remaining == 0) delete this;
        return static_cast<uint32>(remaining);
    }

protected:
    virtual ~CallbackObject() = default;
    void run() noexcept {
        guard_call([&] { callback_(); });
    }

private:
    RefCount references_;
    // Only a reference is kept: the id passed to the constructor must outlive the object.
    const Uid& iid_;
    RunLoopCallback callback_;
};

class ChildTimerHandler final : public CallbackObject<ITimerHandler> {
public:
    explicit ChildTimerHandler(RunLoopCallback callback) : CallbackObject(kITimerHandlerIid, std::move(callback)) {}
    void onTimer() noexcept override { run(); }
};

class ConnectionEventHandler final : public CallbackObject<IEventHandler> {
public:
    explicit ConnectionEventHandler(RunLoopCallback callback)
        : CallbackObject(kIEventHandlerIid, std::move(callback)) {}
    // The descriptor is dropped, so the callback must know by itself which connection to read.
    void onFDIsSet(FileDescriptor) noexcept override { run(); }
};

}  // namespace

ComRef<ITimerHandler> create_child_timer_handler(RunLoopCallback on_timer) {
    return ComRef<ITimerHandler>(new ChildTimerHandler(std::move(on_timer)));
}

ComRef<IEventHandler> create_connection_event_handler(RunLoopCallback on_readable) {
    return ComRef<IEventHandler>(new ConnectionEventHandler(std::move(on_readable)));
}

}  // namespace veltrane::plugin
