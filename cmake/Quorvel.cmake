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
    LSAN_OPTIONS=${QUORVEL_LSAN_OPTIONS})

# quorvel_tests(<target> [SHARDS <count>] [DEPS <libs>...])
# One GoogleTest executable from every .cpp in the calling test folder. CTest runs its tests
# in <count> processes (1 when not given), <target>/1 .. <target>/<count>, each running every
# <count>-th test of the program in turn, so the tests of a program share a process and must
# each leave it as they found it. `ctest -L <target>` runs one program's shards; one test runs
# from the program itself: <target> --gtest_filter=Suite.Name (with the environment above).
function(quorvel_tests target)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} quorvel_test_main GTest::gmock)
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
# In the test build it becomes fuzz_<name>_replay over the replay driver (tests/fuzz/driver),
# run by CTest as Fuzz.<name>: every corpus file once, then <count> seeded mutations of each
# (QUORVEL_FUZZ_MUTATIONS when not given). In the libFuzzer build (QUORVEL_FUZZ, clang) it
# becomes fuzz_<name>, linked with libFuzzer, and joins the target fuzz_targets.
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
  else()
    set(target fuzz_${name}_replay)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE fuzzreplay)
    add_test(NAME Fuzz.${name} COMMAND $<TARGET_FILE:${target}> -n ${ARG_MUTATIONS} ${corpus})
    set_tests_properties(Fuzz.${name} PROPERTIES ENVIRONMENT "${QUORVEL_TEST_ENVIRONMENT}")
  endif()
  target_link_libraries(${target} PRIVATE fuzzsupport ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
endfunction()
