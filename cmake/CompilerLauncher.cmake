# ccache, when installed, compiles for every preset. Its settings ride on the launcher command
# rather than in the environment or a ccache.conf, so a build started by scripts/test, by hand or
# by CTest uses the same cache. A launcher given on the command line is left alone, and
# CCACHE_DISABLE=1 in the environment still turns ccache off for one build.
# Looked for at every configure, so one installed or removed later is noticed.
find_program(ashblade_ccache ccache NO_CACHE)
if(ashblade_ccache AND NOT CMAKE_C_COMPILER_LAUNCHER AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(ashblade_cache_home "$ENV{XDG_CACHE_HOME}")
  else()
    set(ashblade_cache_home "$ENV{HOME}/.cache")
  endif()
  # With paths under the checkout made relative, another clone (CI's is always fresh) finds the
  # same entries.
  set(ashblade_ccache_env
    CCACHE_DIR=${ashblade_cache_home}/ashblade-ccache
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_MAXSIZE=5G)
  # Leaving the build folder out of the key lets -g objects be shared between clones too, at the
  # cost of debug info naming the folder that first compiled them; debug builds are for debuggers
  # and keep their own folder's name.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND ashblade_ccache_env CCACHE_NOHASHDIR=1)
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${ashblade_ccache_env} ${ashblade_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
