#pragma once
// An editor surface that only counts how often it was closed.

#include <memory>

#include "plugin/host/editor_surface.h"

namespace veltrane::plugin {

class CountingSurface final : public EditorSurface {
public:
    explicit CountingSurface(int& closes) : closes_(closes) {}
    void close() override { ++closes_; }

private:
    int& closes_;
};

inline std::unique_ptr<EditorSurface> counting_surface(int& closes) {
    return std::make_unique<CountingSurface>(closes);
}

}  // namespace veltrane::plugin
