# Helpers that give every folder the same shape: one static library, one test
# executable registered with CTest, benchmarks compiled with the rest and linked by
# tools/bench. They also carry what keeps a cold build on two cores short (README.md, "For
# developers"), so a new folder gets it by using them.

set(KV_WARNINGS -Wall -Wextra)

include(${CMAKE_CURRENT_LIST_DIR}/BuildSpeed.cmake)

# The sanitizer build (tools/test --sanitize, tools/fuzz): everything compiled with
# AddressSanitizer and UndefinedBehaviorSanitizer, which end the program at the first
# report. KV_FUZZ links the fuzz targets with libFuzzer (clang only) instead of the
# driver that replays their inputs, and instruments everything for it.
option(KV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KV_FUZZ "Link the fuzz targets with libFuzzer (clang)" OFF)
if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# kv_library(NAME SOURCES ... [DEPS ...])
function(kv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kv_unity_build(${name})
endfunction()

# What every test and fuzz target runs with: offscreen windows, and where the tree and
# the build are (testing/RunDir.h).
set(KV_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR};KV_BUILD_DIR=${PROJECT_BINARY_DIR}")

# DejaVu and IPA Gothic alone: the font set of a bare machine (see kv_tests).
set(KV_BASE_FONTS_CACHE ${PROJECT_BINARY_DIR}/fonts/cache)
configure_file(${CMAKE_CURRENT_LIST_DIR}/base-fonts.conf.in ${PROJECT_BINARY_DIR}/fonts/base-fonts.conf @ONLY)

# kv_tests(NAME SOURCES ... [DEPS ...] [GUI] [MEASURES_TEXT])
# One executable per folder; GUI tests get a QApplication (offscreen in tools/test),
# the others a QCoreApplication. Each test runs in a fresh run-time folder.
# MEASURES_TEXT: its results depend on how wide texts are, so it runs twice, with the
# machine's fonts (a desktop's, as tools/packages.txt installs them) and as NAME.base_fonts
# with DejaVu and IPA Gothic alone.
function(kv_tests name)
  cmake_parse_arguments(ARG "GUI;MEASURES_TEXT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS} ${KV_TEST_COMPILE_OPTIONS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kv_testmain_gui ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE kv_testmain_core ${ARG_DEPS})
  endif()
  kv_unity_build(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KV_TEST_ENVIRONMENT}" TIMEOUT 600)
  if(ARG_MEASURES_TEXT)
    add_test(NAME ${name}.base_fonts COMMAND ${name})
    set_tests_properties(${name}.base_fonts PROPERTIES
        ENVIRONMENT "${KV_TEST_ENVIRONMENT};FONTCONFIG_FILE=${PROJECT_BINARY_DIR}/fonts/base-fonts.conf"
        TIMEOUT 600)
  endif()
endfunction()

# kv_benchmark(NAME SOURCES ... [DEPS ...]): the executable NAME in build/bench, which
# tools/bench links and runs. Every build compiles its sources (NAME_objects), so a
# benchmark that no longer compiles fails the build, but only tools/bench links it.
# Definitions and options a folder adds to NAME reach the compiled objects.
function(kv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  target_compile_options(${name}_objects PRIVATE ${KV_WARNINGS} ${KV_TEST_DEBUG_INFO}
      $<TARGET_PROPERTY:${name},COMPILE_OPTIONS>)
  target_compile_definitions(${name}_objects PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_include_directories(${name}_objects PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_link_libraries(${name}_objects PRIVATE benchmark::benchmark ${ARG_DEPS})

  add_executable(${name} EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  if(NOT TARGET kv_benchmarks)
    add_custom_target(kv_benchmarks)
  endif()
  add_dependencies(kv_benchmarks ${name})
  set_property(GLOBAL APPEND PROPERTY KV_BENCHMARK_NAMES ${name})
endfunction()

# Writes the names of every kv_benchmark, one a line, to build/bench/benchmarks.list, which
# tools/bench runs: build/bench also holds the try-out windows, and those must not start.
# Called once, after every folder has been added.
function(kv_write_benchmark_list)
  get_property(names GLOBAL PROPERTY KV_BENCHMARK_NAMES)
  list(SORT names)
  list(JOIN names "\n" text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/bench/benchmarks.list CONTENT "${text}\n")
endfunction()

# kv_program(NAME SOURCES ... [DEPS ...]): one program of the suite, in build/bin.
function(kv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  kv_unity_build(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# kv_fuzz_target(NAME SOURCES ... [DEPS ...] CORPUS FOLDER): a fuzz target, which defines
# LLVMFuzzerTestOneInput, in build/fuzz. The ordinary build links it with a driver that
# feeds it each file of FOLDER (its seeds and every hostile case kept from a run), as a
# test; with KV_FUZZ it is a libFuzzer program, which the same test runs over FOLDER once
# and tools/fuzz runs for as long as it is asked to.
function(kv_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS} ${KV_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE kv_fuzzsupport ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
  if(KV_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=0 ${corpus})
  else()
    target_link_libraries(${name} PRIVATE kv_fuzzdriver)
    add_test(NAME ${name} COMMAND ${name} ${corpus})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KV_TEST_ENVIRONMENT}" TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY KV_FUZZ_CORPORA "${name}=${corpus}")
endfunction()

# Writes build/fuzz/targets.list, one "NAME=CORPUS FOLDER" a line, which tools/fuzz reads.
# Called once, after every folder has been added.
function(kv_write_fuzz_list)
  get_property(lines GLOBAL PROPERTY KV_FUZZ_CORPORA)
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/fuzz/targets.list CONTENT "${text}\n")
endfunction()
