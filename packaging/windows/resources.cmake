# The Windows program's resources: its icon (packaging/icons/zorvanta.ico, drawn
# by scripts/make_icons.py with the Linux icons), its version information
# and its manifest, compiled by windres into zorvanta.exe.
enable_language(RC)
set(icon ${PROJECT_SOURCE_DIR}/packaging/icons/zorvanta.ico)
set(manifest ${PROJECT_BINARY_DIR}/zorvanta.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorvanta.manifest.in ${manifest} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorvanta.rc.in ${PROJECT_BINARY_DIR}/zorvanta.rc @ONLY)
set(ZORVANTA_RESOURCES ${PROJECT_BINARY_DIR}/zorvanta.rc)
# windres reads the icon and the manifest itself: a change to either must
# build the resources again.
set(ZORVANTA_RESOURCE_INPUTS ${icon} ${manifest})
