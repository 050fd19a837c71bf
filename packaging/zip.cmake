# The zip of the game that cpack makes in the build folder,
# zorvanta-<version>-<kind>.zip, the same bytes from every build of one
# commit: Debian's strip-nondeterminism sorts its members and gives them
# one time, the last commit's (packaging/source-date.cmake).
macro(package_zip kind)
  set(CPACK_PACKAGE_NAME zorvanta)
  set(CPACK_PACKAGE_VENDOR "The zorvanta developers")
  set(CPACK_PACKAGE_FILE_NAME zorvanta-${PROJECT_VERSION}-${kind})
  set(CPACK_GENERATOR ZIP)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/package_normalized.cmake)
  include(${PROJECT_SOURCE_DIR}/packaging/source-date.cmake)
  include(CPack)
endmacro()
