# Fails unless every shared library the module at LIBRARY names in its NEEDED entries is part of the C runtime
# or one of the few the editor draws and reads audio with. Never Xlib, OpenGL, SDL2, curl or ICU: a host has
# its own, often of another version, and the plug-in draws on the CPU into frames it hands over. The editor's
# child window speaks to the display through xcb on a connection of its own (xcb's library is one per process
# and keeps no global state a host could see), with xkbcommon for the keyboard.
# libstdc++ is linked in. libgcc_s is the runtime's unwinder: it must be the one copy in the process, because a
# host's exception that unwinds through the module's frames is driven by the host's unwinder and our
# personality routine has to call that same one. Every glibc system has it (glibc itself loads it for thread
# cancellation), behind versioned symbols kept since GCC 3.
execute_process(COMMAND readelf --dynamic --wide ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${listing}")
# libdl and libpthread are empty since glibc 2.34 but older toolchains still name them; the loader's name
# differs per machine.
set(c_runtime
  "^(libc\\.so\\.6|libm\\.so\\.6|libdl\\.so\\.2|libpthread\\.so\\.0|libgcc_s\\.so\\.1|ld-linux[-a-z0-9_.]*\\.so\\.[0-9]+)$")
# The hosted studio: codecs for the files it opens, project bundles (zip, uuid, crypto for their checks),
# compressed catalogues (brotli), images (png), the audio device layer it links (alsa, systemd's device
# events), text drawing (freetype, harfbuzz) and the child window (xcb with MIT-SHM and XKB, xkbcommon).
set(editor_libraries
  "^(libavformat|libavcodec|libavutil|libuuid|libzip|libcrypto|libbrotlidec|libpng16|libasound|libsystemd|libfreetype|libharfbuzz|libxcb|libxcb-shm|libxcb-xkb|libxkbcommon|libxkbcommon-x11)\\.so\\.[0-9]+$")
# libsoxr, the sample-rate converter, only while no static archive of it is linked (SHARED_SOXR).
if(SHARED_SOXR)
  string(REPLACE "|libxkbcommon-x11)" "|libxkbcommon-x11|libsoxr)" editor_libraries "${editor_libraries}")
endif()
set(needed "")
set(others "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^.*\\[([^]]+)\\]$" "\\1" name "${entry}")
  list(APPEND needed ${name})
  if(NOT name MATCHES "${c_runtime}" AND NOT name MATCHES "${editor_libraries}")
    list(APPEND others ${name})
  endif()
endforeach()
if(NOT needed)
  message(FATAL_ERROR "no NEEDED entries read from ${LIBRARY}:\n${listing}")
endif()
if(others)
  message(FATAL_ERROR "the module needs shared libraries beyond the C runtime and the editor libraries: '${others}' (all: '${needed}')")
endif()
message(STATUS "needed: ${needed}")
