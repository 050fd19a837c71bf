# Read by cpack before it packs (packaging/source-date.cmake): the last
# commit's time as SOURCE_DATE_EPOCH, unless the builder gave one or the
# source is not a git checkout.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_ZORVANTA_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    set(ENV{SOURCE_DATE_EPOCH} ${time})
  endif()
endif()
# A package for another architecture than this machine's (a cross build):
# dpkg-shlibdeps reads the libraries' dependencies as that architecture's,
# with its cross tools (aarch64-linux-gnu-objdump).
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
