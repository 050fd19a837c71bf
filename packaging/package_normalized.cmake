# Run by cpack once it made a package (packaging/zip.cmake,
# packaging/debian/CMakeLists.txt), the same bytes from every build of one
# commit: a zip's members sorted, at one time; a .deb's (an ar archive)
# members at one time, readable by all whatever the builder's umask, as
# dpkg-deb makes them.
find_program(strip_nondeterminism strip-nondeterminism REQUIRED)
set(time "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(time --timestamp $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(type ar --normalizers +ar)
  else()
    set(type zip)
  endif()
  execute_process(COMMAND ${strip_nondeterminism} --type ${type} ${time} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
