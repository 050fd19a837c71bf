# Run by cpack once it made the zip (packaging/zip.cmake): its members
# sorted, at one time.
find_program(strip_nondeterminism strip-nondeterminism REQUIRED)
set(time "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(time --timestamp $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${strip_nondeterminism} --type zip ${time} ${zip}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
