# ccache, keyed so that a fresh clone in another folder (as CI makes) reuses
# the cache of the last build.
# No precompiled headers: GCC writes a different .gch on every build of the
# same header, and ccache keys each unit on the .gch it includes, so a fresh
# build folder would miss the cache for every unit using one. Measured with
# the JSON header, the saving on a cache miss was at most a tenth of a heavy
# unit, and units that do not use JSON got slower loading the 114 MB file.
find_program(KELVO_CCACHE ccache)
if(KELVO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${KELVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
