# The linker: mold when installed (scripts/setup installs it), else lld,
# else the system's. The test and benchmark programs are large and linked
# often; the default linker spends most of a warm rebuild on them.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" KELVO_HAVE_LD_${linker})
  if(KELVO_HAVE_LD_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()
