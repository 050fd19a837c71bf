# Run by cpack once it installed the package's files into its staging
# folder, before it packs them: the folders readable by all, as
# dpkg-buildpackage makes them, whatever the builder's umask (CMake 3.25
# makes the folders it creates with its default permissions less the
# umask: under 077 they were 0700, /usr/share/doc/zorvanta among them,
# unreadable by players). The files are installed with their modes.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}")
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
