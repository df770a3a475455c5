#pragma once
// Finding a link namespace that an earlier load of the module made: the namespace outlives the module, which
// never closes what it opened there, and a process has only 16 of them, so a module that a host unloads and
// loads again takes up the one it made before instead of making another each time.

#include <dlfcn.h>

#include <optional>

namespace veltrane::plugin {

// A namespace other than the base one whose first object is the shared library `library` (a soname, as
// "libzip.so.4"), opened by that name: one made for that library alone, as this module makes its own, or as
// another copy of it did. A namespace that holds the library only beneath another component's objects is that
// component's own, and is never answered. Takes no reference on anything.
std::optional<Lmid_t> namespace_made_for(const char* library);

}  // namespace veltrane::plugin
