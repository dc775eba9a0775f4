# The web toolchain (Debian's emscripten), with a writable copy of its prebuilt system libraries:
# the packaged cache is read-only, and linking writes beside it.
set(TT_EM_CACHE "$ENV{EM_CACHE}")
if(TT_EM_CACHE STREQUAL "")
  message(FATAL_ERROR "EM_CACHE is not set: configure the browser build with cmake --preset web")
endif()
if(NOT EXISTS "${TT_EM_CACHE}/sysroot" AND EXISTS /usr/share/emscripten/cache/sysroot)
  file(MAKE_DIRECTORY "${TT_EM_CACHE}")
  file(COPY /usr/share/emscripten/cache/ DESTINATION "${TT_EM_CACHE}")
endif()
if(NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "the browser build needs Debian's emscripten: run scripts/setup --web")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
