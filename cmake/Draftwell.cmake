# Helpers that give every folder the same shape: one static library, one test
# executable registered with CTest, benchmarks as separate executables.

set(KV_WARNINGS -Wall -Wextra)

# kv_library(NAME SOURCES ... [DEPS ...])
function(kv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kv_tests(NAME SOURCES ... [DEPS ...] [GUI])
# One executable per folder; GUI tests get a QApplication (offscreen in tools/test),
# the others a QCoreApplication. Each test runs in a fresh run-time folder.
function(kv_tests name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kv_testmain_gui ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE kv_testmain_core ${ARG_DEPS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${PROJECT_SOURCE_DIR};KV_BUILD_DIR=${PROJECT_BINARY_DIR}"
      TIMEOUT 600)
endfunction()

# kv_benchmark(NAME SOURCES ... [DEPS ...]): built with the rest, run by hand.
function(kv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# kv_program(NAME SOURCES ... [DEPS ...]): one program of the suite, in build/bin.
function(kv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
