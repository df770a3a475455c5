// The module's own `stderr`, pointing at the C library's standard error stream as the C library's own
// variable does. Debian's libpng archive is compiled for executables: its default warning and error handlers
// read `stderr` PC-relative, which a shared object can only satisfy with a definition of its own (an
// executable would get a copy relocation). Everything in the module that names `stderr` reads this one; the
// stream itself is the C library's. The kit's PNG reader installs handlers of its own, so libpng never writes
// there in practice.
#include <cstdio>

// glibc's standard error stream object, exported under this name since its first x86-64 release.
extern "C" FILE _IO_2_1_stderr_;

extern "C" {
#undef stderr
__attribute__((visibility("hidden"))) FILE* stderr = &_IO_2_1_stderr_;
}
