# The browser build (Emscripten; scripts/web.sh configures it, docs/web.md). Flags for every
# target, the stand-ins for what a browser has built in, then the same libraries as the desktop.
#   ASH_WEB_PREFIX  the libraries built for WebAssembly (SDL2, Bullet, Recast/Detour, ogg, vorbis, fmt)
#   ASH_WEB_HOST    header-only libraries from the machine (glm, nlohmann-json, CLI11, stb) with
#                   their CMake configs, as scripts/web.sh lays them out
set(ASH_WEB_PREFIX "" CACHE PATH "Libraries built for WebAssembly")
set(ASH_WEB_HOST "" CACHE PATH "Header-only libraries for the browser build")
if(NOT ASH_WEB_PREFIX OR NOT ASH_WEB_HOST)
  message(FATAL_ERROR "the browser build is configured by scripts/web.sh (ASH_WEB_PREFIX, ASH_WEB_HOST)")
endif()
# Ahead of Emscripten's own sysroot, whose frozen ports (-sUSE_SDL=2) are not these.
list(PREPEND CMAKE_FIND_ROOT_PATH "${ASH_WEB_PREFIX}" "${ASH_WEB_HOST}")
set(SDL2_DIR "${ASH_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for WebAssembly")
set(ENV{PKG_CONFIG_LIBDIR} "${ASH_WEB_PREFIX}/lib/pkgconfig:${PROJECT_SOURCE_DIR}/web/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# WebAssembly's own exceptions (the game throws and catches; Emscripten's default would abort).
# The compat headers close libc++ 13's gaps (<coroutine>, floating-point <charconv>) and stand
# in for the desktop's GL loader and OpenAL's extension header.
set(ASH_WEB_COMPAT ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
add_compile_options(-fwasm-exceptions "SHELL:-isystem ${ASH_WEB_COMPAT}"
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

# glm, nlohmann-json, CLI11 and stb are headers only: the machine's own serve.
include_directories(SYSTEM ${ASH_WEB_HOST}/include)
include(${CMAKE_CURRENT_LIST_DIR}/Deps.cmake)

# Debian's libstb-dev keeps the implementations in its shared library: compiled here.
add_library(ash_web_stb STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web/src/stb_impl.c)
target_include_directories(ash_web_stb SYSTEM PRIVATE ${STB_INCLUDE_DIRS})
target_link_libraries(PkgConfig::STB INTERFACE ash_web_stb)
# Static vorbisfile needs what it is built on, after it.
target_link_libraries(PkgConfig::VORBISFILE INTERFACE "-L${ASH_WEB_PREFIX}/lib" -lvorbis -logg)

# The page: the executable links as ashgrove.js + ashgrove.wasm + ashgrove.data (the packed
# assets); web/pre.js joins it to the page (arguments, storage), web/library.js caps the pixel ratio.
function(ash_web_executable target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/WebHooks.cpp)
  set(web ${PROJECT_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--pre-js ${web}/pre.js" "SHELL:--js-library ${web}/library.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  # The assets are packed at the link: a changed, added or removed asset must link again, or the
  # page would serve the old ones.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/library.js ${assets})
endfunction()
