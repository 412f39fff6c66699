# The page's toolchain: Debian's Emscripten, plus the header-only libraries
# (nlohmann-json, stb) through a folder that holds only links to them, so that
# -I/usr/include never pulls glibc's headers into the wasm build.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc needs Debian's node modules (acorn and friends).
if(NOT DEFINED ENV{NODE_PATH})
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()

set(_gloop_links ${CMAKE_BINARY_DIR}/header-links)
foreach(pair "nlohmann;/usr/include/nlohmann" "stb;/usr/include/stb")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "${target} is missing: apt-get install nlohmann-json3-dev libstb-dev")
  endif()
  if(NOT EXISTS ${_gloop_links}/${name})
    file(MAKE_DIRECTORY ${_gloop_links})
    file(CREATE_LINK ${target} ${_gloop_links}/${name} SYMBOLIC)
  endif()
endforeach()
set(NLOHMANN_JSON_INCLUDE ${_gloop_links} CACHE PATH "nlohmann-json through the link folder" FORCE)
set(GLOOP_STB_INCLUDE ${_gloop_links} CACHE PATH "stb through the link folder" FORCE)

# The engine reports broken scenes and assets with exceptions: catching them must
# work. Native wasm exceptions, not the emulated ones, whose JavaScript trampolines
# around every call that may throw took a third of the page's start.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
