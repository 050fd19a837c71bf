# The packages' times, the same from every build of one commit: cpack
# reads SOURCE_DATE_EPOCH for the members' times. Where the builder gives
# none (dpkg-buildpackage gives its changelog's), the last commit's, read
# when cpack runs (packaging/cpack-environment.cmake).
set(CPACK_ZORVANTA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-environment.cmake)
