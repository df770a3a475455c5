/*
 * Declares what a host calls on an embedded editor. IPlugView covers attaching, input and sizing,
 * and setFrame gives the view the IPlugFrame through which it can ask for a new size. The content
 * scale has a separate interface with its own id.
 */
#pragma once
// The editor a host embeds: the view object, and the extension through which a host sets its content scale.

#include "plugin/vst3/funknown.h"
#include "plugin/vst3/plug_frame.h"

namespace veltrane::vst3 {

class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    // Takes a pointer to non-const, so the view can correct the proposed rectangle in place.
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

// Derives from FUnknown, not IPlugView, so a host reaches it through queryInterface.
class IPlugViewContentScaleSupport : public FUnknown {
public:
    using ScaleFactor = float;
    virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;

protected:
    ~IPlugViewContentScaleSupport() = default;
};

}  // namespace veltrane::vst3
