#pragma once
// Shared libraries the plug-in module opens on first use in a link namespace of its own (dlmopen): they and
// every library they need load afresh there, so they never meet the host's copies of the same libraries (of
// another version, perhaps), and the host's symbols never bind to them. The module links these libraries'
// functions as forwarders (zip_calls.cpp) that look their targets up here once.
// Nothing may cross between the namespaces that one side allocates and the other frees (each has its own C
// library and heap): memory and FILE objects stay with the side that made them.

namespace veltrane::plugin {

// The address of `symbol` in the shared library `library` (a soname such as "libzip.so.4"), opened in
// the module's namespace on first use; one namespace holds them all, because a process has only 16, and a
// module loaded again takes up the one made for that library before (link_namespaces.h). A missing library or
// symbol is a failed check (CheckFailure) naming both.
void* private_library_symbol(const char* library, const char* symbol);

template <typename Function>
Function* private_function(const char* library, const char* symbol) {
    return reinterpret_cast<Function*>(private_library_symbol(library, symbol));
}

}  // namespace veltrane::plugin

// Defines the C function `name` with return type `result`, parameter list `parameters` and argument list
// `arguments` as a call of the same function in `library`, looked up on its first call.
#define VELTRANE_PRIVATE_FORWARD(library, result, name, parameters, arguments)                                 \
    extern "C" result name parameters {                                                                        \
        static decltype(&name) const target = ::veltrane::plugin::private_function<decltype(name)>(library, #name); \
        return target arguments;                                                                               \
    }
