# Checking builds: sanitizers and fuzz targets. Included before any target is made, so the flags
# reach every library, test and tool of the build.
option(ASH_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ASH_FUZZ "Build the libFuzzer targets under fuzz/ (clang; implies ASH_SANITIZE)" OFF)

if(ASH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ASH_FUZZ needs clang (libFuzzer): configure with CXX=clang++-14 CC=clang-14")
  endif()
  set(ASH_SANITIZE ON)
  # Coverage for the fuzzers; the libFuzzer runtime itself is linked into the fuzz targets only.
  # Test executables go without it: clang 14 cannot emit coverage tables for some coroutine
  # frames ("cannot represent a difference across sections"), and the tests need none.
  add_compile_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:ASH_TEST>>>:-fsanitize=fuzzer-no-link>)
endif()

if(ASH_SANITIZE)
  # float-cast-overflow: a double too large for a float is undefined (GCC leaves it out of "undefined").
  set(ASH_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${ASH_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ASH_SANITIZERS})
endif()
