# What keeps the build short on a small machine (README.md, "For developers"): the
# compiler cache, the linker and how tests are compiled. tools/build-time measures
# the effect.

# The compiler cache. Paths below the source folder are hashed relative to it, and the
# debug info and __FILE__ (which GoogleTest's failure messages print) name files by a
# relative path, so a clone in another folder (as CI makes) hits what an earlier clone
# stored. A fresh clone's headers are all newer than ccache trusts for its direct mode;
# their times are left out of the check.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(KV_CCACHE env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${KV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KV_CCACHE})
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
# Qt's test library hands every test that links it its source and build folders as
# definitions (for QFINDTESTDATA and QTEST_MAIN, which our GoogleTest tests do not use);
# they are dropped, since an absolute path compiled in makes a clone elsewhere miss the
# cache. Tests find their files at run time (testing/RunDir.h).
get_target_property(KV_QT_TEST_DEFINITIONS Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER KV_QT_TEST_DEFINITIONS EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${KV_QT_TEST_DEFINITIONS}")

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

# No precompiled headers: measured cold on two cores, the shared Qt, standard-library and
# GoogleTest headers (160-190 MB each) cost more system time to load in every file than
# they saved in parsing (74 against 72 processor minutes for the whole build).

# Unity builds: the files of each library, test executable and program are compiled a
# batch at a time, so the Qt, standard-library and GoogleTest headers they share are
# parsed once a batch instead of once a file. File-local names (anonymous namespaces,
# static helpers) must therefore be unique within a target; a file that cannot share a
# unit opts out with the source property SKIP_UNITY_BUILD_INCLUSION and a comment why.
# For local work, -DKV_UNITY=OFF compiles file by file again, which gives the shortest
# rebuild after an edit and error messages that name the file as it stands.
# The batch size, measured cold on two cores: 8 files 28.3 processor minutes, 16 files
# 24.8, a whole target at once 22.5. Sixteen keeps most of that and bounds a batch's
# time and memory as the design application's libraries grow.
option(KV_UNITY "Compile the files of each target in batches (unity build)" ON)
set(KV_UNITY_BATCH_SIZE 16 CACHE STRING "Files in one batch of a unity build")
function(kv_unity_build target)
  if(KV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH_SIZE})
    # In a batch every file is an included one, and GCC then warns of what it allows
    # in a file compiled on its own: a test class deriving from a fixture of the
    # file's anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
