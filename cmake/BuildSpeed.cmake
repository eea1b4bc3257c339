# What keeps the build short on a small machine (README.md, "For developers"): the
# compiler cache, the linker, how tests are compiled and precompiled headers
# shared by every target. tools/build-time measures the effect.

# The compiler cache. Paths below the source folder are hashed relative to it and the
# debug info names the build folder by a relative path, so a clone in another folder
# (as CI makes) hits what an earlier clone stored. Precompiled headers need the
# sloppiness the ccache manual asks for; CMake passes them with -include, which is how
# ccache recognises them (it adds -fpch-preprocess itself). CCACHE_DISABLE=1 still
# turns the cache off.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(KV_CCACHE env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${KV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KV_CCACHE})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)

# lld links the many test executables several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KV_HAVE_LLD)
if(KV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Tests and benchmarks keep line tables only: a failing test names its file and line,
# and a profile its lines, at a fraction of the cost of full debug info. Test files are
# also compiled without optimisation, which halves the cost of GoogleTest's macros; the
# code they test is in the libraries, which stay optimised like the programs, and
# benchmarks stay optimised too. A Debug build keeps its own settings everywhere.
set(KV_TEST_DEBUG_INFO $<$<NOT:$<CONFIG:Debug>>:-g1>)
set(KV_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-g1;-O0>")

# Precompiled headers: the standard and Qt headers most files include, parsed once for
# the whole build. GCC takes a precompiled header only where the macros it was built
# with are defined alike, so there is one for each kind of target: with or without Qt
# Widgets, for code or for tests (which add GoogleTest and their own compile options).
# A file opts out with the source property SKIP_PRECOMPILE_HEADERS.
set(KV_PCH_CORE
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <string> <utility> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QLocale> <QObject> <QPointer> <QProcess> <QRegularExpression> <QSet> <QString>
    <QStringList> <QTemporaryDir> <QTimer> <QVariant>)
set(KV_PCH_WIDGETS ${KV_PCH_CORE}
    <QApplication> <QDialog> <QImage> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QScreen> <QWidget>)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/kv_pch/stub.cpp CONTENT "// Owns a shared precompiled header.\n")
function(_kv_pch_owner name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;OPTIONS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/kv_pch/stub.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()
_kv_pch_owner(kv_pch_core HEADERS ${KV_PCH_CORE} DEPS Qt6::Core)
_kv_pch_owner(kv_pch_widgets HEADERS ${KV_PCH_WIDGETS} DEPS Qt6::Widgets)
_kv_pch_owner(kv_pch_core_tests HEADERS ${KV_PCH_CORE} <gtest/gtest.h>
    DEPS Qt6::Core GTest::gtest OPTIONS ${KV_TEST_COMPILE_OPTIONS})
_kv_pch_owner(kv_pch_widgets_tests HEADERS ${KV_PCH_WIDGETS} <gtest/gtest.h>
    DEPS Qt6::Widgets GTest::gtest OPTIONS ${KV_TEST_COMPILE_OPTIONS})

# kv_precompile_headers(TARGET [TESTS]): TARGET compiles with the shared precompiled
# header that fits what it links. The choice waits for the end of the configuration,
# when every target_link_libraries of every folder has been seen.
function(kv_precompile_headers target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _kv_reuse_pch [[${target}]] ${ARG_TESTS})")
endfunction()

function(_kv_reuse_pch target tests)
  _kv_links_to(${target} Qt6::Core core)
  if(NOT core)
    return() # the headers are Qt's: a target without Qt builds without them
  endif()
  _kv_links_to(${target} Qt6::Widgets widgets)
  set(owner kv_pch_core)
  if(widgets)
    set(owner kv_pch_widgets)
  endif()
  if(tests)
    string(APPEND owner _tests)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner}) # CMake adds -Winvalid-pch: GCC says when it refuses one
endfunction()

# _kv_links_to(TARGET LIBRARY OUT): whether TARGET gets LIBRARY's compile definitions,
# directly or through the public dependencies of what it links.
function(_kv_links_to target library out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue() # $<LINK_ONLY:...> and other conditions carry no compile definitions
    endif()
    list(APPEND seen ${item})
    get_target_property(real ${item} ALIASED_TARGET)
    if(item STREQUAL library OR real STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
