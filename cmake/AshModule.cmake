# ash_module(NAME SOURCES... DEPS ... PRIVATE_DEPS ...)
# One static library per engine module: engine/NAME/include is its public include root,
# so headers are included as <ash/NAME/Header.h>.
function(ash_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ASH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O3 reports false -Wrestrict / -Wstringop-overflow inside std::string's own
    # concatenation (a known compiler bug): still shown, never fatal.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow)
    endif()
  endif()
endfunction()

function(ash_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ash_${name} STATIC ${M_SOURCES})
  add_library(ash::${name} ALIAS ash_${name})
  target_include_directories(ash_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(ash_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  ash_warnings(ash_${name})
endfunction()

# ash_test(NAME SOURCES... DEPS ...): a GoogleTest executable registered with CTest.
function(ash_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_property(TARGET ${name} PROPERTY ASH_TEST ON)
  target_link_libraries(${name} PRIVATE ${T_DEPS} ash_testkit GTest::gtest_main GTest::gmock)
  ash_warnings(${name})
  # Tests need no screen or sound card: SDL's dummy audio and OpenAL Soft's null output.
  # The environment is set through env(1) as the tests' launcher, for discovery and runs alike
  # (a list given to gtest_discover_tests as ENVIRONMENT keeps only its first entry).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "ASHGROVE_ASSETS=${PROJECT_SOURCE_DIR}/assets" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
    # English texts whatever the machine speaks: tests that want another language choose it.
    LC_ALL=C.UTF-8)
  # Names come from the tests' own name generators; raw parameter values would make them
  # unreadable and change from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# ash_bench(NAME SOURCES... DEPS ...): a Google Benchmark executable (not run by CTest).
function(ash_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  ash_warnings(${name})
endfunction()
