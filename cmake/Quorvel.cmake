# Helpers shared by every subsystem's CMakeLists.txt.

# The leak checker's options for everything the tests start. Its watch on __tls_get_addr is
# off: for a block of dynamic thread-local storage (a library under the software GL driver
# makes one on the thread that draws) it guesses the block's bounds from a header that the
# C library no longer writes, whenever the block starts 16 bytes past a page boundary. The
# guessed bounds are garbage, and its tracer then faults at exit in whichever test the heap
# layout happens to put the block there. Unwatched, such a block is a plain heap block,
# reached through the thread's vector of blocks like any other.
set(QUORVEL_LSAN_OPTIONS
    "suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:intercept_tls_get_addr=0")
# The address checker's options for the tests: the shadow of a large block is cleared with
# memset rather than by mapping fresh pages over it. Each such mapping flushed the other
# processors' address caches, and the tests make and free many large pictures and pages.
set(QUORVEL_ASAN_OPTIONS "clear_shadow_mmap_threshold=1073741824")

# quorvel_library(<target> [SUBDIRS <folders>...] [DEPS <libs>...])
# One static library from every .cpp in the calling folder, in its host/ folder and in each
# folder named by SUBDIRS (relative to the calling folder; a subsystem laid out by concern
# stays one library).
function(quorvel_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp)
  foreach(dir ${ARG_SUBDIRS})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "quorvel_library(${target}): no folder ${dir}")
    endif()
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # Nothing built yet: an interface library keeps the dependents' links valid.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The environment of every test program CTest starts: headless, with temporary home folders.
# The GL driver's shader cache is off: its writer thread can still be ending when the leak
# checker stops the process at exit, and tests have no use for a cache on disk. For the
# same reason the software rasteriser draws on the calling thread (LP_NUM_THREADS=0): its
# worker threads, still ending at exit, crash the leak checker's tracer now and then.
set(QUORVEL_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)
set(QUORVEL_TEST_ENVIRONMENT
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0
    HOME=${QUORVEL_TEST_HOME} XDG_CONFIG_HOME=${QUORVEL_TEST_HOME}/config
    XDG_DATA_HOME=${QUORVEL_TEST_HOME}/data
    QUORVEL_TEST_SOURCE=${CMAKE_SOURCE_DIR}
    ASAN_OPTIONS=${QUORVEL_ASAN_OPTIONS} LSAN_OPTIONS=${QUORVEL_LSAN_OPTIONS})

# quorvel_tests(<target> [SHARDS <count>] [SUBDIRS <folders>...] [DEPS <libs>...])
# One GoogleTest executable from every .cpp in the calling test folder and in the folders
# named under SUBDIRS. CTest runs its tests in <count> processes (1 when not given),
# <target>/1 .. <target>/<count>, each running every <count>-th test of the program in turn,
# so the tests of a program share a process and must each leave it as they found it. `ctest -L <target>` runs one program's shards, and
# `GTEST_FILTER=Suite.Name ctest -L <target>` some of its tests.
function(quorvel_tests target)
  cmake_parse_arguments(ARG "" "SHARDS" "SUBDIRS;DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_SUBDIRS})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "quorvel_tests(${target}): no folder ${dir}")
    endif()
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} quorvel_test_main GTest::gmock)
  # The tests' own code is compiled without optimisation in the debug build: the assertion
  # macros make large functions that take the optimiser twice as long as the rest, and the
  # time a test takes is spent in the libraries it drives, which keep their flags.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${target}/${shard} COMMAND $<TARGET_FILE:${target}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target}/${shard} PROPERTIES
      LABELS ${target}
      ENVIRONMENT "${QUORVEL_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# quorvel_bench(<target> <source> [DEPS <libs>...])
function(quorvel_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# quorvel_fuzz_target(<name> <source> [DEPS <libs>...] [DEFINES <definitions>...]
#                     [MUTATIONS <count>])
# One fuzz target: <source> defines LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize). Its checked-in corpus is tests/fuzz/corpus/<name>/.
# In the test build it becomes part of the one replay program fuzz_replay, its entry points
# renamed after it (quorvel_fuzz_replay_program makes the program once every target is
# listed), and CTest runs it as Fuzz.<name>: `fuzz_replay <name>` over every corpus file
# once, then <count> seeded mutations of each (QUORVEL_FUZZ_MUTATIONS when not given). In
# the libFuzzer build (QUORVEL_FUZZ, clang) it becomes fuzz_<name>, linked with libFuzzer,
# and joins the target fuzz_targets.
function(quorvel_fuzz_target name source)
  cmake_parse_arguments(ARG "" "MUTATIONS" "DEPS;DEFINES" ${ARGN})
  if(NOT ARG_MUTATIONS)
    set(ARG_MUTATIONS ${QUORVEL_FUZZ_MUTATIONS})
  endif()
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(QUORVEL_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${target})
    target_link_libraries(${target} PRIVATE fuzzsupport ${ARG_DEPS})
  else()
    set(target fuzz_${name}_target)
    add_library(${target} OBJECT ${source})
    target_compile_definitions(${target} PRIVATE LLVMFuzzerTestOneInput=QuorvelFuzz_${name}
                               LLVMFuzzerInitialize=QuorvelFuzzInit_${name})
    # The object library takes its dependencies' include folders; the program links them.
    target_link_libraries(${target} PRIVATE fuzzsupport ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY QUORVEL_FUZZ_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY QUORVEL_FUZZ_DEPS ${ARG_DEPS})
    add_test(NAME Fuzz.${name} COMMAND fuzz_replay ${name} -n ${ARG_MUTATIONS} ${corpus})
    set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "${QUORVEL_TEST_ENVIRONMENT}")
  endif()
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
endfunction()

# quorvel_fuzz_replay_program()
# The test build's replay program fuzz_replay: the replay driver, every target listed by
# quorvel_fuzz_target so far, and a table of their names and entry points
# (driver/FuzzTargetTable.h). One program to link instead of one a target.
function(quorvel_fuzz_replay_program)
  get_property(names GLOBAL PROPERTY QUORVEL_FUZZ_TARGETS)
  get_property(deps GLOBAL PROPERTY QUORVEL_FUZZ_DEPS)
  list(REMOVE_DUPLICATES deps)
  set(declarations "")
  set(entries "")
  set(objects "")
  foreach(name IN LISTS names)
    string(APPEND declarations "extern \"C\" int QuorvelFuzz_${name}(const uint8_t* pData, size_t nSize);\n"
           "extern \"C\" __attribute__((weak)) int QuorvelFuzzInit_${name}(int* pArgc, char*** pArgv);\n")
    string(APPEND entries "    {\"${name}\", QuorvelFuzz_${name}, QuorvelFuzzInit_${name}},\n")
    list(APPEND objects fuzz_${name}_target)
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/FuzzTargetTable.cpp)
  file(CONFIGURE OUTPUT ${table} CONTENT
       "// Made by quorvel_fuzz_replay_program (cmake/Quorvel.cmake): every fuzz target of the build.\n#include \"tests/fuzz/driver/FuzzTargetTable.h\"\n\n@declarations@\nconst FuzzTargetEntry g_aFuzzTargets[] = {\n@entries@};\nconst int g_nFuzzTargets = (int)(sizeof(g_aFuzzTargets) / sizeof(g_aFuzzTargets[0]));\n"
       @ONLY)
  add_executable(fuzz_replay ${table})
  target_link_libraries(fuzz_replay PRIVATE fuzzreplay ${objects} fuzzsupport ${deps})
endfunction()
