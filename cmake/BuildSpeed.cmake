# What keeps the build short on a small machine (README.md, "For developers"): the
# compiler cache, the linker and how tests are compiled. tools/build-time measures
# the effect.

# The compiler cache. Paths below the source folder are hashed relative to it and the
# debug info names the build folder by a relative path, so a clone in another folder
# (as CI makes) hits what an earlier clone stored. A fresh clone's headers are all
# newer than ccache trusts for its direct mode; their times are left out of the check.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(KV_CCACHE env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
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

# No precompiled headers: measured cold on two cores, the shared Qt, standard-library and
# GoogleTest headers (160-190 MB each) cost more system time to load in every file than
# they saved in parsing (74 against 72 processor minutes for the whole build).
