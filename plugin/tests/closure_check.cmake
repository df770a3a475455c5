# Fails unless every shared library the module at LIBRARY loads, directly or through another (its whole closure as
# ldd resolves it), is part of the C runtime or one of the display client libraries of the editor's child window.
# Any other library would meet a host's copy, often of another version, and run its constructors inside the host.
# The child window speaks to the display through xcb on a connection of its own (xcb's library is one per
# process and keeps no global state a host could see), with xkbcommon for the keyboard; libXau and libXdmcp are
# xcb's, libbsd and libmd are libXdmcp's. libstdc++ and the rest are linked in or kept out of the process
# (plugin/CMakeLists.txt). libgcc_s is the runtime's unwinder: it must be the one copy in the process, because a
# host's exception that unwinds through the module's frames is driven by the host's unwinder and our
# personality routine has to call that same one. Every glibc system has it (glibc itself loads it for thread
# cancellation), behind versioned symbols kept since GCC 3.
execute_process(COMMAND ldd ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${LIBRARY}: ${errors}")
endif()
if(listing MATCHES "not found")
  message(FATAL_ERROR "the module needs a library the system lacks:\n${listing}")
endif()
# libdl and libpthread are empty since glibc 2.34 but older toolchains still name them; the loader's and the
# kernel's virtual library's names differ per machine.
set(allowed
  "^(linux-vdso|linux-gate|ld-linux[-a-z0-9_.]*|libc|libm|libdl|libpthread|libgcc_s|libxcb|libxcb-shm|libxcb-xkb|libxkbcommon|libxkbcommon-x11|libXau|libXdmcp|libbsd|libmd)\\.so(\\.[0-9]+)*$")
string(REPLACE "\n" ";" lines "${listing}")
set(closure "")
set(others "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  # "name => path (address)", "path (address)" for the loader, "name (address)" for the vDSO.
  string(REGEX REPLACE "^([^ ]+).*$" "\\1" name "${line}")
  get_filename_component(name "${name}" NAME)
  list(APPEND closure ${name})
  if(NOT name MATCHES "${allowed}")
    list(APPEND others ${name})
  endif()
endforeach()
if(NOT closure)
  message(FATAL_ERROR "no libraries read from ldd ${LIBRARY}:\n${listing}")
endif()
if(others)
  message(FATAL_ERROR "the module loads shared libraries beyond the C runtime and the display client: '${others}' (all: '${closure}')")
endif()
list(LENGTH closure count)
message(STATUS "${count} libraries: ${closure}")
